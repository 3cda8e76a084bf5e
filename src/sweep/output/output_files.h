// Output files that appear whole or not at all, written by what their path
// names (file_kind.h):
//   - a new path, or an existing regular file: written to a temporary file
//     in the same directory (".NAME.XXXXXXXX.tmp") and renamed into place
//     by commit(), after every output was written; until then an existing
//     file of that name is untouched. A replaced file keeps its mode bits
//     (and its owner where the system allows); a new file gets the mode of
//     any new file (0666 less the umask).
//   - a symbolic link, or a chain of them: its final target is written so,
//     beside that target; the links stay. A dangling link creates its target.
//   - a device, FIFO or socket (/dev/null, /dev/stdout, a pipe such as
//     /dev/fd/63, NUL on Windows): opened where it is by add(), and
//     written there by commit() after the temporary files were written whole
//     and before they are renamed.
//   - a directory: an error.
// Whatever was not committed is removed when the set goes away, so an error
// leaves no temporary file.
//
// No output is held in memory: each one's writer streams its bytes into its
// file (through a buffer of 64 KiB) when commit() runs it, the temporary
// files' writers first, then those of the outputs written in place, so that
// an output of a million points costs its buffer, not its size.
//
// Example:
//   PendingOutputs outputs;
//   if (!outputs.add("out.csv", [&](std::ostream& out) { write_csv(out, curves); }))
//       report(outputs.error());                    // cannot be opened
//   if (!outputs.commit()) report(outputs.error()); // "out.csv: cannot be written: ..."
//
// Errors, each "PATH: cannot be written: " and the system's message:
//   add("no/such/dir/x.csv", w) -> false, "no/such/dir/x.csv: cannot be written: No such file or directory"
//   add("runs", w)              -> false, "runs: cannot be written: Is a directory"
//   add("/dev/full", w), commit() -> false, "/dev/full: cannot be written: No space left on device"
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "sweep/output/file_kind.h"

namespace hairpin::sweep {

class PendingOutputs {
public:
    PendingOutputs() = default;
    PendingOutputs(const PendingOutputs&) = delete;
    PendingOutputs& operator=(const PendingOutputs&) = delete;
    ~PendingOutputs();

    // Writes an output's bytes to the stream it is given; run once, by commit().
    using Writer = std::function<void(std::ostream& out)>;

    // The output `path`, whose file (the temporary file, or the device
    // itself) is opened now, and the writer of its bytes; false when it
    // cannot be opened, with error() saying why. A FIFO waits here for its
    // reader.
    bool add(const std::string& path, Writer writer);
    // Runs the writer of every temporary file, each straight into its file,
    // which is then closed; then the writer of every output written in
    // place, straight to it; then renames each temporary file into place.
    // False on the first failure, with error() set; the temporary files are
    // then removed.
    bool commit();
    const std::string& error() const { return error_; }

private:
    struct Pending {
        std::string path;       // as given, for the messages
        std::string target;     // the file renamed onto, or written in place
        std::string temporary;  // empty: written in place
        bool replaces = false;  // the target is an existing regular file
        SystemFile file;
        Writer writer;
    };
    // Sets error() for the output being opened, which is then dropped.
    bool fail(const std::string& why);
    bool write_out(Pending& pending);
    void discard();
    std::vector<std::unique_ptr<Pending>> pending_;
    std::string error_;
};

}  // namespace hairpin::sweep
