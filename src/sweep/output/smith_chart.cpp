// The Smith chart of the SVG picture (svg_chart.h): normalised to the line,
// its resistance and reactance circles, the limit's SWR circle, the bare
// and the matched traces, and F marked and labelled on both. The labels of
// the resistance circles and of the markers are placed clear of the traces,
// the markers and each other where there is such a place.
#include <algorithm>
#include <cmath>
#include <complex>
#include <optional>
#include <string>
#include <utility>

#include "sweep/output/svg_drawing.h"

namespace hairpin::sweep::svg {

namespace {

// The first of `places` (baselines with their anchors) whose box is clear
// of `hard` and of `soft`, else (with `fallback`) the first clear of
// `hard`, else none.
struct Place {
    Point at;
    int anchor;
};

std::optional<Place> first_clear(const std::vector<Place>& places, std::string_view label, double size, bool bold,
                                 const Obstacles& hard, const Obstacles& soft, const Box& canvas, bool fallback = true) {
    for (const bool with_soft : {true, false}) {
        if (!with_soft && !fallback) break;
        for (const Place& p : places) {
            const Box box = text_box(p.at.x, p.at.y, label, size, p.anchor, bold);
            if (box.left < canvas.left || box.top < canvas.top || box.right > canvas.right || box.bottom > canvas.bottom) {
                continue;
            }
            if (hard.clear_of(box, 1.0) && (!with_soft || soft.clear_of(box, 3.0))) return p;
        }
    }
    return std::nullopt;
}

const char* anchor_name(int anchor) { return anchor < 0 ? "start" : anchor == 0 ? "middle" : "end"; }

}  // namespace

void smith_chart(std::string& svg, const SweepResult& r, const std::vector<std::size_t>& drawn, double top) {
    const double cx = 810.0, cy = 238.0 + top, radius = 160.0;
    // Its labels stay right of the SWR chart (its plot ends at 590 px).
    const Box canvas{600.0, 0.0, 1000.0, 470.0 + top};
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
    // What the labels keep clear of: the rim's labels, the markers and the
    // other labels (hard), the traces (soft: where a place is).
    Obstacles hard, soft;
    svg += "<g font-size=\"10\" fill=\"" + std::string(axis_colour) + "\" text-anchor=\"middle\">\n";
    for (const double x : {0.2, 0.5, 1.0, 2.0, 5.0}) {
        // Where the reactance arc meets the rim: (x^2 - 1 + 2jx) / (x^2 + 1).
        const std::complex<double> rim((x * x - 1) / (x * x + 1), 2 * x / (x * x + 1));
        for (const double sign : {1.0, -1.0}) {
            const std::string label = (sign > 0 ? "+j" : "-j") + shortest(x);
            const Point at{cx + rim.real() * (radius + 13), cy - sign * rim.imag() * (radius + 13) + 4};
            svg += text(at.x, at.y, label);
            hard.boxes.push_back(text_box(at.x, at.y, label, 10, 0));
        }
    }
    svg += "</g>\n";

    const auto trace = [&](bool matched, const char* colour, std::string_view width) {
        std::string points;
        std::optional<Point> before;
        for (const std::size_t i : drawn) {
            const CurvePoint p = r.curves[i];
            const std::complex<double> g =
                matched ? p.gamma_hairpin : reflection({p.r_ohm, p.x_ohm}, r.inputs.line_ohm);
            if (!std::isfinite(g.real()) || !std::isfinite(g.imag())) continue;
            if (!points.empty()) points += ' ';
            points += n(px(g)) + "," + n(py(g));
            const Point here{px(g), py(g)};
            soft.add(before.value_or(here), here);
            before = here;
        }
        svg += "<polyline fill=\"none\" stroke=\"" + std::string(colour) + "\" stroke-width=\"" + std::string(width) +
               "\" stroke-linejoin=\"round\" stroke-linecap=\"round\" points=\"" + points + "\"/>\n";
    };
    trace(false, antenna_colour, "2");
    if (!r.unmatched) trace(true, hairpin_colour, "2.8");

    // F on both traces.
    const std::complex<double> za(r.inputs.at_f.r_ohm, r.inputs.at_f.x_ohm);
    const std::complex<double> bare = reflection(za, r.inputs.line_ohm);
    const std::complex<double> matched =
        reflection(HairpinReactance(r.hairpin).across(za, r.hairpin.design_hz), r.inputs.line_ohm);
    for (const auto& [g, colour] : {std::pair{bare, antenna_colour}, std::pair{matched, hairpin_colour}}) {
        if (r.unmatched && colour == hairpin_colour) continue;
        svg += "<circle cx=\"" + n(px(g)) + "\" cy=\"" + n(py(g)) + "\" r=\"5\" fill=\"#ffffff\" stroke=\"" +
               std::string(colour) + "\" stroke-width=\"2.5\"/>\n";
        hard.boxes.push_back({px(g) - 6.5, py(g) - 6.5, px(g) + 6.5, py(g) + 6.5});
    }
    // The resistance circles' labels on the horizontal axis: below it, else
    // above it, else a little to a side or farther off, clear of the traces
    // where such a place is; left out where every place covers a marker or
    // a label.
    svg += "<g font-size=\"10\" fill=\"" + std::string(axis_colour) + "\" text-anchor=\"middle\">\n";
    for (const double res : {0.2, 0.5, 1.0, 2.0, 5.0}) {
        const std::string label = shortest(res);
        const double x = cx + (res - 1) / (res + 1) * radius + 2;
        std::vector<Place> places;
        for (const double dy : {0.0, 10.0, 20.0}) {
            for (const double dx : {0.0, -8.0, 8.0}) {
                places.push_back({{x + dx, cy + 12 + dy}, 0});
                places.push_back({{x + dx, cy - 4 - dy}, 0});
            }
        }
        if (const std::optional<Place> p = first_clear(places, label, 10, false, hard, soft, canvas)) {
            svg += text(p->at.x, p->at.y, label);
            hard.boxes.push_back(text_box(p->at.x, p->at.y, label, 10, 0));
        }
    }
    svg += "</g>\n";
    // Each marker named after its trace, at the first place around it clear
    // of the traces, the markers, the labels and the picture's edges: to
    // its side towards the centre, above or below it, then farther off;
    // where the traces leave none, outside the chart's rim nearest to it
    // with a leader line; else beside it over the traces.
    const auto marker_label = [&](std::complex<double> g, const char* id, std::string_view label, const char* colour) {
        const double x = px(g), y = py(g);
        const bool leftwards = g.real() > 0.25;
        const int side = leftwards ? 1 : -1;  // the anchor towards the centre
        std::vector<Place> places;
        for (const double d : {0.0, 12.0, 24.0, 40.0, 60.0}) {
            for (const double dy : {-8.0, 14.0}) {
                places.push_back({{x - side * (8 + d), y + (dy < 0 ? dy - d : dy + d)}, side});
                places.push_back({{x + side * (8 + d), y + (dy < 0 ? dy - d : dy + d)}, -side});
            }
            places.push_back({{x - side * (10 + d), y + 4}, side});
            places.push_back({{x + side * (10 + d), y + 4}, -side});
            places.push_back({{x, y - 10 - d}, 0});
            places.push_back({{x, y + 20 + d}, 0});
        }
        std::optional<Place> p = first_clear(places, label, 12, true, hard, soft, canvas, false);
        if (!p) {
            const double own = std::atan2(cy - y, x - cx);
            std::vector<Place> rim;
            for (int k = 0; k <= 18; ++k) {
                for (const double sign : {1.0, -1.0}) {
                    const double angle = own + sign * k * 3.141592653589793 / 18;
                    const double c = std::cos(angle), s = std::sin(angle);
                    const Point at{cx + (radius + 8) * c, cy - (radius + 8) * s};
                    rim.push_back({{at.x, at.y + (std::abs(c) > 0.3 ? 4 : s > 0 ? -2 : 11)}, c > 0.3 ? -1 : c < -0.3 ? 1 : 0});
                    if (k == 0) break;
                }
            }
            p = first_clear(rim, label, 12, true, hard, soft, canvas, false);
            if (p) {
                const Box b = text_box(p->at.x, p->at.y, label, 12, p->anchor, true);
                const Point end{std::clamp(x, b.left, b.right), std::clamp(y, b.top, b.bottom)};
                svg += line(x, y, end.x, end.y, "stroke=\"" + std::string(colour) + "\" stroke-width=\"1\"");
                soft.add({x, y}, end);
            }
        }
        if (!p) p = first_clear(places, label, 12, true, hard, soft, canvas).value_or(places.front());
        svg += text(p->at.x, p->at.y, label,
                    "id=\"" + std::string(id) + "\" text-anchor=\"" + anchor_name(p->anchor) +
                        "\" font-size=\"12\" font-weight=\"bold\" fill=\"" + colour +
                        "\" stroke=\"#ffffff\" stroke-width=\"3\" stroke-linejoin=\"round\" paint-order=\"stroke\"");
        hard.boxes.push_back(text_box(p->at.x, p->at.y, label, 12, p->anchor, true));
    };
    if (!r.unmatched) marker_label(matched, "smith-f-hairpin", "F with hairpin", hairpin_colour);
    marker_label(bare, "smith-f-antenna", "F antenna", "#6b7785");
    svg += text(cx, cy + radius + 36, "Smith chart, normalised to " + shortest(r.inputs.line_ohm) +
                                          " \xce\xa9; dashed circle: SWR " + shortest(r.limit),
                "text-anchor=\"middle\" font-size=\"12\" fill=\"" + std::string(text_colour) + "\"");
}

}  // namespace hairpin::sweep::svg
