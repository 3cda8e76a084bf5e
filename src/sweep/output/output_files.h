// Output files that appear whole or not at all, written by what their path
// names (file_kind.h):
//   - a new path, or an existing regular file: written to a temporary file
//     in the same directory (".NAME.XXXXXXXX.tmp", or ".XXXXXXXX.tmp" when
//     that would pass the 255 bytes a name may have) and renamed into place
//     by publish(), after every output and standard output were written;
//     until then an existing file of that name is untouched. An existing
//     file that could not be opened for writing (its mode, its owner) is
//     refused by add(), as the shell's ">" would refuse it. A replaced file
//     keeps its mode bits (and its owner where the system allows); a new
//     file gets the mode of any new file (0666 less the umask).
//   - a symbolic link, or a chain of them: its final target is written so,
//     beside that target; the links stay. A dangling link creates its target.
//   - a device, FIFO or socket (/dev/null, /dev/stdout, a pipe such as
//     /dev/fd/63, NUL on Windows): opened where it is by open(), before any
//     temporary file exists (a FIFO waits there for its reader, and a run
//     interrupted then leaves nothing), and written there by write() after
//     the temporary files were written whole.
//   - a directory: an error.
// Whatever was not published is removed when the set goes away or a
// signal ends the process (temporary_guard.h), so an error or an interrupted
// run leaves no temporary file.
//
// No output is held in memory: each one's writer streams its bytes into its
// file (through a buffer of 64 KiB) when write() runs it, the temporary
// files' writers first, then those of the outputs written in place, so that
// an output of a million points costs its buffer, not its size.
//
// Example:
//   PendingOutputs outputs;
//   if (!outputs.add("out.csv", [&](std::ostream& out) { write_csv(out, curves); }))
//       report(outputs.error());                    // "out.csv: cannot be written: Permission denied"
//   if (!outputs.open() || !outputs.write()) report(outputs.error());
//   write standard output; on failure return (nothing replaced)
//   if (!outputs.publish()) report(outputs.error());
//
// Errors, each "PATH: cannot be written: " and the system's message:
//   add("no/such/dir/x.csv", w), open() -> false, "no/such/dir/x.csv: cannot be written: No such file or directory"
//   add("runs", w)              -> false, "runs: cannot be written: Is a directory"
//   add("/dev/full", w), open(), write() -> false, "/dev/full: cannot be written: No space left on device"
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

    // Writes an output's bytes to the stream it is given; run once, by write().
    using Writer = std::function<void(std::ostream& out)>;

    // The output `path` and the writer of its bytes: where it goes, and
    // false when it cannot go there (a directory, an existing file that
    // could not be opened for writing), with error() saying why. Nothing
    // is opened or created yet.
    bool add(const std::string& path, Writer writer);
    // Opens every output: those written in place first (a FIFO waits here
    // for its reader), then a new temporary file for each of the others.
    // False on the first failure, with error() set; what was made is gone.
    bool open();
    // Runs the writer of every temporary file, each straight into its file,
    // which is then closed; then the writer of every output written in
    // place, straight to it. False on the first failure, with error() set;
    // the temporary files are then removed.
    bool write();
    // Renames each temporary file into place: the last step, once standard
    // output was written too. False when a rename fails (those before it
    // stay done), with error() set.
    bool publish();
    // Removes every temporary file not yet published.
    void discard();
    const std::string& error() const { return error_; }

private:
    struct Pending {
        std::string path;       // as given, for the messages
        std::string target;     // the file renamed onto, or written in place
        std::string temporary;  // empty: written in place
        bool replaces = false;  // the target is an existing regular file
        bool in_place = false;  // a device, FIFO or socket
        int guard = -1;         // the temporary file's slot (temporary_guard.h)
        SystemFile file;
        Writer writer;
    };
    // Sets error() for `pending`, and discards everything.
    bool fail(const Pending& pending, const std::string& why);
    bool write_out(Pending& pending);
    bool create_temporary(Pending& pending);
    std::vector<std::unique_ptr<Pending>> pending_;
    std::string error_;
};

}  // namespace hairpin::sweep
