// Output files that appear whole or not at all. Each one is written to a
// temporary file in its own directory (".NAME.XXXXXXXX.tmp") and renamed
// into place by commit(), after every output was written; until then an
// existing file of that name is untouched. Whatever was not committed is
// removed when the set goes away, so an error leaves no temporary file.
//
// Example:
//   PendingOutputs outputs;
//   std::ostream* csv = outputs.open("out.csv");    // nullptr: see error()
//   write_csv(*csv, curves);
//   if (!outputs.commit()) report(outputs.error()); // "out.csv: cannot write: ..."
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace hairpin::sweep {

class PendingOutputs {
public:
    PendingOutputs() = default;
    PendingOutputs(const PendingOutputs&) = delete;
    PendingOutputs& operator=(const PendingOutputs&) = delete;
    ~PendingOutputs();

    // A stream onto a new temporary file for `path`; nullptr when it cannot
    // be created, with error() saying why.
    std::ostream* open(const std::string& path);
    // Closes every temporary file, checks it was written whole, and renames
    // each into place. False on the first failure, with error() set; the
    // temporary files are then removed.
    bool commit();
    const std::string& error() const { return error_; }

private:
    struct Pending {
        std::string path;
        std::string temporary;
        std::ofstream stream;
    };
    void discard();
    std::vector<std::unique_ptr<Pending>> pending_;
    std::string error_;
};

}  // namespace hairpin::sweep
