// Lengths as the user gives them: a value and its unit, and the hairpin's
// wire and spacing in such lengths.
//
// Examples:
//   to_metres({2, mm}) -> 0.002;  to_metres({0.125, in}) -> 0.003175
//   from_metres(0.0254, LengthUnit::cm) -> 2.54;  unit_name(LengthUnit::in) -> "in"
//   length_text(0.3821, mm) -> "382.1 mm";  length_text(0.3821, in) -> "15.043 in"
#pragma once

#include <string>
#include <string_view>

namespace hairpin::sweep {

enum class LengthUnit { mm, cm, m, in };

struct Length {
    double value = 0.0;  // in `unit`
    LengthUnit unit = LengthUnit::mm;
};

std::string_view unit_name(LengthUnit unit);
double to_metres(Length length);
double from_metres(double metres, LengthUnit unit);
// A length in a unit, 1 decimal in mm, 2 in cm, 3 in m and in.
std::string length_text(double metres, LengthUnit unit);

struct Hairpin {
    Length wire;     // diameter
    Length spacing;  // centre to centre
    double velocity_factor = 1.0;
};

}  // namespace hairpin::sweep
