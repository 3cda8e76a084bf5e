/*
 * Turns text fields into checked numbers and appends points, reporting each failure through the
 * message the caller passes by reference. frequency_field first reads a field as a plain number,
 * which rejects malformed, non-finite and negative text, then reads it again with parse_scaled to
 * get hertz.
 */
#include "sweep/input/sweep_fields.h"

#include "sweep/input/read_failure.h"
#include "sweep/numbers/number_text.h"

namespace hairpin::sweep {
namespace {

std::string number_message(NumberFault fault, std::string_view field) {
    switch (fault) {
        case NumberFault::malformed: return "malformed number " + quoted_field(field);
        case NumberFault::out_of_range: return "number out of range " + quoted_field(field);
        case NumberFault::not_finite: return "not a finite number " + quoted_field(field);
        case NumberFault::none: break;
    }
    // NumberFault::none never reaches here, because number_field calls this only on a fault.
    return {};
}

}  // namespace

std::optional<double> number_field(std::string_view field, std::string& message) {
    const NumberReading reading = read_number(field);
    if (reading.fault != NumberFault::none) {
        message = number_message(reading.fault, field);
        return std::nullopt;
    }
    return reading.value;
}

std::optional<double> frequency_field(std::string_view field, int shift, std::string& message) {
    const std::optional<double> plain = number_field(field, message);
    if (!plain) return std::nullopt;
    if (*plain < 0.0) {
        message = "negative frequency " + quoted_field(field);
        return std::nullopt;
    }
    // A field that reads fine as a number can still overflow once its exponent is moved; 1e300 at
    // shift 9, for example, needs a second check.
    const std::optional<double> hertz = parse_scaled(field, shift);
    if (!hertz) message = "frequency out of range " + quoted_field(field);
    return hertz;
}

bool append_point(Sweep& sweep, const SweepPoint& point, std::string& message) {
    // The negated comparison also rejects an equal frequency and a NaN, since any comparison with
    // NaN is false.
    if (!sweep.points.empty() && !(point.frequency_hz > sweep.points.back().frequency_hz)) {
        message = "frequencies must increase: " + shortest_plain(point.frequency_hz) + " Hz follows " +
                  shortest_plain(sweep.points.back().frequency_hz) + " Hz";
        return false;
    }
    sweep.points.push_back(point);
    return true;
}

}  // namespace hairpin::sweep
