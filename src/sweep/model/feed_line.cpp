/*
 * Moves an impedance measured at the line's input to its far end. line_propagation gives gl from
 * the length, the velocity factor and the loss scaled by sqrt(f / F), move_to_feed_point takes its
 * tanh, and move_through solves the input-impedance formula for Za, returning an open circuit or
 * an overflow as a failure.
 */
#include "sweep/model/feed_line.h"

#include <cmath>

#include "sweep/numbers/portable_math.h"

namespace hairpin::sweep {

std::complex<double> line_propagation(const FeedLine& line, double frequency_hz) {
    constexpr double two_pi = 6.283185307179586;
    constexpr double speed_of_light = 299792458.0;            // m/s
    constexpr double decibels_per_neper = 8.685889638065037;  // 20 log10 e
    const double metres = to_metres(line.length);
    const double phase = two_pi * frequency_hz * metres / (line.velocity_factor * speed_of_light);
    // The dB loss is turned into nepers, then scaled by sqrt(f / design_hz), so at f = 4 F the
    // loss is doubled.
    const double attenuation = line.loss_db / decibels_per_neper * std::sqrt(frequency_hz / line.design_hz);
    return {attenuation, phase};
}

MovedImpedance move_through(std::complex<double> zm, double z0_ohm, std::complex<double> t) {
    // Za = Z0 (Zm - Z0 t) / (Z0 - Zm t), each product written out (no
    // run-time routine of the compiler's complex arithmetic).
    const double zr = zm.real(), zi = zm.imag(), tr = t.real(), ti = t.imag();
    const std::complex<double> numerator(zr - z0_ohm * tr, zi - z0_ohm * ti);
    const std::complex<double> denominator(z0_ohm - (zr * tr - zi * ti), -(zr * ti + zi * tr));
    // Only an exact zero is caught here; a tiny denominator passes, and if the quotient overflows
    // the finiteness check below reports it.
    if (denominator.real() == 0.0 && denominator.imag() == 0.0) return Failure(MoveFailure::open_circuit);
    const std::complex<double> ratio = divide(numerator, denominator);
    const std::complex<double> za(z0_ohm * ratio.real(), z0_ohm * ratio.imag());
    if (!std::isfinite(za.real()) || !std::isfinite(za.imag())) return Failure(MoveFailure::not_finite);
    return za;
}

MovedImpedance move_to_feed_point(const FeedLine& line, double frequency_hz, std::complex<double> zm) {
    return move_through(zm, line.z0_ohm, portable_tanh(line_propagation(line, frequency_hz)));
}

}  // namespace hairpin::sweep
