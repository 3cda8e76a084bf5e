// The command line of hairpin-sweep, its options registered with CLI11 from
// the table of options (option_table.h), parsed into the option texts and
// checked by check_options (sweep_options.h), where every rule is.
//
//   hairpin-sweep [OPTIONS] FILE
//
// A usage error is one sentence for standard error and status 2; --help and
// --version give their text for standard output and status 0.
//
// Examples:
//   {"hairpin-sweep", "sweep.s1p", "--frequency", "14.2"}   -> run; inductor model, line 50
//   {"hairpin-sweep", "s", "--frequency", "14", "--wire", "2mm"}
//                                 -> 2, "--wire and --spacing go together: ..."
//   {"hairpin-sweep", "s"}        -> 2, "--frequency (MHz) is required"
//   {"hairpin-sweep", "--help"}   -> 0, the help text on `out`
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "sweep/cli/sweep_options.h"

namespace hairpin::sweep {

struct ParsedCommandLine {
    bool run = false;       // false: exit with `status`, after printing the texts
    int status = 0;
    std::string out;        // for standard output (--help, --version)
    std::string error;      // one line for standard error, without its end
    SweepOptions options;
};

// argv[0] is the program's name.
ParsedCommandLine parse_command_line(int argc, const char* const* argv, std::string_view version);

// The program from its command line (main.cpp): a usage error, --help and
// --version end here, anything else runs as run_sweep (sweep_program.h).
int run_sweep(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err,
              std::string_view version);

}  // namespace hairpin::sweep
