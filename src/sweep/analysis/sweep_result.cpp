#include "sweep/analysis/sweep_result.h"

#include <complex>
#include <memory>
#include <utility>

namespace hairpin::sweep {

void compute_result(std::vector<SweepPoint> points, SweepResult& result) {
    const std::complex<double> trim(result.design.trim_r_ohm, result.design.trim_ohm);
    const CurveCalculator at(result.hairpin, result.inputs.line_ohm, trim.imag(), trim.real());
    result.curves = WindowCurves(std::move(points), result.window.low_hz, result.window.high_hz,
                                 result.hairpin.design_hz, at);
    // The summaries on two arrays of their own, held only while they are
    // worked out (a new double[] is not filled with zeros first): the curve
    // points' frequencies, and one curve's SWRs at a time, each worked out
    // alone (the antenna's needs no hairpin).
    const WindowCurves& curves = result.curves;
    const std::size_t n = curves.size();
    const std::unique_ptr<double[]> frequencies(new double[n]);
    const std::unique_ptr<double[]> swrs(new double[n]);
    for (std::size_t i = 0; i < n; ++i) frequencies[i] = curves.point(i).frequency_hz;
    const double design_hz = result.hairpin.design_hz;
    const auto summary = [&](double (CurveCalculator::*swr_of)(const SweepPoint&) const) {
        for (std::size_t i = 0; i < n; ++i) swrs[i] = (at.*swr_of)(curves.point(i));
        return summarise({frequencies.get(), n}, {swrs.get(), n}, design_hz, result.limit);
    };
    // The bands go around the lowest point; the lowest SWR each summary
    // gives is the curve's minimum between the points, by the one search
    // the tuning rate uses too (tuning_rate.h).
    const auto lowest = [](CurveSummary& s, const BestMatch& found) {
        s.lowest_swr = found.swr;
        s.lowest_at_hz = found.frequency_hz;
        s.lowest_at_window_end = found.at_window_end;
    };
    const double line_ohm = result.inputs.line_ohm;
    result.antenna = summary(&CurveCalculator::swr_antenna);
    lowest(result.antenna, antenna_best_match(curves, line_ohm));
    result.matched = summary(&CurveCalculator::swr_hairpin);
    lowest(result.matched, best_match(curves, result.hairpin, line_ohm));
    result.trimmed = summary(&CurveCalculator::swr_trimmed);
    lowest(result.trimmed, best_match(curves, result.hairpin, line_ohm, trim));
    // With the coupling, the tuning on the antenna as it will be: trimmed.
    const bool coupled = result.hairpin.model == HairpinModel::coupled;
    result.tuning = tuning_rate(curves, result.hairpin, result.design, result.inputs.line_ohm,
                                coupled ? trim : std::complex<double>{});
}

}  // namespace hairpin::sweep
