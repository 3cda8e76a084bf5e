#include "sweep/model/physical_loop.h"

#include <cmath>

#include "sweep/numbers/portable_math.h"

namespace hairpin::sweep {
namespace {

constexpr double mu0_over_pi = 4e-7;         // henries per metre
constexpr double light_m_s = 299792458.0;    // c
constexpr double two_pi = 6.283185307179586;

// asinh(x) = ln(x + sqrt(x^2 + 1)), x > 0.
double asinh_positive(double x) { return portable_log(x + std::sqrt(x * x + 1.0)); }

// The mutual inductance of two parallel filaments, l long, D apart, facing
// each other, over mu0 / (2 pi): l asinh(l/D) - sqrt(l^2 + D^2) + D, the
// last two as -l^2 / (sqrt(l^2 + D^2) + D), which cancels nothing.
double filament_mutual(double l, double distance) {
    return l * asinh_positive(l / distance) - l * l / (std::sqrt(l * l + distance * distance) + distance);
}

}  // namespace

double loop_inductance_h(double leg_m, double wire_m, double spacing_m) {
    const double h = leg_m, w = spacing_m, a = wire_m / 2.0;
    const double sides = filament_mutual(h, a) + filament_mutual(w, a);
    const double opposite = filament_mutual(h, w) + filament_mutual(w, h);
    // 2 (sides - opposite) mu0 / (2 pi)
    return mu0_over_pi * (sides - opposite);
}

double loop_line_inductance_h(double wire_m, double spacing_m) {
    return mu0_over_pi * portable_log(2.0 * spacing_m / wire_m);
}

LoopLine loop_line(const PhysicalLoop& loop, double leg_m) {
    const double per_metre = loop_line_inductance_h(loop.wire_m, loop.spacing_m);
    LoopLine line;
    line.z0_ohm = per_metre * (loop.velocity_factor * light_m_s);
    line.effective_m = loop_inductance_h(leg_m, loop.wire_m, loop.spacing_m) / per_metre;
    return line;
}

double loop_electrical_length(const PhysicalLoop& loop, const LoopLine& line, double frequency_hz) {
    return two_pi * frequency_hz * line.effective_m / (loop.velocity_factor * light_m_s);
}

double physical_loop_reactance(const PhysicalLoop& loop, double leg_m, double frequency_hz) {
    const LoopLine line = loop_line(loop, leg_m);
    return line.z0_ohm * portable_tan(loop_electrical_length(loop, line, frequency_hz));
}

std::optional<double> leg_length_for(double reactance_ohm, double frequency_hz, const PhysicalLoop& loop) {
    if (!(reactance_ohm > 0.0) || !std::isfinite(reactance_ohm) || !(frequency_hz > 0.0)) return std::nullopt;
    const double per_metre = loop_line_inductance_h(loop.wire_m, loop.spacing_m);
    const double v = loop.velocity_factor * light_m_s;
    const double z0 = per_metre * v;
    // Leff from X = Z0 tan(beta Leff), then the inductance the rectangle must hold.
    const double effective = portable_atan(reactance_ohm / z0) * v / (two_pi * frequency_hz);
    const double target = per_metre * effective;
    double low = loop.wire_m;
    if (!(loop_inductance_h(low, loop.wire_m, loop.spacing_m) < target)) return std::nullopt;
    double high = effective > low ? effective : 2.0 * low;
    for (int i = 0; loop_inductance_h(high, loop.wire_m, loop.spacing_m) < target; ++i) {
        if (i == 64) return std::nullopt;
        high *= 2.0;
    }
    // Lrect(low) < target <= Lrect(high), halved until the two are neighbours.
    for (;;) {
        const double middle = low + (high - low) / 2.0;
        if (!(middle > low && middle < high)) break;
        (loop_inductance_h(middle, loop.wire_m, loop.spacing_m) < target ? low : high) = middle;
    }
    return high;
}

}  // namespace hairpin::sweep
