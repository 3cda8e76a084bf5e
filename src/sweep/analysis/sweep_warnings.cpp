#include "sweep/analysis/sweep_warnings.h"

#include <algorithm>
#include <cmath>

#include "sweep/numbers/number_text.h"

namespace hairpin::sweep {

std::optional<std::string> uncalibrated_points_warning(const std::vector<SweepPoint>& points, SweepFormat format,
                                                       bool moved) {
    std::size_t count = 0;
    double low = 0.0, high = 0.0;
    for (const SweepPoint& p : points) {
        if (!(p.r_ohm <= 0.0)) continue;
        if (count == 0) low = p.frequency_hz;
        high = p.frequency_hz;
        ++count;
    }
    if (count == 0) return std::nullopt;
    std::string where = count == 1 ? "1 point at " + mhz_text(low) + " MHz has"
                                    : std::to_string(count) + " points from " + mhz_text(low) + " to " +
                                          mhz_text(high) + " MHz have";
    if (moved) {
        // The line given may be what puts them there: too long or too lossy
        // a line takes more off than the real one did.
        return where + " |S| >= 1 (R <= 0 ohms) once moved to the feed point through the --through line, which "
                       "no antenna gives: is the analyzer calibrated, and is the line as long and as lossy as "
                       "given (--through, --through-vf, --through-loss)?";
    }
    if (format == SweepFormat::nec_output) {
        // A source that takes power from the others of a model, as a
        // parasitic fed element of an array does.
        return where + " |S| >= 1 (R <= 0 ohms), which no antenna gives alone: is this source (--source) the "
                       "driven element's?";
    }
    return where + " |S| >= 1 (R <= 0 ohms), which no antenna gives: is the analyzer calibrated?";
}

namespace {

// Zero crossings of the reactance along the curves: changes of sign between
// points, a zero itself taking no side.
std::size_t reactance_crossings(const WindowCurves& curves) {
    std::size_t crossings = 0;
    int side = 0;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const double x = curves.point(i).x_ohm;
        const int sign = x > 0.0 ? 1 : x < 0.0 ? -1 : 0;
        if (sign == 0) continue;
        if (side != 0 && sign != side) ++crossings;
        side = sign;
    }
    return crossings;
}

std::string signed_fixed(double value, int decimals) {
    const std::string text = fixed(value, decimals);
    return text.front() == '-' ? text : "+" + text;
}

// The change of Xa at F between two sweeps, against the direction of the
// change, the sweeps' resolution and frequency scaling's rate.
void two_sweep_warnings(const ElementTrim& t, const std::string& at_f, std::vector<std::string>& warnings) {
    const double first_x = t.second.x_ohm - t.measured_rates.x_ohm_per_m * t.changed_by_m;
    const double change_x = t.second.x_ohm - first_x;
    const LengthUnit unit = change_unit(t);
    const std::string unit_text(unit_name(unit));
    const double per_unit = to_metres({1.0, unit});
    const std::string change = fixed(from_metres(std::abs(t.changed_by_m), unit), unit == LengthUnit::in ? 3 : 1) +
                               " " + unit_text +
                               (t.changed_by_m < 0.0 ? " shorter" : " longer");
    const std::string moved = "between the sweeps Xa at " + at_f + " went from " + fixed(first_x, 3) + " to " +
                              fixed(t.second.x_ohm, 3) + " ohms with the element " + change;
    const bool wrong_way = change_x * t.changed_by_m < 0.0;
    if (wrong_way) {
        warnings.push_back(moved + ": a longer element has more reactance, not less; are the sweeps swapped, or is "
                                   "the sign of --changed-by wrong?");
    }
    if (!(std::abs(change_x) > change_to_scatter * t.x_scatter_ohm)) {
        warnings.push_back(moved + ", within 10 times the sweeps' scatter of " + fixed(t.x_scatter_ohm, 3) +
                           " ohms about a straight line near F: the rate is uncertain; change the element more "
                           "between the sweeps");
    }
    const double ratio = t.measured_rates.x_ohm_per_m / t.scaling.x_ohm_per_m;
    if (!wrong_way && change_x != 0.0 && std::isfinite(ratio) &&
        (ratio < lowest_rate_share || ratio > highest_rate_share)) {
        warnings.push_back("Xa changes by " + signed_fixed(t.measured_rates.x_ohm_per_m * per_unit, 3) +
                           " ohms per " + unit_text + " between the sweeps, against " +
                           signed_fixed(t.scaling.x_ohm_per_m * per_unit, 3) +
                           " by frequency scaling of the first: more than 3 times apart; is --changed-by right?");
    }
}

}  // namespace

