// The texts of the design lines: the lines that carry the match analysis's
// and the loop design's values. The dialogue writes them as list lines and
// hairpin-sweep's report writes the same lines (ending in LF instead of
// CR LF); both take the texts from here and from nowhere else.
//
// A line is a blank, then its text, then for a value line the value in its
// 15-character field (format_real). Every blank of a text is its own: the
// inductance and SWR 1:1 texts start with one, so their lines start with two.
// In the order they are written (for Freq 14.2, FLI 50, Ra 25, Xa -30, then
// d 0.1 and S 1), blank lines as " ":
//   " "
//   xa_required, XaReq      " Xa required for perfect match   -25.00000    "
//   " "
//   reactance_heading       " For perfect match using best Xa, Hairpin reactance required is"
//   reactance, XHP          " in ohms, is +    50.00000    "
//   inductance_heading      " The equivalent inductance needed for this perfect match is"
//   inductance, L           "  L in microHenries  0.5604047    "
//   for_swr_one             "  for SWR 1:1 "
//   " "
//   swr_available, SWR      " Without changing Xa, the SWR available is  1:   1.220998    "
//   " "
// and, once the loop is designed,
//   loop_length, LoopLen    " Required HP loop length(inches or cm):    18.30965    "
//   " "
// (hairpin-sweep prints its loop length times the velocity factor). The
// dialogue's lines around these (its advice, the menu, the loop's prompts)
// are its own and stay in session.cpp.
#pragma once

#include <string_view>

namespace hairpin::design_lines {

inline constexpr std::string_view xa_required = "Xa required for perfect match ";
inline constexpr std::string_view reactance_heading = "For perfect match using best Xa, Hairpin reactance required is";
inline constexpr std::string_view reactance = "in ohms, is + ";
inline constexpr std::string_view inductance_heading = "The equivalent inductance needed for this perfect match is";
inline constexpr std::string_view inductance = " L in microHenries";
inline constexpr std::string_view for_swr_one = " for SWR 1:1 ";
inline constexpr std::string_view swr_available = "Without changing Xa, the SWR available is  1:";
inline constexpr std::string_view loop_length = "Required HP loop length(inches or cm): ";

}  // namespace hairpin::design_lines
