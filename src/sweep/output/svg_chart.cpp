#include "sweep/output/svg_chart.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>

#include "sweep/numbers/number_text.h"
#include "sweep/output/report_text.h"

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

namespace {

// Colours and strokes of the three curves, shared by both charts.
constexpr const char* antenna_colour = "#8c96a3";
constexpr const char* hairpin_colour = "#1565c0";
constexpr const char* trimmed_colour = "#e07b00";
constexpr const char* limit_colour = "#c62828";
constexpr const char* good_colour = "#2e7d32";
constexpr const char* grid_colour = "#e3e7ec";
constexpr const char* axis_colour = "#5f6b7a";
constexpr const char* text_colour = "#263238";

std::string n(double value) { return fixed(value, 2); }

std::string escape(std::string_view text) {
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

std::string text(double x, double y, std::string_view content, std::string_view attributes = "") {
    std::string s = "<text x=\"" + n(x) + "\" y=\"" + n(y) + "\"";
    if (!attributes.empty()) s += " " + std::string(attributes);
    return s + ">" + escape(content) + "</text>\n";
}

std::string line(double x1, double y1, double x2, double y2, std::string_view attributes) {
    return "<line x1=\"" + n(x1) + "\" y1=\"" + n(y1) + "\" x2=\"" + n(x2) + "\" y2=\"" + n(y2) + "\" " +
           std::string(attributes) + "/>\n";
}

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
    double x(double mhz) const { return left + (mhz - f_low) / (f_high - f_low) * width; }
    double y(double swr) const {
        // Above the axis (or infinite): just beyond the top, clipped away.
        const double shown = std::min(swr, swr_top + 0.1 * (swr_top - 1.0));
        return top + height - (shown - 1.0) / (swr_top - 1.0) * height;
    }
};

double swr_axis_top(const SweepResult& r) {
    double highest = 1.0;
    for (const CurvePoint& p : r.curves) {
        for (const double s : {p.swr_hairpin, p.swr_trimmed}) {
            if (std::isfinite(s)) highest = std::max(highest, s);
        }
    }
    const double wanted = std::clamp(highest, r.limit + 0.5, std::max(5.0, r.limit + 1.0));
    for (const double top : {2.0, 2.5, 3.0, 4.0, 5.0}) {
        if (wanted <= top) return top;
    }
    return std::ceil(wanted);
}

void swr_chart(std::string& svg, const SweepResult& r, const std::vector<std::size_t>& drawn) {
    const double f_low = r.curves.front().frequency_hz / 1e6;
    const double f_high = r.curves.back().frequency_hz / 1e6;
    const Plot plot{70.0, 78.0, 520.0, 320.0, f_low, f_high > f_low ? f_high : f_low + 1e-3, swr_axis_top(r)};
    const double bottom = plot.top + plot.height;
    const double right = plot.left + plot.width;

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

    // The bounds: 1.5 and the limit.
    const auto bound = [&](double swr, const char* colour) {
        if (swr > plot.swr_top) return;
        svg += line(plot.left, plot.y(swr), right, plot.y(swr),
                    "stroke=\"" + std::string(colour) + "\" stroke-width=\"1.2\" stroke-dasharray=\"6 4\"");
        svg += text(right - 6, plot.y(swr) - 5, "SWR " + shortest(swr),
                    "text-anchor=\"end\" font-size=\"11\" fill=\"" + std::string(colour) + "\"");
    };
    bound(1.5, good_colour);
    if (r.limit != 1.5) bound(r.limit, limit_colour);

    // F.
    const double fx = plot.x(r.hairpin.design_hz / 1e6);
    svg += line(fx, plot.top, fx, bottom, "stroke=\"#37474f\" stroke-width=\"1.2\" stroke-dasharray=\"2 3\"");
    svg += text(fx, plot.top - 6, "F = " + mhz_text(r.hairpin.design_hz) + " MHz",
                "text-anchor=\"middle\" font-size=\"12\" font-weight=\"bold\" fill=\"#37474f\"");

    // The curves.
    const auto curve = [&](double CurvePoint::*member, const char* colour, std::string_view style) {
        std::string points;
        for (const std::size_t i : drawn) {
            const CurvePoint& p = r.curves[i];
            if (!points.empty()) points += ' ';
            points += n(plot.x(p.frequency_hz / 1e6)) + "," + n(plot.y(p.*member));
        }
        svg += "<polyline clip-path=\"url(#swr-area)\" fill=\"none\" stroke=\"" + std::string(colour) +
               "\" stroke-linejoin=\"round\" stroke-linecap=\"round\" " + std::string(style) + " points=\"" + points +
               "\"/>\n";
    };
    curve(&CurvePoint::swr_antenna, antenna_colour, "stroke-width=\"2\"");
    curve(&CurvePoint::swr_trimmed, trimmed_colour, "stroke-width=\"2.2\" stroke-dasharray=\"7 4\"");
    curve(&CurvePoint::swr_hairpin, hairpin_colour, "stroke-width=\"2.8\"");

    // The legend, in the plot's upper left corner.
    const double lx = plot.left + 12;
    const double ly = plot.top + 12;
    svg += "<rect x=\"" + n(lx) + "\" y=\"" + n(ly) + "\" width=\"236\" height=\"84\" rx=\"4\" fill=\"#ffffff\" "
           "fill-opacity=\"0.92\" stroke=\"" + std::string(grid_colour) + "\"/>\n";
    const auto entry = [&](int row, const char* colour, std::string_view style, std::string_view label) {
        const double y = ly + 18 + row * 20;
        svg += line(lx + 10, y - 4, lx + 38, y - 4, "stroke=\"" + std::string(colour) + "\" " + std::string(style));
        svg += text(lx + 46, y, label, "font-size=\"12\" fill=\"" + std::string(text_colour) + "\"");
    };
    // Each curve's band within the limit, as its width.
    const auto label = [&](std::string_view name, const CurveSummary& s) {
        std::string text(name);
        if (s.at_limit.found) {
            text += " \xc2\xb7 " + fixed(s.at_limit.width_hz() / 1e3, 0) + " kHz";
            if (s.at_limit.open_low || s.at_limit.open_high) text += "+";
        }
        return text;
    };
    entry(0, antenna_colour, "stroke-width=\"2\"", label("antenna alone", r.antenna));
    entry(1, hairpin_colour, "stroke-width=\"2.8\"", label("with the hairpin", r.matched));
    entry(2, trimmed_colour, "stroke-width=\"2.2\" stroke-dasharray=\"7 4\"", label("trimmed at F (estimate)", r.trimmed));
    svg += text(lx + 46, ly + 76, "kHz: the band where SWR \xe2\x89\xa4 " + shortest(r.limit),
                "font-size=\"10\" fill=\"" + std::string(axis_colour) + "\"");
}

void smith_chart(std::string& svg, const SweepResult& r, const std::vector<std::size_t>& drawn) {
    const double cx = 810.0, cy = 238.0, radius = 160.0;
    const auto px = [&](std::complex<double> g) { return cx + g.real() * radius; };
    const auto py = [&](std::complex<double> g) { return cy - g.imag() * radius; };

    svg += "<clipPath id=\"smith-area\"><circle cx=\"" + n(cx) + "\" cy=\"" + n(cy) + "\" r=\"" + n(radius) +
           "\"/></clipPath>\n";
    svg += "<circle cx=\"" + n(cx) + "\" cy=\"" + n(cy) + "\" r=\"" + n(radius) + "\" fill=\"#fbfcfd\"/>\n";
    svg += "<g fill=\"none\" stroke=\"" + std::string(grid_colour) + "\" stroke-width=\"1\" clip-path=\"url(#smith-area)\">\n";
    for (const double res : {0.2, 0.5, 1.0, 2.0, 5.0}) {
        svg += "<circle cx=\"" + n(cx + res / (1 + res) * radius) + "\" cy=\"" + n(cy) + "\" r=\"" +
               n(radius / (1 + res)) + "\"/>\n";
    }
    for (const double x : {0.2, 0.5, 1.0, 2.0, 5.0}) {
        for (const double sign : {1.0, -1.0}) {
            svg += "<circle cx=\"" + n(cx + radius) + "\" cy=\"" + n(cy - sign * radius / x) + "\" r=\"" +
                   n(radius / x) + "\"/>\n";
        }
    }
    svg += "</g>\n";
    svg += line(cx - radius, cy, cx + radius, cy, "stroke=\"" + std::string(grid_colour) + "\"");
    svg += "<circle cx=\"" + n(cx) + "\" cy=\"" + n(cy) + "\" r=\"" + n(radius) + "\" fill=\"none\" stroke=\"" +
           axis_colour + "\"/>\n";
    // The SWR circle of the limit, centred on the match.
    const double limit_radius = (r.limit - 1) / (r.limit + 1) * radius;
    svg += "<circle cx=\"" + n(cx) + "\" cy=\"" + n(cy) + "\" r=\"" + n(limit_radius) + "\" fill=\"" +
           std::string(limit_colour) + "\" fill-opacity=\"0.05\" stroke=\"" + limit_colour +
           "\" stroke-width=\"1\" stroke-dasharray=\"5 4\"/>\n";
    svg += "<g font-size=\"10\" fill=\"" + std::string(axis_colour) + "\" text-anchor=\"middle\">\n";
    for (const double res : {0.2, 0.5, 1.0, 2.0, 5.0}) {
        const double x = cx + (res - 1) / (res + 1) * radius;
        svg += text(x + 2, cy + 12, shortest(res));
    }
    for (const double x : {0.2, 0.5, 1.0, 2.0, 5.0}) {
        // Where the reactance arc meets the rim: (x^2 - 1 + 2jx) / (x^2 + 1).
        const std::complex<double> rim((x * x - 1) / (x * x + 1), 2 * x / (x * x + 1));
        svg += text(cx + rim.real() * (radius + 13), cy - rim.imag() * (radius + 13) + 4, "+j" + shortest(x));
        svg += text(cx + rim.real() * (radius + 13), cy + rim.imag() * (radius + 13) + 4, "-j" + shortest(x));
    }
    svg += "</g>\n";

    const auto trace = [&](bool matched, const char* colour, std::string_view width) {
        std::string points;
        for (const std::size_t i : drawn) {
            const CurvePoint& p = r.curves[i];
            const std::complex<double> g =
                matched ? p.gamma_hairpin : reflection({p.r_ohm, p.x_ohm}, r.inputs.line_ohm);
            if (!std::isfinite(g.real()) || !std::isfinite(g.imag())) continue;
            if (!points.empty()) points += ' ';
            points += n(px(g)) + "," + n(py(g));
        }
        svg += "<polyline fill=\"none\" stroke=\"" + std::string(colour) + "\" stroke-width=\"" + std::string(width) +
               "\" stroke-linejoin=\"round\" stroke-linecap=\"round\" points=\"" + points + "\"/>\n";
    };
    trace(false, antenna_colour, "2");
    trace(true, hairpin_colour, "2.8");

    // F on both traces.
    const std::complex<double> za(r.inputs.at_f.r_ohm, r.inputs.at_f.x_ohm);
    const double xh = hairpin_reactance(r.hairpin, r.hairpin.design_hz);
    const std::complex<double> bare = reflection(za, r.inputs.line_ohm);
    const std::complex<double> matched = reflection(with_hairpin(za, xh), r.inputs.line_ohm);
    for (const auto& [g, colour] : {std::pair{bare, antenna_colour}, std::pair{matched, hairpin_colour}}) {
        svg += "<circle cx=\"" + n(px(g)) + "\" cy=\"" + n(py(g)) + "\" r=\"5\" fill=\"#ffffff\" stroke=\"" +
               std::string(colour) + "\" stroke-width=\"2.5\"/>\n";
    }
    // The labels on the far sides of the two markers, so that neither covers the other.
    const bool bare_below = bare.imag() < matched.imag();
    svg += text(px(bare) + 8, py(bare) + (bare_below ? 14 : -8), "F",
                "font-size=\"12\" font-weight=\"bold\" fill=\"#6b7785\"");
    svg += text(px(matched) + 8, py(matched) + (bare_below ? -8 : 14), "F",
                "font-size=\"12\" font-weight=\"bold\" fill=\"" + std::string(hairpin_colour) + "\"");
    svg += text(cx, cy + radius + 36, "Smith chart, normalised to " + shortest(r.inputs.line_ohm) +
                                          " \xce\xa9; dashed circle: SWR " + shortest(r.limit),
                "text-anchor=\"middle\" font-size=\"12\" fill=\"" + std::string(text_colour) + "\"");
}

}  // namespace

