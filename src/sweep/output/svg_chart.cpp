#include "sweep/output/svg_chart.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <optional>
#include <string>

#include "sweep/model/lengths.h"
#include "sweep/numbers/number_text.h"
#include "sweep/output/report_text.h"
#include "sweep/output/svg_drawing.h"

namespace hairpin::sweep {

Ticks nice_ticks(double low, double high) {
    Ticks ticks;
    const double span = high > low ? high - low : std::max(std::abs(low), 1.0) * 1e-3;
    // The largest power of ten up to an eighth of the span, by IEEE
    // operations alone (the same bits on every system).
    const double target = span / 8.0;
    double step = 1.0;
    int decimals = 0;
    while (step > target) {
        step /= 10.0;
        ++decimals;
    }
    while (step * 10.0 <= target) {
        step *= 10.0;
        --decimals;
    }
    for (int i = 0; i < 12; ++i) {
        for (const double factor : {1.0, 2.0, 5.0}) {
            const double candidate = step * factor;
            const double first = std::ceil(low / candidate - 1e-9);
            const double last = std::floor(high / candidate + 1e-9);
            if (last - first + 1 <= 8) {
                ticks.step = candidate;
                ticks.decimals = std::max(0, decimals);
                for (double k = first; k <= last; k += 1.0) ticks.values.push_back(k * candidate);
                return ticks;
            }
        }
        step *= 10.0;
        --decimals;
    }
    return ticks;
}

namespace svg {

bool meets(const Box& box, Point p, Point q) {
    const double dx = q.x - p.x, dy = q.y - p.y;
    const double along[4] = {-dx, dx, -dy, dy};
    const double room[4] = {p.x - box.left, box.right - p.x, p.y - box.top, box.bottom - p.y};
    double enter = 0.0, leave = 1.0;
    for (int i = 0; i < 4; ++i) {
        if (along[i] == 0.0) {
            if (room[i] < 0.0) return false;
            continue;
        }
        const double t = room[i] / along[i];
        if (along[i] < 0.0) {
            enter = std::max(enter, t);
        } else {
            leave = std::min(leave, t);
        }
        if (enter > leave) return false;
    }
    return true;
}

bool overlaps(const Box& a, const Box& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The advance widths of DejaVu Sans (the first font the picture asks for),
// in 1/2048 em, for the characters ' ' to '~'.
constexpr int ascii_advance[95] = {
    651,  821,  942,  1716, 1303, 1946, 1597, 563,  799,  799,  1024, 1716, 651,  739,  651,  690,
    1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 690,  690,  1716, 1716, 1716, 1087,
    2048, 1401, 1405, 1430, 1577, 1294, 1178, 1587, 1540, 604,  604,  1343, 1141, 1767, 1532, 1612,
    1235, 1612, 1423, 1300, 1251, 1499, 1401, 2025, 1403, 1251, 1403, 799,  690,  799,  1716, 1024,
    1024, 1255, 1300, 1126, 1300, 1260, 721,  1300, 1298, 569,  569,  1186, 569,  1995, 1298, 1253,
    1300, 1300, 842,  1067, 803,  1298, 1212, 1675, 1212, 1212, 1075, 1303, 690,  1303, 1716};

double text_width(std::string_view text, double size) {
    double units = 0.0;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            units += c >= 0x20 && c < 0x7f ? ascii_advance[c - 0x20] : 0;
            ++i;
            continue;
        }
        const std::size_t length = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : 2;
        const std::string_view character = text.substr(i, length);
        units += character == "\xc2\xb7" ? 651 : character == "\xe2\x89\xa4" ? 1716 : 2048;  // middle dot, <=
        i += length;
    }
    return units / 2048.0 * size * 1.06;
}

Box text_box(double x, double y, std::string_view text, double size, int anchor, bool bold) {
    const double width = text_width(text, size) * (bold ? 1.15 : 1.0);
    const double left = anchor < 0 ? x : anchor == 0 ? x - width / 2 : x - width;
    // DejaVu Sans: ascent 0.93 em, descent 0.24 em.
    return {left, y - 0.93 * size, left + width, y + 0.24 * size};
}

}  // namespace svg

