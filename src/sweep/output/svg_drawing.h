// What the SVG picture's two charts share (svg_chart.cpp, the SWR chart and
// the picture; smith_chart.cpp, the Smith chart): the colours, numbers as
// the picture writes them, its text and line elements, and the geometry that
// keeps a label clear of what is drawn (boxes, segments, text widths).
//
// Examples:
//   n(12.345)                          -> "12.35" (two decimals, std::to_chars)
//   line(0, 1, 2, 3, "stroke=\"red\"")   -> "<line x1=\"0.00\" y1=\"1.00\" x2=\"2.00\" y2=\"3.00\" stroke=\"red\"/>\n"
//   text(5, 6, "a<b")                  -> "<text x=\"5.00\" y=\"6.00\">a&lt;b</text>\n"
#pragma once

#include <algorithm>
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

// Places in the picture, in px from its top left corner, and boxes there.
struct Point {
    double x, y;
};

struct Box {
    double left, top, right, bottom;
    Box grown(double by) const { return {left - by, top - by, right + by, bottom + by}; }
};

// Whether the segment from p to q has a point in the box (Liang-Barsky).
bool meets(const Box& box, Point p, Point q);
bool overlaps(const Box& a, const Box& b);

// The width of a line of text at `size` px, a little more than DejaVu Sans
// gives so that the fonts after it in the list fit too. Other characters
// than ASCII count as one em, except the few the picture writes.
double text_width(std::string_view text, double size);

// The box a line of text at `size` px takes, its baseline at y, anchored at
// x by `anchor` (-1 start, 0 middle, 1 end): from the ascent to the descent
// of the font, a little wider than its advance (bold: 15 % wider still).
Box text_box(double x, double y, std::string_view text, double size, int anchor, bool bold = false);

// What a label must not cover: segments (curves, traces, lines) and boxes
// (other texts, markers); a label kept `gap` px clear of them.
struct Obstacles {
    struct Segment {
        Point p, q;
        Box bounds;
    };
    std::vector<Segment> segments;
    std::vector<Box> boxes;
    void add(Point p, Point q) {
        segments.push_back({p, q, {std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)}});
    }
    bool clear_of(const Box& box, double gap = 4.0) const {
        const Box room = box.grown(gap);
        for (const Segment& s : segments) {
            if (overlaps(room, s.bounds) && meets(room, s.p, s.q)) return false;
        }
        for (const Box& b : boxes) {
            if (overlaps(room, b)) return false;
        }
        return true;
    }
};

// The Smith chart, right of the SWR chart, of the points `drawn`, its
// centre `top` px lower than in a picture with a one-line subtitle.
void smith_chart(std::string& svg, const SweepResult& r, const std::vector<std::size_t>& drawn, double top);

}  // namespace hairpin::sweep::svg
