// Numbers as text, the same bytes on every platform: every conversion goes
// through std::to_chars, which is exact and locale-free (printf is neither
// on every C library the program is built for).
//
// Examples:
//   shortest(0.1)            -> "0.1"        (reads back to the same double)
//   shortest(0.1f)           -> "0.1"        (reads back to the same single)
//   shortest(1.4e7)          -> "14000000"   (plain from 1e-5 to 1e15,
//   shortest(2.5e-7)         -> "2.5e-07"     an exponent outside)
//   shortest(1e300 * 1e300)  -> "inf"
//   fixed(14.25, 1)          -> "14.2"       (correctly rounded, ties to even
//                                              on the exact binary value)
//   fixed(-0.0004, 2)        -> "0.00"       (no minus sign on a zero)
//   parse_number("2.5")      -> 2.5;  parse_number("2.5x") -> nullopt
//   parse_single("14.2")     -> 14.2f;  parse_scaled("14.2", 6) -> 14200000
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hairpin::sweep {

std::string shortest(double value);
// The same characters written at `first` (room for 32 is always enough);
// returns the end.
char* write_shortest(char* first, double value);
std::string shortest(float value);
std::string fixed(double value, int decimals);
// Hertz as megahertz with up to 6 decimals, trailing zeros dropped:
// mhz_text(14200000) -> "14.2", mhz_text(14e6) -> "14".
std::string mhz_text(double frequency_hz);

// The whole text as one finite decimal number (a leading '+' allowed), or
// nothing.
std::optional<double> parse_number(std::string_view text);
// The same text correctly rounded to a single, as the dialogue reads it
// (not through a double, which could round twice).
std::optional<float> parse_single(std::string_view text);
// The text's number times 10^power, correctly rounded once:
// parse_scaled("14.6", 6) -> 14600000 exactly, parse_scaled("1.46e1", 6) too.
std::optional<double> parse_scaled(std::string_view text, int power);

}  // namespace hairpin::sweep
