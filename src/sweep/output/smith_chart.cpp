// The Smith chart of the SVG picture (svg_chart.h): normalised to the line,
// its resistance and reactance circles, the limit's SWR circle, the bare
// and the matched traces, and F marked and labelled on both.
#include <cmath>
#include <complex>
#include <string>
#include <utility>

#include "sweep/output/svg_drawing.h"

namespace hairpin::sweep::svg {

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
            const CurvePoint p = r.curves[i];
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
    const std::complex<double> bare = reflection(za, r.inputs.line_ohm);
    const std::complex<double> matched =
        reflection(HairpinReactance(r.hairpin).across(za, r.hairpin.design_hz), r.inputs.line_ohm);
    for (const auto& [g, colour] : {std::pair{bare, antenna_colour}, std::pair{matched, hairpin_colour}}) {
        svg += "<circle cx=\"" + n(px(g)) + "\" cy=\"" + n(py(g)) + "\" r=\"5\" fill=\"#ffffff\" stroke=\"" +
               std::string(colour) + "\" stroke-width=\"2.5\"/>\n";
    }
    // Each marker named after its trace, the labels on the far sides of the
    // two markers so that neither covers the other, and towards the centre
    // so that neither leaves the picture.
    const bool bare_below = bare.imag() < matched.imag();
    const auto marker_label = [&](std::complex<double> g, bool below, const char* id, std::string_view label,
                                  const char* colour) {
        const bool leftwards = g.real() > 0.25;
        svg += text(px(g) + (leftwards ? -8 : 8), py(g) + (below ? 14 : -8), label,
                    "id=\"" + std::string(id) + "\" text-anchor=\"" + (leftwards ? "end" : "start") +
                        "\" font-size=\"12\" font-weight=\"bold\" fill=\"" + colour +
                        "\" stroke=\"#ffffff\" stroke-width=\"3\" stroke-linejoin=\"round\" paint-order=\"stroke\"");
    };
    marker_label(bare, bare_below, "smith-f-antenna", "F antenna", "#6b7785");
    marker_label(matched, !bare_below, "smith-f-hairpin", "F with hairpin", hairpin_colour);
    svg += text(cx, cy + radius + 36, "Smith chart, normalised to " + shortest(r.inputs.line_ohm) +
                                          " \xce\xa9; dashed circle: SWR " + shortest(r.limit),
                "text-anchor=\"middle\" font-size=\"12\" fill=\"" + std::string(text_colour) + "\"");
}

}  // namespace hairpin::sweep::svg
