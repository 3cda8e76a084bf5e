// The feed line between the analyzer and the antenna: a sweep measured at the
// shack end of a known line, moved to the feed point through it.
//
// The line: its length l, velocity factor VF, impedance Z0 and its matched
// loss in dB over the whole length at the design frequency F, which scales
// with the square root of frequency (the skin effect). At f,
//   gl = a l + j b l,  b l = 2 pi f l / (VF c)  (c = 299 792 458 m/s),
//                      a l = (loss / (20 log10 e)) sqrt(f / F)  (nepers),
// and the impedance Zm measured at the line's input comes from
//   Za = Z0 (Zm - Z0 tanh(gl)) / (Z0 - Zm tanh(gl))
// at its far end, the feed point: the line's input-impedance formula,
// Zm = Z0 (Za + Z0 tanh gl) / (Z0 + Za tanh gl), solved for Za.
//
// Every operation is an IEEE one or one of the room's portable functions
// (numbers/portable_math.h: tanh of a complex, the complex division), so
// each result is the same bits on every system.
//
// A point cannot be moved when Z0 - Zm tanh(gl) is 0 (the far end would be
// an open circuit) or when the result is not finite (a measured impedance so
// large that the arithmetic overflows).
//
// Examples (Z0 50, VF 0.66, no loss; a quarter wave at 14.2 MHz is
// 0.66 c / (4 * 14.2e6) = 3.4835 m):
//   line_propagation({3.4835 m, 0.66, 50, 0 dB, F 14.2 MHz}, 14.2e6)  -> {0, pi/2 (to 5 digits)}
//   move_to_feed_point({3.4835 m, ...}, 14.2e6, 25 - 30j)  -> 50^2 / (25 - 30j) = 40.98 + 49.18j
//   move_to_feed_point({6.9670 m, ...}, 14.2e6, 25 - 30j)  -> 25 - 30j (a half wave)
//   move_to_feed_point({1.66 m, 0.66, 50, 0.4 dB, F 70.33 MHz}, 70.33e6, 40 - 25j)
//     -> 80.28 - 29.41j (feed_line_test.cpp holds such cases to mpmath's digits)
//   move_through(0 - 50j, 50, tanh(gl) = j) -> open_circuit (Z0 - Zm j = 0)
#pragma once

#include <complex>

#include "sweep/model/lengths.h"
#include "sweep/numbers/expected.h"

namespace hairpin::sweep {

struct FeedLine {
    Length length;                  // as the user gave it
    double velocity_factor = 0.66;
    double z0_ohm = 50.0;
    double loss_db = 0.0;           // matched, over the whole length, at F
    double design_hz = 0.0;         // F
};

// gl at f: {a l in nepers, b l in radians}.
std::complex<double> line_propagation(const FeedLine& line, double frequency_hz);

enum class MoveFailure { open_circuit, not_finite };

// Za, or why the point cannot be moved.
using MovedImpedance = Expected<std::complex<double>, MoveFailure>;

// Za from Zm through a line of impedance z0_ohm whose tanh(gl) is `t`.
MovedImpedance move_through(std::complex<double> zm, double z0_ohm, std::complex<double> t);

// Za at the feed point from Zm measured at f through `line`.
MovedImpedance move_to_feed_point(const FeedLine& line, double frequency_hz, std::complex<double> zm);

}  // namespace hairpin::sweep
