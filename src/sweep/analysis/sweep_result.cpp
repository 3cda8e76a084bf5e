#include "sweep/analysis/sweep_result.h"

#include <algorithm>

namespace hairpin::sweep {

std::string_view format_name(SweepFormat format) {
    switch (format) {
        case SweepFormat::touchstone_1: return "Touchstone 1.x";
        case SweepFormat::touchstone_2: return "Touchstone 2.0";
        case SweepFormat::csv: return "CSV";
    }
    return "";
}

void compute_result(const std::vector<SweepPoint>& points, SweepResult& result) {
    const CurveCalculator at(result.hairpin, result.inputs.line_ohm, result.design.trim_ohm);
    const double low = result.window.low_hz, high = result.window.high_hz, f = result.hairpin.design_hz;
    const auto first = std::lower_bound(points.begin(), points.end(), low,
                                        [](const SweepPoint& p, double x) { return p.frequency_hz < x; });
    const auto last = std::upper_bound(first, points.end(), high,
                                       [](double x, const SweepPoint& p) { return x < p.frequency_hz; });
    result.curves.clear();
    result.curves.reserve(static_cast<std::size_t>(last - first) + 3);
    // A point where the sweep has none, Za interpolated.
    const auto evaluate = [&](double frequency_hz) {
        const std::optional<Impedance> z = interpolate_impedance(points, frequency_hz);
        CurvePoint c = at(SweepPoint{frequency_hz, z->r_ohm, z->x_ohm});
        c.measured = false;
        result.curves.push_back(c);
    };
    if (first == last || first->frequency_hz != low) evaluate(low);
    bool f_done = f == low;
    for (auto p = first; p != last; ++p) {
        if (!f_done && f <= p->frequency_hz) {
            if (f < p->frequency_hz) evaluate(f);
            f_done = true;
        }
        result.curves.push_back(at(*p));
    }
    if (!f_done && f < high) evaluate(f);
    if (result.curves.back().frequency_hz != high) evaluate(high);
    std::vector<double> frequencies(result.curves.size());
    std::vector<double> swrs(result.curves.size());
    for (std::size_t i = 0; i < result.curves.size(); ++i) frequencies[i] = result.curves[i].frequency_hz;
    const double design_hz = result.hairpin.design_hz;
    const auto summary = [&](double CurvePoint::*member) {
        for (std::size_t i = 0; i < result.curves.size(); ++i) swrs[i] = result.curves[i].*member;
        return summarise(frequencies, swrs, design_hz, result.limit);
    };
    result.antenna = summary(&CurvePoint::swr_antenna);
    result.matched = summary(&CurvePoint::swr_hairpin);
    result.trimmed = summary(&CurvePoint::swr_trimmed);
}

}  // namespace hairpin::sweep
