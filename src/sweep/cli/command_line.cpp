/*
 * Parses the command line, then either prints the parser's own output and any error and returns
 * its status, or runs the sweep with the parsed options.
 */
#include <ostream>

#include "sweep/cli/options.h"
#include "sweep/cli/sweep_program.h"

namespace hairpin::sweep {

int run_sweep(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err,
              std::string_view version) {
    const ParsedCommandLine parsed = parse_command_line(argc, argv, version);
    if (!parsed.run) {
        out << parsed.out;
        if (!parsed.error.empty()) say(err, parsed.error);
        return parsed.status;
    }
    return run_sweep(parsed.options, in, out, err, version);
}

}  // namespace hairpin::sweep
