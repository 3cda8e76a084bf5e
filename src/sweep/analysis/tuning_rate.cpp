#include "sweep/analysis/tuning_rate.h"

#include <cmath>
#include <complex>
#include <cstddef>
#include <limits>

#include "sweep/numbers/portable_math.h"

namespace hairpin::sweep {
namespace {

constexpr double light_m_s = 299792458.0;
constexpr double two_pi = 6.283185307179586;

// |G|^2 with the hairpin across Za: the least of it is the least SWR.
double reflection_squared(const HairpinReactance& xh, double line_ohm, double frequency_hz,
                          std::complex<double> za) {
    return std::norm(reflection(xh.across(za, frequency_hz), line_ohm));
}

// The loop's reactance as the antenna shows it at F: the hairpin's own,
// or with the coupling the shunt that takes the element to Zin.
double shown_reactance(const HairpinAcross& hairpin, std::complex<double> za) {
    if (hairpin.model != HairpinModel::coupled) return hairpin_reactance(hairpin, hairpin.design_hz);
    return effective_loop_reactance(HairpinReactance(hairpin).across(za, hairpin.design_hz), za);
}

struct Found {
    double frequency_hz;
    double value;
};

// The least |G|^2 between two neighbouring curve points, Za linear between
// them: golden section on the fraction t of the way from `low` to `high`.
// `g2` is |G|^2 at a frequency and Za.
template <class Reflection>
Found least_between(const Reflection& g2, const SweepPoint& low, const SweepPoint& high) {
    const auto at = [&](double t) {
        const double f = low.frequency_hz + t * (high.frequency_hz - low.frequency_hz);
        const std::complex<double> za(low.r_ohm + t * (high.r_ohm - low.r_ohm),
                                      low.x_ohm + t * (high.x_ohm - low.x_ohm));
        return Found{f, g2(f, za)};
    };
    constexpr double ratio = 0.6180339887498949;  // (sqrt 5 - 1) / 2
    double a = 0.0, b = 1.0;
    double c = b - ratio * (b - a), d = a + ratio * (b - a);
    Found fc = at(c), fd = at(d);
    for (int i = 0; i < 80; ++i) {
        if (fc.value <= fd.value) {
            b = d;
            d = c;
            fd = fc;
            c = b - ratio * (b - a);
            fc = at(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + ratio * (b - a);
            fd = at(d);
        }
    }
    // A bracket closer to an end than a billionth of the interval: the
    // least is that end itself (the search only approaches it, and there
    // rounding may give a value a little below the end's).
    constexpr double at_an_end = 1e-9;
    if (b < at_an_end) return at(0.0);
    if (a > 1.0 - at_an_end) return at(1.0);
    Found best = fc.value <= fd.value ? fc : fd;
    // The ends themselves, which the search only approaches.
    for (const double t : {0.0, 1.0}) {
        const Found end = at(t);
        if (end.value < best.value) best = end;
    }
    return best;
}

// The least SWR of the curve whose |G|^2 is `g2`: the curve point with the
// least, then the intervals on either side of it.
template <class Reflection>
BestMatch least_swr(const WindowCurves& curves, const Reflection& g2) {
    const std::size_t n = curves.size();
    if (n == 0) return {};
    // The curve point with the least |G|^2 (the first of equals).
    std::size_t k = 0;
    double least = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const SweepPoint p = curves.point(i);
        const double g = g2(p.frequency_hz, {p.r_ohm, p.x_ohm});
        if (i == 0 || g < least) {
            k = i;
            least = g;
        }
    }
    const SweepPoint at_k = curves.point(k);
    Found best{at_k.frequency_hz, least};
    if (k > 0) {
        const Found below = least_between(g2, curves.point(k - 1), at_k);
        if (below.value < best.value) best = below;
    }
    if (k + 1 < n) {
        const Found above = least_between(g2, at_k, curves.point(k + 1));
        if (above.value < best.value) best = above;
    }
    BestMatch match;
    match.frequency_hz = best.frequency_hz;
    const double m = std::sqrt(best.value);
    match.swr = m < 1.0 ? (1.0 + m) / (1.0 - m) : std::numeric_limits<double>::infinity();
    match.at_window_end =
        best.frequency_hz == curves.point(0).frequency_hz || best.frequency_hz == curves.point(n - 1).frequency_hz;
    return match;
}

}  // namespace

std::optional<HairpinAcross> shortened_hairpin(const HairpinAcross& hairpin, const SweepDesign& design,
                                               double slide_m) {
    if (!design.has_loop || !design.physical_leg_m) return std::nullopt;
    const PhysicalLoop& loop = design.physical;
    const double leg = *design.physical_leg_m;
    const double shorter = leg - slide_m;
    if (!(shorter > loop.wire_m)) return std::nullopt;
    const double f = hairpin.design_hz;
    HairpinAcross moved = hairpin;
    switch (hairpin.model) {
    case HairpinModel::loop:
    case HairpinModel::coupled: {
        const LoopLine line = loop_line(loop, shorter);
        moved.loop_z0_ohm = line.z0_ohm;
        moved.loop_angle_rad = loop_electrical_length(loop, line, f);
        // The shared arm moves with the bar as the geometry says.
        const double moved_h =
            shared_inductance_h(hairpin.geometry, shorter) - shared_inductance_h(hairpin.geometry, leg);
        moved.shared_ohm = hairpin.shared_ohm + std::complex<double>(0.0, two_pi * f * moved_h);
        break;
    }
    case HairpinModel::stub: {
        const double angle = portable_atan(hairpin.xhp_ohm / hairpin.z0hp_ohm) -
                             two_pi * f * slide_m / (loop.velocity_factor * light_m_s);
        moved.xhp_ohm = hairpin.z0hp_ohm * portable_tan(angle);
        break;
    }
    case HairpinModel::inductor: {
        const double lost = loop_inductance_h(leg, loop.wire_m, loop.spacing_m) -
                            loop_inductance_h(shorter, loop.wire_m, loop.spacing_m);
        moved.xhp_ohm = hairpin.xhp_ohm - two_pi * f * lost;
        break;
    }
    }
    return moved;
}

BestMatch best_match(const WindowCurves& curves, const HairpinAcross& hairpin, double line_ohm,
                     std::complex<double> trim) {
    const HairpinReactance xh(hairpin);
    return least_swr(curves, [&](double f, std::complex<double> za) {
        return reflection_squared(xh, line_ohm, f, za + trim);
    });
}

BestMatch antenna_best_match(const WindowCurves& curves, double line_ohm) {
    return least_swr(curves, [&](double, std::complex<double> za) { return std::norm(reflection(za, line_ohm)); });
}

std::optional<TuningRate> tuning_rate(const WindowCurves& curves, const HairpinAcross& hairpin,
                                      const SweepDesign& design, double line_ohm, std::complex<double> trim,
                                      double slide_m) {
    if (curves.empty()) return std::nullopt;
    const std::optional<HairpinAcross> moved = shortened_hairpin(hairpin, design, slide_m);
    if (!moved) return std::nullopt;
    const std::optional<Impedance> at_f = interpolate_impedance(curves.sweep(), hairpin.design_hz);
    if (!at_f) return std::nullopt;
    const std::complex<double> za(at_f->r_ohm + trim.real(), at_f->x_ohm + trim.imag());
    TuningRate rate;
    rate.bar_slide_m = slide_m;
    rate.on_antenna = hairpin.model == HairpinModel::coupled;
    rate.reactance_ohm = shown_reactance(hairpin, za);
    rate.reactance_change_ohm = shown_reactance(*moved, za) - rate.reactance_ohm;
    const BestMatch before = best_match(curves, hairpin, line_ohm, trim);
    const BestMatch after = best_match(curves, *moved, line_ohm, trim);
    rate.best_match_hz = before.frequency_hz;
    rate.moved_best_match_hz = after.frequency_hz;
    rate.best_at_window_end = before.at_window_end;
    rate.moved_best_at_window_end = after.at_window_end;
    rate.shift_known = !before.at_window_end && !after.at_window_end;
    rate.best_swr = before.swr;
    rate.moved_best_swr = after.swr;
    return rate;
}

}  // namespace hairpin::sweep