namespace {

using namespace svg;

// Indices of the points drawn: all of them, or at most 2000 evenly spaced.
std::vector<std::size_t> drawn_points(std::size_t count) {
    std::vector<std::size_t> indices;
    constexpr std::size_t most = 2000;
    if (count <= most) {
        for (std::size_t i = 0; i < count; ++i) indices.push_back(i);
        return indices;
    }
    for (std::size_t k = 0; k < most; ++k) indices.push_back(k * (count - 1) / (most - 1));
    return indices;
}

struct Plot {
    double left, top, width, height;
    double f_low, f_high;  // MHz
    double swr_top;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
    double x(double mhz) const { return left + (mhz - f_low) / (f_high - f_low) * width; }
    // Within the axis only (an SWR is never below 1).
    double y(double swr) const { return top + height - (std::max(swr, 1.0) - 1.0) / (swr_top - 1.0) * height; }
    // False above the axis, for an infinite SWR and for NaN.
    bool shows(double swr) const { return swr <= swr_top; }
};

double swr_axis_top(const SweepResult& r) {
    // The hairpin's curves set the scale; without a hairpin, the antenna's.
    double highest = 1.0;
    for (const CurvePoint& p : r.curves) {
        const double swrs[2] = {r.unmatched ? p.swr_antenna : p.swr_hairpin, r.unmatched ? 1.0 : p.swr_trimmed};
        for (const double s : swrs) {
            if (std::isfinite(s)) highest = std::max(highest, s);
        }
    }
    const double wanted = std::clamp(highest, r.limit + 0.5, std::max(5.0, r.limit + 1.0));
    for (const double top : {2.0, 2.5, 3.0, 4.0, 5.0}) {
        if (wanted <= top) return top;
    }
    return std::ceil(wanted);
}

// One SWR curve as drawn: its pieces inside the plot, cut where the curve
// crosses the top of the axis, and the clip marks: where it leaves or comes
// back across the top edge, one mark for crossings closer than mark_gap.
// SWRs 2, 9, 3 against an axis up to 5 -> two pieces, the first ending and
// the second starting on the top edge, at the SWR's crossing of 5
// interpolated between the points (at the infinite point itself when the
// SWR there is infinite).
constexpr double mark_gap = 8.0;

struct DrawnCurve {
    std::vector<std::vector<Point>> pieces;
    std::vector<double> marks;  // x on the top edge, increasing
};

DrawnCurve cut_curve(const Plot& plot, const SweepResult& r, const std::vector<std::size_t>& drawn,
                     double CurvePoint::*member) {
    DrawnCurve curve;
    const auto mark = [&](double x) {
        if (curve.marks.empty() || x - curve.marks.back() >= mark_gap) curve.marks.push_back(x);
    };
    bool first = true, before_shown = false;
    double before_x = 0.0, before_swr = 0.0;
    for (const std::size_t i : drawn) {
        const CurvePoint point = r.curves[i];
        const double x = plot.x(point.frequency_hz / 1e6);
        const double swr = point.*member;
        const bool shown = plot.shows(swr);
        if (first) {
            if (shown) curve.pieces.push_back({{x, plot.y(swr)}});
        } else if (shown && before_shown) {
            curve.pieces.back().push_back({x, plot.y(swr)});
        } else if (shown) {
            const double at = std::isfinite(before_swr)
                                  ? before_x + (before_swr - plot.swr_top) / (before_swr - swr) * (x - before_x)
                                  : before_x;
            curve.pieces.push_back({{at, plot.top}, {x, plot.y(swr)}});
            mark(at);
        } else if (before_shown) {
            const double at =
                std::isfinite(swr) ? before_x + (plot.swr_top - before_swr) / (swr - before_swr) * (x - before_x) : x;
            curve.pieces.back().push_back({at, plot.top});
            mark(at);
        }
        first = false;
        before_shown = shown;
        before_x = x;
        before_swr = swr;
    }
    return curve;
}

// A clip mark: a small caret pointing up, inside the plot under the top edge.
Box mark_box(const Plot& plot, double x) {
    const double centre = std::clamp(x, plot.left + 5.0, plot.right() - 5.0);
    return {centre - 5.0, plot.top + 1.0, centre + 5.0, plot.top + 10.0};
}

struct LegendEntry {
    const char* colour;
    std::string style;
    std::string label;
};

// The legend's place: the first of the plot's corners, then the middles of
// its edges, then the places 10 px apart row by row from the top left,
// where it covers nothing of `essential` and no bound line; failing that,
// the first in the same order that covers nothing of `essential`; failing
// all, below the plot, the picture growing to hold it.
struct LegendPlace {
    Box box;
    bool inside;
};

LegendPlace place_legend(const Plot& plot, double width, double height, const Obstacles& essential,
                         const Obstacles& bound_lines) {
    constexpr double inset = 10.0;
    const double left = plot.left + inset, right = plot.right() - inset - width;
    const double top = plot.top + inset, bottom = plot.bottom() - inset - height;
    const auto box_at = [&](double x, double y) { return Box{x, y, x + width, y + height}; };
    if (left <= right && top <= bottom) {
        const double centre_x = plot.left + (plot.width - width) / 2;
        const double centre_y = plot.top + (plot.height - height) / 2;
        std::vector<Point> places{{left, top},     {right, top},       {left, bottom},   {right, bottom},
                                  {centre_x, top}, {centre_x, bottom}, {left, centre_y}, {right, centre_y}};
        for (double y = top; y <= bottom; y += 10.0) {
            for (double x = left; x <= right; x += 10.0) places.push_back({x, y});
        }
        for (const bool clear_of_bound_lines : {true, false}) {
            for (const Point& at : places) {
                const Box box = box_at(at.x, at.y);
                if (essential.clear_of(box) && (!clear_of_bound_lines || bound_lines.clear_of(box))) {
                    return {box, true};
                }
            }
        }
    }
    return {box_at(plot.left, plot.bottom() + 54.0), false};
}

// The SWR chart's plot: its area, the grid (SWR every 0.5 up to 3, every 1
// above; MHz ticks), the frame and the axes' names.
void swr_frame(std::string& svg, const Plot& plot) {
    const double bottom = plot.bottom();
    const double right = plot.right();
    svg += "<clipPath id=\"swr-area\"><rect x=\"" + n(plot.left) + "\" y=\"" + n(plot.top) + "\" width=\"" +
           n(plot.width) + "\" height=\"" + n(plot.height) + "\"/></clipPath>\n";
    svg += "<rect x=\"" + n(plot.left) + "\" y=\"" + n(plot.top) + "\" width=\"" + n(plot.width) + "\" height=\"" +
           n(plot.height) + "\" fill=\"#fbfcfd\" stroke=\"none\"/>\n";

    // The grid: SWR every 0.5 up to 3, every 1 above; MHz ticks.
    const double swr_step = plot.swr_top <= 3.0 ? 0.5 : plot.swr_top <= 10.0 ? 1.0 : 2.0;
    svg += "<g font-size=\"12\" fill=\"" + std::string(axis_colour) + "\">\n";
    for (double s = 1.0; s <= plot.swr_top + 1e-9; s += swr_step) {
        svg += line(plot.left, plot.y(s), right, plot.y(s), "stroke=\"" + std::string(grid_colour) + "\"");
        svg += text(plot.left - 8, plot.y(s) + 4, fixed(s, 1), "text-anchor=\"end\"");
    }
    const Ticks ticks = nice_ticks(plot.f_low, plot.f_high);
    for (const double mhz : ticks.values) {
        svg += line(plot.x(mhz), plot.top, plot.x(mhz), bottom, "stroke=\"" + std::string(grid_colour) + "\"");
        svg += line(plot.x(mhz), bottom, plot.x(mhz), bottom + 5, "stroke=\"" + std::string(axis_colour) + "\"");
        svg += text(plot.x(mhz), bottom + 19, fixed(mhz, ticks.decimals), "text-anchor=\"middle\"");
    }
    svg += "</g>\n";
    svg += "<rect x=\"" + n(plot.left) + "\" y=\"" + n(plot.top) + "\" width=\"" + n(plot.width) + "\" height=\"" +
           n(plot.height) + "\" fill=\"none\" stroke=\"" + axis_colour + "\"/>\n";
    svg += text(plot.left + plot.width / 2, bottom + 40, "frequency (MHz)",
                "text-anchor=\"middle\" font-size=\"13\" fill=\"" + std::string(text_colour) + "\"");
    svg += text(24, plot.top + plot.height / 2, "SWR",
                "text-anchor=\"middle\" font-size=\"13\" fill=\"" + std::string(text_colour) + "\" transform=\"rotate(-90 24 " +
                    n(plot.top + plot.height / 2) + ")\"");
}

// The bounds drawn (1.5 and the limit, those within the axis).
struct Bound {
    double swr;
    const char* colour;
};

std::vector<Bound> bounds_drawn(const Plot& plot, const SweepResult& r) {
    std::vector<Bound> bounds;
    for (const Bound b : {Bound{1.5, good_colour}, Bound{r.limit, limit_colour}}) {
        if (b.swr <= plot.swr_top && (bounds.empty() || b.swr != bounds.front().swr)) bounds.push_back(b);
    }
    return bounds;
}

// The bound lines and F's line, under the curves; F's line added to what
// the legend must not cover.
void swr_bounds(std::string& svg, const Plot& plot, const SweepResult& r, Obstacles& obstacles,
                Obstacles& bound_lines) {
    const double bottom = plot.bottom();
    const double right = plot.right();
    for (const Bound& b : bounds_drawn(plot, r)) {
        svg += line(plot.left, plot.y(b.swr), right, plot.y(b.swr),
                    "stroke=\"" + std::string(b.colour) + "\" stroke-width=\"1.2\" stroke-dasharray=\"6 4\"");
        bound_lines.add({plot.left, plot.y(b.swr)}, {right, plot.y(b.swr)});
    }

    // F.
    const double fx = plot.x(r.hairpin.design_hz / 1e6);
    svg += line(fx, plot.top, fx, bottom, "id=\"f-line\" stroke=\"#37474f\" stroke-width=\"1.2\" stroke-dasharray=\"2 3\"");
    svg += text(fx, plot.top - 6, "F = " + mhz_text(r.hairpin.design_hz) + " MHz",
                "text-anchor=\"middle\" font-size=\"12\" font-weight=\"bold\" fill=\"#37474f\"");
    obstacles.add({fx, plot.top}, {fx, bottom});
}

// The bound lines' labels (on a white halo), drawn over the curves: each
// at the first place clear of the curves, the clip marks, F's line and the
// other label, from the right end of its line leftwards, above the line,
// then below it; at the right end above the line when none is. Added to
// what the legend must not cover.
void swr_bound_labels(std::string& svg, const Plot& plot, const SweepResult& r, Obstacles& obstacles) {
    constexpr double size = 11.0;
    for (const Bound& b : bounds_drawn(plot, r)) {
        const std::string label = "SWR " + shortest(b.swr);
        const double y = plot.y(b.swr);
        const double width = text_width(label, size);
        Point at{plot.right() - 6, y - 5};
        bool found = false;
        for (const double baseline : {y - 5, y + 5 + 0.93 * size}) {
            if (baseline - 0.93 * size < plot.top + 2 || baseline + 0.24 * size > plot.bottom() - 2) continue;
            for (double end = plot.right() - 6; end - width >= plot.left + 6 && !found; end -= 10) {
                if (obstacles.clear_of(text_box(end, baseline, label, size, 1), 2.0)) {
                    at = {end, baseline};
                    found = true;
                }
            }
            if (found) break;
        }
        svg += text(at.x, at.y, label,
                    "text-anchor=\"end\" font-size=\"11\" fill=\"" + std::string(b.colour) +
                        "\" stroke=\"#ffffff\" stroke-width=\"3\" stroke-linejoin=\"round\" paint-order=\"stroke\"");
        obstacles.boxes.push_back(text_box(at.x, at.y, label, size, 1));
    }
}

// The curves, each a path of the pieces inside the plot, and a clip mark
// where one leaves the axis; both added to what the legend must not cover.
void swr_curves(std::string& svg, const Plot& plot, const SweepResult& r, const std::vector<std::size_t>& drawn,
                Obstacles& obstacles) {
    const auto curve = [&](const char* id, double CurvePoint::*member, const char* colour, std::string_view style) {
        const DrawnCurve cut = cut_curve(plot, r, drawn, member);
        std::string d;
        for (const std::vector<Point>& piece : cut.pieces) {
            for (std::size_t k = 0; k < piece.size(); ++k) {
                if (!d.empty()) d += ' ';
                if (k == 0) d += "M ";
                if (k == 1) d += "L ";
                d += n(piece[k].x) + "," + n(piece[k].y);
                obstacles.add(piece[k == 0 ? 0 : k - 1], piece[k]);
            }
        }
        svg += "<path id=\"" + std::string(id) + "\" clip-path=\"url(#swr-area)\" fill=\"none\" stroke=\"" +
               std::string(colour) + "\" stroke-linejoin=\"round\" stroke-linecap=\"round\" " + std::string(style) +
               " d=\"" + d + "\"/>\n";
        for (const double x : cut.marks) {
            const Box b = mark_box(plot, x);
            const double centre = (b.left + b.right) / 2;
            svg += "<polygon class=\"clip-mark\" points=\"" + n(b.left) + "," + n(b.bottom) + " " + n(centre) + "," +
                   n(b.top) + " " + n(b.right) + "," + n(b.bottom) + "\" fill=\"" + std::string(colour) +
                   "\" stroke=\"#ffffff\" stroke-width=\"1\" stroke-linejoin=\"round\"/>\n";
            obstacles.boxes.push_back(b);
        }
    };
    curve("swr-antenna", &CurvePoint::swr_antenna, antenna_colour, "stroke-width=\"2\"");
    if (r.unmatched) return;
    curve("swr-trimmed", &CurvePoint::swr_trimmed, trimmed_colour, "stroke-width=\"2.2\" stroke-dasharray=\"7 4\"");
    curve("swr-hairpin", &CurvePoint::swr_hairpin, hairpin_colour, "stroke-width=\"2.8\"");
}

// The legend: each curve's band within the limit, its width as the report's
// table gives it ("+": the band runs to an end of the window; "*": around
// the lowest SWR, as in the table). Returns the height the picture needs for
// it (0 inside the plot).
double swr_legend(std::string& svg, const Plot& plot, const SweepResult& r, const Obstacles& obstacles,
                  const Obstacles& bound_lines) {
    bool around_lowest = false, open = false;
    const auto label = [&](std::string_view name, const CurveSummary& s) {
        std::string text(name);
        text += " \xc2\xb7 ";
        if (!s.at_limit.found) {
            // A curve wholly above the axis is not drawn: the legend says so.
            if (!plot.shows(s.lowest_swr)) {
                return text + "none (above the scale, lowest " + fixed(s.lowest_swr, 2) +
                       (s.lowest_at_window_end ? " at the window's edge)" : ")");
            }
            return text + "none";
        }
        text += width_text(s.at_limit.width_hz());
        if (s.at_limit.open_low || s.at_limit.open_high) {
            text += "+";
            open = true;
        }
        if (!s.at_limit.around_f) {
            // Where it is: F has no band, and this one may lie far from it.
            text += " around " + fixed(s.lowest_at_hz / 1e6, 3) + " MHz *";
            around_lowest = true;
        }
        return text;
    };
    std::vector<LegendEntry> entries{{antenna_colour, "stroke-width=\"2\"", label("antenna alone", r.antenna)}};
    if (!r.unmatched) {
        entries.push_back({hairpin_colour, "stroke-width=\"2.8\"", label("with hairpin", r.matched)});
        entries.push_back(
            {trimmed_colour, "stroke-width=\"2.2\" stroke-dasharray=\"7 4\"", label("trimmed (estimate)", r.trimmed)});
    }
    const double rows = static_cast<double>(entries.size());
    std::vector<std::string> notes{"kHz: the band where SWR \xe2\x89\xa4 " + shortest(r.limit)};
    if (open) notes.push_back("+ the band runs to an end of the window");
    if (around_lowest) notes.push_back("* around the lowest SWR: at F the SWR is above " + shortest(r.limit));
    double width = 0.0;
    for (const LegendEntry& e : entries) width = std::max(width, 46 + text_width(e.label, 12));
    for (const std::string& note : notes) width = std::max(width, 10 + text_width(note, 10));
    width = std::ceil(width + 12);
    const double height = 24 + 20 * rows + 14 * static_cast<double>(notes.size() - 1);
    const LegendPlace place = place_legend(plot, width, height, obstacles, bound_lines);
    const double lx = place.box.left;
    const double ly = place.box.top;
    svg += "<g id=\"swr-legend\">\n";
    svg += "<rect x=\"" + n(lx) + "\" y=\"" + n(ly) + "\" width=\"" + n(width) + "\" height=\"" + n(height) +
           "\" rx=\"4\" fill=\"#ffffff\" fill-opacity=\"0.92\" stroke=\"" + std::string(grid_colour) + "\"/>\n";
    for (std::size_t row = 0; row < entries.size(); ++row) {
        const double y = ly + 18 + static_cast<double>(row) * 20;
        const LegendEntry& e = entries[row];
        svg += line(lx + 10, y - 4, lx + 38, y - 4, "stroke=\"" + std::string(e.colour) + "\" " + e.style);
        svg += text(lx + 46, y, e.label, "font-size=\"12\" fill=\"" + std::string(text_colour) + "\"");
    }
    for (std::size_t k = 0; k < notes.size(); ++k) {
        svg += text(lx + 10, ly + 16 + 20 * rows + static_cast<double>(k) * 14, notes[k],
                    "font-size=\"10\" fill=\"" + std::string(axis_colour) + "\"");
    }
    svg += "</g>\n";
    return place.inside ? 0.0 : place.box.bottom + 14;
}

// The SWR chart; returns the height the picture needs for it.
double swr_chart(std::string& svg, const SweepResult& r, const std::vector<std::size_t>& drawn, double top) {
    const double f_low = r.curves.point(0).frequency_hz / 1e6;
    const double f_high = r.curves.point(r.curves.size() - 1).frequency_hz / 1e6;
    const Plot plot{70.0, 78.0 + top, 520.0, 320.0, f_low, f_high > f_low ? f_high : f_low + 1e-3, swr_axis_top(r)};
    swr_frame(svg, plot);
    Obstacles obstacles, bound_lines;
    swr_bounds(svg, plot, r, obstacles, bound_lines);
    swr_curves(svg, plot, r, drawn, obstacles);
    swr_bound_labels(svg, plot, r, obstacles);
    return swr_legend(svg, plot, r, obstacles, bound_lines);
}

// The subtitle's lines, each at most `width` px at 12 px: its parts (split
// at " · ") as many to a line as fit, a part wider than a line cut between
// characters.
std::vector<std::string> subtitle_lines(std::string_view subtitle, double width) {
    constexpr std::string_view separator = " \xc2\xb7 ";
    std::vector<std::string> lines;
    std::string current;
    const auto add = [&](std::string_view part) {
        if (current.empty() || text_width(current + std::string(separator) + std::string(part), 12) <= width) {
            if (!current.empty()) current += separator;
            current += part;
        } else {
            lines.push_back(std::move(current));
            current = std::string(part);
        }
        // A part too wide alone: cut at the last character that fits.
        while (text_width(current, 12) > width) {
            std::size_t end = 0;
            for (std::size_t i = 0; i < current.size();) {
                std::size_t next = i + 1;
                while (next < current.size() && (static_cast<unsigned char>(current[next]) & 0xc0) == 0x80) ++next;
                if (text_width(std::string_view(current).substr(0, next), 12) > width) break;
                end = i = next;
            }
            if (end == 0) break;
            lines.push_back(current.substr(0, end));
            current.erase(0, end);
        }
    };
    for (std::size_t at = 0;;) {
        const std::size_t next = subtitle.find(separator, at);
        add(subtitle.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
        if (next == std::string_view::npos) break;
        at = next + separator.size();
    }
    if (!current.empty()) lines.push_back(std::move(current));
    return lines;
}

}  // namespace

void write_svg(std::ostream& out, const SweepResult& r) {
    const std::vector<std::size_t> drawn = drawn_points(r.curves.size());
    std::string body;
    std::string title = (r.unmatched ? "No hairpin match at " : "Hairpin match at ") + mhz_text(r.hairpin.design_hz) + " MHz";
    if (r.unmatched) {
        title += ": the antenna alone";
    } else if (r.design.has_loop) {
        // The legs as the cut list gives them, with the same digits; the
        // ideal line's leg where there is no loop as built.
        const LengthUnit unit = r.inputs.hairpin->wire.unit;
        const std::optional<LegsToCut> legs = legs_to_cut(r);
        if (legs && legs->cut_m) {
            title += ": legs cut " + length_text(*legs->cut_m, unit) + ", bar at " + length_text(legs->bar_at_m, unit);
        } else {
            title += ": each leg " + length_text(legs ? legs->bar_at_m : r.design.loop_length_m, unit);
        }
    } else {
        title += ": " + fixed(r.design.match.L, 3) + " \xc2\xb5H";
    }
    // Moved through a line: said in the title where it is short, else in the subtitle.
    if (r.through && r.unmatched) title += " (sweep moved to the feed point)";
    body += text(30, 32, title, "font-size=\"18\" font-weight=\"bold\" fill=\"" + std::string(text_colour) + "\"");
    std::string subtitle = r.input_name;
    if (r.through) {
        const FeedLine& l = *r.through;
        subtitle += std::string(r.unmatched ? " \xc2\xb7 through " : " \xc2\xb7 moved to the feed point through ") +
                    shortest(l.length.value) + " " + std::string(unit_name(l.length.unit)) +
                    ", VF " + shortest(l.velocity_factor) + ", Z0 " + shortest(l.z0_ohm) + " \xce\xa9, loss " +
                    shortest(l.loss_db) + " dB";
    }
    if (r.smoothing) subtitle += " \xc2\xb7 Ra, Xa at F fitted over " + std::to_string(r.smoothing->points) + " points";
    subtitle += " \xc2\xb7 line " + shortest(r.inputs.line_ohm) + " \xce\xa9 \xc2\xb7 ";
    subtitle += r.unmatched ? "Ra " + fixed(r.unmatched->ra_ohm, 1) + " \xce\xa9 at F: no hairpin can match it"
                            : std::string(model_name(r.hairpin.model)) + " model \xc2\xb7 " + trim_sentence(r.design.trim_ohm);
    // A subtitle wider than the picture takes more lines, and the charts
    // move down by as much.
    const std::vector<std::string> lines = subtitle_lines(subtitle, 1000.0 - 30.0 - 20.0);
    const double top = 16.0 * static_cast<double>(lines.size() - 1);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        body += text(30, 52 + 16.0 * static_cast<double>(k), lines[k],
                     "font-size=\"12\" fill=\"" + std::string(axis_colour) + "\"");
    }
    const double height = std::max(470.0 + top, swr_chart(body, r, drawn, top));
    smith_chart(body, r, drawn, top);

    const std::string h = fixed(height, 0);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\" height=\"" << h << "\" viewBox=\"0 0 1000 " << h
        << "\" font-family=\"DejaVu Sans, Verdana, Arial, sans-serif\""
        << (top > 0.0 ? " data-top=\"" + fixed(top, 0) + "\"" : std::string()) << ">\n"
        << "<rect width=\"1000\" height=\"" << h << "\" fill=\"#ffffff\"/>\n"
        << body << "</svg>\n";
}

}  // namespace hairpin::sweep
