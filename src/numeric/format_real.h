// Rendering of a single-precision real into its 15-character report field.
//
// The value is taken exactly as the binary number it is; nothing is first
// shortened to a nearer decimal. The rules, each with examples (field shown
// between bars, every blank counts):
//
//   not-a-number, any sign or payload        |NaN           |  (blank, NaN, blanks)
//   +infinity / -infinity                    | Infinity      |  | -Infinity     |
//   +0 and -0 (no minus sign)                |  0.0000000E+00|
//
// Any other value is rounded to 7 significant digits, ties to even, and
// written as 0.d1...d7 x 10^k with d1 != 0.
//
//   Fixed form, 0 <= k <= 7: the seven digits with the point after the first
//   k of them ("0." in front when k is 0), a minus sign directly in front,
//   right-justified in 11 and followed by 4 blanks:
//     1.0            |   1.000000    |
//     0.1            |  0.1000000    |
//     -27.38613      |  -27.38613    |
//     9999999.0      |   9999999.    |
//     99999.99609375 |   100000.0    |   (rounding raises k from 5 to 6)
//     1234.5625      |   1234.562    |   (tie, to even)
//
//   Exponent form, otherwise: the exact magnitude rounded once more, now to
//   8 significant digits (ties to even), as e1.e2...e8E+pp, right-justified:
//     10000000.0     |  1.0000000E+07|
//     0.01 (single)  |  9.9999998E-03|
//     -0.001         | -1.0000000E-03|
//     2^-12          |  2.4414062E-04|   (tie, to even)
//     FLT_MAX        |  3.4028235E+38|
//     2^-149         |  1.4012985E-45|
//
// The digits come from exact integer arithmetic on the value's significand
// and exponent, so the result is the same on every platform.
#pragma once

#include <cstddef>

namespace hairpin {

inline constexpr std::size_t real_field_width = 15;

// Writes exactly real_field_width characters to `field` (no terminator).
void format_real(float value, char* field);

}  // namespace hairpin