std::vector<std::string> design_warnings(const SweepResult& r) {
    const std::vector<SweepPoint>& points = r.curves.sweep();
    std::vector<std::string> warnings;
    const double f = r.hairpin.design_hz;
    const std::string at_f = mhz_text(f) + " MHz";

    const double first = points.front().frequency_hz, last = points.back().frequency_hz;
    const double span = last - first;
    if (span > 0.0 && (f - first < span * edge_share || last - f < span * edge_share)) {
        warnings.push_back("the design frequency " + at_f + " lies in the outermost 1 % of the sweep (" +
                           mhz_text(first) + " to " + mhz_text(last) +
                           " MHz): the curves see little of one side of it");
    }
    const auto above = std::lower_bound(points.begin(), points.end(), f,
                                        [](const SweepPoint& p, double x) { return p.frequency_hz < x; });
    if (above != points.begin() && above != points.end() && above->frequency_hz != f) {
        const double gap = above->frequency_hz - (above - 1)->frequency_hz;
        if (gap > f * gap_share) {
            warnings.push_back("the points around " + at_f + " are " + fixed(gap / 1e3, 0) +
                               " kHz apart, more than 1 % of F: Ra and Xa at F are interpolated across a wide gap");
        }
    }

    const double ra = r.design.Ra;
    const double line = r.design.FLI;
    if (ra < lowest_practical_ra_ohm) {
        warnings.push_back("Ra at " + at_f + " is " + fixed(ra, 2) +
                           " ohms, below 5 ohms: a hairpin there is impractical (small reactance, large losses)");
    } else if (ra > line * highest_practical_ra_share) {
        warnings.push_back("Ra at " + at_f + " is " + fixed(ra, 2) + " ohms, above 90 % of the line's " +
                           shortest(line) + " ohms: the hairpin's reactance would be large and the match touchy");
    }

    const std::string window = mhz_text(r.window.low_hz) + " to " + mhz_text(r.window.high_hz) + " MHz";
    const std::size_t crossings = reactance_crossings(r.curves);
    if (crossings == 0) {
        warnings.push_back("the reactance keeps its sign from " + window +
                           ": no resonance of the antenna in the window");
    } else if (crossings > 2) {
        warnings.push_back("the reactance crosses zero " + std::to_string(crossings) + " times from " + window +
                           ": is there a line between the analyzer and the antenna? (--through moves the sweep "
                           "through it)");
    }
    if (r.element_trim && r.element_trim->method == TrimMethod::two_sweeps) {
        two_sweep_warnings(*r.element_trim, at_f, warnings);
    }
    if (r.coupling && coupling_is_large(*r.coupling)) {
        const CoupledDesign& c = r.coupling->design;
        warnings.push_back("the coupling at the feed gap, Xm " + fixed(c.zm.imag(), 2) + " ohms, is more than a third of "
                           "the loop's reactance (" + fixed(c.loop_ohm, 2) + " ohms): on so short a loop the cut is "
                           "least sure and the bar changes little; a finishing sweep (--with-hairpin, --leg) sets it");
    }
    return warnings;
}

}  // namespace hairpin::sweep
