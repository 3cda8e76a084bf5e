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
//     /dev/fd/63, NUL on Windows): opened where it is by open(), and
//     written there by commit() after the temporary files were written whole
//     and before they are renamed.
//   - a directory: an error.
// Whatever was not committed is removed when the set goes away, so an error
// leaves no temporary file.
//
// Example:
//   PendingOutputs outputs;
//   std::ostream* csv = outputs.open("out.csv");    // nullptr: see error()
//   write_csv(*csv, curves);
//   if (!outputs.commit()) report(outputs.error()); // "out.csv: cannot be written: ..."
//
// Errors, each "PATH: cannot be written: " and the system's message:
//   open("no/such/dir/x.csv")  -> nullptr, "no/such/dir/x.csv: cannot be written: No such file or directory"
//   open("runs")               -> nullptr, "runs: cannot be written: Is a directory"
//   open("/dev/full"), commit() -> false, "/dev/full: cannot be written: No space left on device"
#pragma once

#include <cstddef>
#include <memory>
#include <sstream>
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

    // A stream for the output `path`, whose file (the temporary file, or the
    // device itself) is open already; nullptr when it cannot be, with
    // error() saying why. A FIFO waits here for its reader.
    std::ostream* open(const std::string& path);
    // Writes every temporary file whole and closes it, then every output
    // written in place, then renames each temporary file into place. False
    // on the first failure, with error() set; the temporary files are then
    // removed.
    bool commit();
    const std::string& error() const { return error_; }

private:
    struct Pending {
        std::string path;       // as given, for the messages
        std::string target;     // the file renamed onto, or written in place
        std::string temporary;  // empty: written in place
        bool replaces = false;  // the target is an existing regular file
        SystemFile file;
        std::ostringstream text;
    };
    // Sets error() for the output being opened, which is then dropped.
    std::nullptr_t fail(const std::string& why);
    bool write_out(Pending& pending);
    void discard();
    std::vector<std::unique_ptr<Pending>> pending_;
    std::string error_;
};

}  // namespace hairpin::sweep
