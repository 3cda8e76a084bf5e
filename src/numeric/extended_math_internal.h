// The extended log and atan at one working precision, for the tests and for
// extended_math.cpp itself (nothing else includes this header).
//
// extended_log and extended_atan (extended_math.h) compute an approximation
// of 2 words (128 bits), and of 4 and then 6 words where the smaller one
// cannot decide the rounding to 64 bits. An attempt is one of those steps:
// the approximation, its rounding to 64 bits, and whether that rounding is
// certain under the error bound (the true value within 2^8 units of the
// approximation's last place).
//   extended_log_attempt(2, 2)  -> words {0xB17217F7D1CF79AB, 0xC9E3B39803F2F6AF}
//                                  (ln 2 to 128 bits), top_exponent -1,
//                                  rounded 0xB17217F7D1CF79AC * 2^-64, decided
//   round_approximation({0x8000000000000001, 2^63 + 256}, 2, 0, false)
//                               -> rounded 0x8000000000000002 * 2^-63,
//                                  not decided (256 units above the midpoint)
#pragma once

#include <cstdint>

#include "numeric/extended_math.h"

namespace hairpin {

// The widest working precision, in 64-bit words.
inline constexpr int extended_max_words = 6;

// The approximation as its top `words` words, most significant first, value
// = words as an integer * 2^(top_exponent - 64 * words + 1) (zero: `zero`
// set, the words 0); `rounded` is it rounded to 64 bits, to nearest, ties
// to even; `decided` says the true value rounds the same.
struct ExtendedAttempt {
    std::uint64_t words[extended_max_words] = {};
    int top_exponent = 0;
    bool negative = false;
    bool zero = false;
    Extended rounded;
    bool decided = false;
};

// words is 2, 4 or 6; the argument is positive finite for log,
// finite and non-zero for atan.
ExtendedAttempt extended_log_attempt(double argument, int words);
ExtendedAttempt extended_atan_attempt(double argument, int words);

// The rounding step alone, on an approximation given as above: count words
// (2, 4 or 6) most significant first, the top bit of the first set.
ExtendedAttempt round_approximation(const std::uint64_t* words, int count, int top_exponent, bool negative);

}  // namespace hairpin
