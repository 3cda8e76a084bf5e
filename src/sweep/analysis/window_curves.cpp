#include "sweep/analysis/window_curves.h"

#include <algorithm>
#include <utility>

#include "sweep/analysis/sweep_design.h"

namespace hairpin::sweep {

WindowCurves::WindowCurves(std::vector<SweepPoint> sweep, double low_hz, double high_hz, double design_hz,
                           const CurveCalculator& at)
    : sweep_(std::move(sweep)), at_(at) {
    const auto first = std::lower_bound(sweep_.begin(), sweep_.end(), low_hz,
                                        [](const SweepPoint& p, double x) { return p.frequency_hz < x; });
    const auto last = std::upper_bound(first, sweep_.end(), high_hz,
                                       [](double x, const SweepPoint& p) { return x < p.frequency_hz; });
    first_ = static_cast<std::size_t>(first - sweep_.begin());
    const auto inside = static_cast<std::size_t>(last - first);
    // A point where the sweep has none, Za interpolated, at its place among
    // the curve points.
    const auto evaluate = [&](double frequency_hz, std::size_t place) {
        const std::optional<Impedance> z = interpolate_impedance(sweep_, frequency_hz);
        evaluated_[evaluated_count_++] = {place, SweepPoint{frequency_hz, z->r_ohm, z->x_ohm}};
    };
    // The low end, unless it is a point; then F before the first point at or
    // above it, unless it is that point or the low end; then the high end,
    // unless the last curve point is there.
    if (first == last || first->frequency_hz != low_hz) evaluate(low_hz, 0);
    const std::size_t before_inside = evaluated_count_;
    double last_hz = first == last ? low_hz : (last - 1)->frequency_hz;
    if (design_hz != low_hz) {
        const auto above = std::lower_bound(first, last, design_hz,
                                            [](const SweepPoint& p, double x) { return p.frequency_hz < x; });
        if (above != last) {
            if (design_hz < above->frequency_hz) {
                evaluate(design_hz, before_inside + static_cast<std::size_t>(above - first));
            }
        } else if (design_hz < high_hz) {
            evaluate(design_hz, before_inside + inside);
            last_hz = design_hz;
        }
    }
    size_ = evaluated_count_ + inside;
    if (last_hz != high_hz) {
        evaluate(high_hz, size_);
        ++size_;
    }
}

WindowCurves::Taken WindowCurves::taken(std::size_t i) const {
    std::size_t before = 0;  // evaluated points before i
    for (std::size_t k = 0; k < evaluated_count_; ++k) {
        if (evaluated_[k].at == i) return {evaluated_[k].point, false};
        if (evaluated_[k].at < i) ++before;
    }
    return {sweep_[first_ + i - before], true};
}

CurvePoint WindowCurves::operator[](std::size_t i) const {
    const Taken t = taken(i);
    CurvePoint c = at_(t.point);
    c.measured = t.measured;
    return c;
}

}  // namespace hairpin::sweep
