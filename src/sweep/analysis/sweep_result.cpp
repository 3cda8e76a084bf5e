#include "sweep/analysis/sweep_result.h"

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
    result.curves = compute_curves(points, result.hairpin, result.inputs.line_ohm, result.design.trim_ohm);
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
