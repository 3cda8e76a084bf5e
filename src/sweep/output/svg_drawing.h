// What the SVG picture's two charts share (svg_chart.cpp, the SWR chart and
// the picture; smith_chart.cpp, the Smith chart): the colours, numbers as
// the picture writes them, and its text and line elements.
//
// Examples:
//   n(12.345)                          -> "12.35" (two decimals, std::to_chars)
//   line(0, 1, 2, 3, "stroke=\"red\"")   -> "<line x1=\"0.00\" y1=\"1.00\" x2=\"2.00\" y2=\"3.00\" stroke=\"red\"/>\n"
//   text(5, 6, "a<b")                  -> "<text x=\"5.00\" y=\"6.00\">a&lt;b</text>\n"
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "sweep/analysis/sweep_result.h"
#include "sweep/numbers/number_text.h"

namespace hairpin::sweep::svg {

// Colours and strokes of the three curves, shared by both charts.
inline constexpr const char* antenna_colour = "#8c96a3";
inline constexpr const char* hairpin_colour = "#1565c0";
inline constexpr const char* trimmed_colour = "#e07b00";
inline constexpr const char* limit_colour = "#c62828";
inline constexpr const char* good_colour = "#2e7d32";
inline constexpr const char* grid_colour = "#e3e7ec";
inline constexpr const char* axis_colour = "#5f6b7a";
inline constexpr const char* text_colour = "#263238";

inline std::string n(double value) { return fixed(value, 2); }

inline std::string escape(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
        }
    }
    return out;
}

// Built by appending: GCC 12 at -O3 warns (-Wrestrict, wrongly) on a
// literal added to a temporary string once these are inlined.
inline std::string text(double x, double y, std::string_view content, std::string_view attributes = "") {
    std::string s = "<text x=\"";
    s += n(x);
    s += "\" y=\"";
    s += n(y);
    s += '"';
    if (!attributes.empty()) {
        s += ' ';
        s += attributes;
    }
    s += '>';
    s += escape(content);
    s += "</text>\n";
    return s;
}

inline std::string line(double x1, double y1, double x2, double y2, std::string_view attributes) {
    std::string s = "<line x1=\"";
    s += n(x1);
    s += "\" y1=\"";
    s += n(y1);
    s += "\" x2=\"";
    s += n(x2);
    s += "\" y2=\"";
    s += n(y2);
    s += "\" ";
    s += attributes;
    s += "/>\n";
    return s;
}

// The Smith chart, right of the SWR chart, of the points `drawn`.
void smith_chart(std::string& svg, const SweepResult& r, const std::vector<std::size_t>& drawn);

}  // namespace hairpin::sweep::svg