void write_svg(std::ostream& out, const SweepResult& r) {
    const std::vector<std::size_t> drawn = drawn_points(r.curves.size());
    std::string svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\" height=\"470\" viewBox=\"0 0 1000 470\" "
           "font-family=\"DejaVu Sans, Verdana, Arial, sans-serif\">\n";
    svg += "<rect width=\"1000\" height=\"470\" fill=\"#ffffff\"/>\n";
    std::string title = "Hairpin match at " + mhz_text(r.hairpin.design_hz) + " MHz";
    if (r.design.has_loop) {
        const Hairpin& h = *r.inputs.hairpin;
        title += ": loop " + fixed(from_metres(r.design.loop_length_m, h.wire.unit), h.wire.unit == LengthUnit::mm ? 0 : 2) +
                 " " + std::string(unit_name(h.wire.unit));
    } else {
        title += ": " + fixed(r.design.match.L, 3) + " \xc2\xb5H";
    }
    if (r.through) title += " (sweep moved to the feed point)";
    svg += text(30, 32, title, "font-size=\"18\" font-weight=\"bold\" fill=\"" + std::string(text_colour) + "\"");
    std::string subtitle = r.input_name;
    if (r.through) {
        const FeedLine& l = *r.through;
        subtitle += " \xc2\xb7 through " + shortest(l.length.value) + " " + std::string(unit_name(l.length.unit)) +
                    ", VF " + shortest(l.velocity_factor) + ", Z0 " + shortest(l.z0_ohm) + " \xce\xa9, loss " +
                    shortest(l.loss_db) + " dB";
    }
    subtitle += " \xc2\xb7 line " + shortest(r.inputs.line_ohm) + " \xce\xa9 \xc2\xb7 " +
                std::string(model_name(r.hairpin.model)) + " model \xc2\xb7 " + trim_sentence(r.design.trim_ohm);
    svg += text(30, 52, subtitle, "font-size=\"12\" fill=\"" + std::string(axis_colour) + "\"");
    swr_chart(svg, r, drawn);
    smith_chart(svg, r, drawn);
    svg += "</svg>\n";
    out << svg;
}

}  // namespace hairpin::sweep
