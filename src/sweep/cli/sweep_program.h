// One run of hairpin-sweep from checked options (sweep_options.h): the
// analysis (analysis/sweep_run.h) on the files it names, then every output,
// with the exit status. The two entry points, the command line (main.cpp
// through options.h) and the web page's (web_main.cpp), both end here.
//
//   0  done
//   1  bad data or an output that could not be written; one line on `err`,
//      "hairpin-sweep: FILE:LINE: what" (or "hairpin-sweep: FILE: what")
//   2  bad usage; one line on `err`, "hairpin-sweep: what" (the entry
//      points write it with say())
//
// Outputs are written only when everything was worked out, each streamed
// through a temporary file renamed into place (a device or FIFO written in
// place after them); on an error none is written.
//
// Example: options of {"sweep.s1p", "--frequency", "14.2", "--wire", "2mm",
//          "--spacing", "25mm", "--svg", "sweep.svg"}
//   -> the report on `out`, sweep.svg written, status 0.
#pragma once

#include <istream>
#include <ostream>
#include <string_view>

#include "sweep/cli/sweep_options.h"

namespace hairpin::sweep {

inline constexpr std::string_view program_name = "hairpin-sweep";

// Writes "hairpin-sweep: MESSAGE" and a line end on `err`: every line the
// program gives on standard error.
void say(std::ostream& err, std::string_view message);

int run_sweep(const SweepOptions& options, std::istream& in, std::ostream& out, std::ostream& err,
              std::string_view version);

}  // namespace hairpin::sweep
