// hairpin-sweep's options as one JSON object, for the WebAssembly build's
// entry (web_main.cpp), which the web page starts: the page gives the options
// as JSON and the sweep's path, and the same check_options (sweep_options.h)
// and the same run as the command line's follow. No exception is thrown
// here (the WebAssembly run-time has none; the JSON is read with
// nlohmann-json's non-throwing parse, and every value's type is checked
// before it is taken).
//
// The keys are the names of the table of options (option_table.h), the
// long options without their dashes ("frequency", "wire", "through-vf",
// "source", "quiet", one per output: "csv", "nec", ...); each value is the
// text the command line takes, as a JSON string ("14.2", "2mm", "-", a
// second sweep's path for "after"), except the flag "quiet", which is true
// or false. A key left out, or null, is an option not given; an empty text
// is refused, as on the command line ("csv": "" -> "--csv needs a file
// name"). A number
// instead of a text is refused: the program reads the decimal as written
// (14.2 MHz is 14200000 Hz exactly), which a JSON number does not keep.
//
// Examples:
//   read_web_options(R"({"frequency": "14.2", "wire": "2mm", "spacing": "25mm"})")
//       -> texts {frequency "14.2", wire "2mm", spacing "25mm"}
//   read_web_options(R"({"frequency": 14.2})")
//       -> error "frequency: give the value as a JSON string, e.g. \"14.2\""
//   read_web_options(R"({"frequncy": "14.2"})")  -> error "frequncy: no such option"
//   read_web_options(R"({"frequency": "abc", "frequency": "14.2"})")
//                                                -> error "frequency: given more than once"
//   read_web_options("{")                         -> error "the options are not a JSON object: ..."
#pragma once

#include <string>
#include <string_view>

#include "sweep/cli/sweep_options.h"

namespace hairpin::sweep {

// The texts (input left empty: the entry gives it), or a usage error, one
// sentence without a line end.
using WebOptions = Expected<OptionTexts, std::string>;
WebOptions read_web_options(std::string_view json);

}  // namespace hairpin::sweep
