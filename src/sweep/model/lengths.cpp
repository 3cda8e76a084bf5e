/*
 * Converts lengths between the four units and metres by a per-unit factor. It also formats a value
 * in metres in a chosen unit, with the number of decimals set by the unit: 1 for mm, 2 for cm, 3
 * for m and in.
 */
#include "sweep/model/lengths.h"

#include "sweep/numbers/number_text.h"

namespace hairpin::sweep {

std::string_view unit_name(LengthUnit unit) {
    switch (unit) {
        case LengthUnit::mm: return "mm";
        case LengthUnit::cm: return "cm";
        case LengthUnit::m: return "m";
        case LengthUnit::in: return "in";
    }
    return "";
}

namespace {
double metres_per(LengthUnit unit) {
    switch (unit) {
        case LengthUnit::mm: return 0.001;
        case LengthUnit::cm: return 0.01;
        case LengthUnit::m: return 1.0;
        case LengthUnit::in: return 0.0254;
    }
    // A unit outside the enum is treated as metres.
    return 1.0;
}
}  // namespace

double to_metres(Length length) { return length.value * metres_per(length.unit); }
double from_metres(double metres, LengthUnit unit) { return metres / metres_per(unit); }

std::string length_text(double metres, LengthUnit unit) {
    // For example, 0.6412 m shows as "641.2 mm" in mm and "64.12 cm" in cm.
    const int decimals = unit == LengthUnit::mm ? 1 : unit == LengthUnit::cm ? 2 : 3;
    return fixed(from_metres(metres, unit), decimals) + " " + std::string(unit_name(unit));
}

}  // namespace hairpin::sweep
