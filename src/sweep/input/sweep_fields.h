// The fields of every format as numbers, and the points appended in the
// order the formats require; a failure comes with its message. Numbers go
// through numbers/number_text, whose rules they share with the options.
//   number_field("-0.25")          -> -0.25
//   number_field("0.2x")           -> nothing, "malformed number '0.2x'"
//   number_field("1e400")          -> nothing, "number out of range '1e400'"
//   number_field("nan")            -> nothing, "not a finite number 'nan'"
//   frequency_field("14.2", 6)     -> 14200000, the double nearest 14.2 MHz
//                                     (the exponent moved, then one rounding;
//                                     not 14.2 * 1e6)
//   frequency_field("-14", 6)      -> nothing, "negative frequency '-14'"
//   frequency_field("1e300", 9)    -> nothing, "frequency out of range '1e300'"
//   append_point of 14 MHz after 14.1 MHz
//                                  -> false, "frequencies must increase:
//                                     14000000 Hz follows 14100000 Hz"
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sweep/input/sweep_file.h"

namespace hairpin::sweep {

std::optional<double> number_field(std::string_view field, std::string& message);

// A frequency written in a unit of 10^shift hertz, in hertz.
std::optional<double> frequency_field(std::string_view field, int shift, std::string& message);

// Appends the point unless its frequency is not above the last one's.
bool append_point(Sweep& sweep, const SweepPoint& point, std::string& message);

}  // namespace hairpin::sweep
