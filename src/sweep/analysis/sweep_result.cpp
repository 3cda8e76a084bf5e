#include "sweep/analysis/sweep_result.h"

#include <utility>

namespace hairpin::sweep {

std::string_view format_name(SweepFormat format) {
    switch (format) {
        case SweepFormat::touchstone_1: return "Touchstone 1.x";
        case SweepFormat::touchstone_2: return "Touchstone 2.0";
        case SweepFormat::csv: return "CSV";
    }
    return "";
}

void compute_result(std::vector<SweepPoint> points, SweepResult& result) {
    const CurveCalculator at(result.hairpin, result.inputs.line_ohm, result.design.trim_ohm);
    result.curves = WindowCurves(std::move(points), result.window.low_hz, result.window.high_hz,
                                 result.hairpin.design_hz, at);
    // The summaries on arrays of their own, held only while they are worked
    // out: the frequencies and the three curves' SWRs, the points' curves
    // worked out once.
    const WindowCurves& curves = result.curves;
    const std::size_t n = curves.size();
    std::vector<double> frequencies(n), antenna(n), matched(n), trimmed(n);
    for (std::size_t i = 0; i < n; ++i) {
        const CurvePoint c = curves[i];
        frequencies[i] = c.frequency_hz;
        antenna[i] = c.swr_antenna;
        matched[i] = c.swr_hairpin;
        trimmed[i] = c.swr_trimmed;
    }
    const double design_hz = result.hairpin.design_hz;
    result.antenna = summarise(frequencies, antenna, design_hz, result.limit);
    result.matched = summarise(frequencies, matched, design_hz, result.limit);
    result.trimmed = summarise(frequencies, trimmed, design_hz, result.limit);
}

}  // namespace hairpin::sweep
