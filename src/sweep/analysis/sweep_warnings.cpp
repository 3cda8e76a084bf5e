/*
 * Builds the warning sentences for a run. uncalibrated_points_warning checks the raw sweep as it
 * is read, and coarse_sweep_clause extends the reason given when Ra at F cannot be matched.
 * design_warnings runs once the result is complete, reading r.curves, the design, the window and
 * any trim or coupling. Its checks go in a fixed order: the sweep's edges and gaps, Ra, the
 * reactance's zero crossings, narrow features, the design's sensitivity to the points near F, the
 * build, the two sweeps and the coupling. narrow_feature_warnings must come before
 * neighbour_warning, because its result chooses the remedy that neighbour_warning suggests.
 */
#include "sweep/analysis/sweep_warnings.h"

#include <algorithm>
#include <cmath>

#include "sweep/analysis/smoothed_impedance.h"
#include "sweep/numbers/number_text.h"

namespace hairpin::sweep {

// Counts the points whose R is not positive and keeps the frequencies of the first and last of
// them. Example: R -1 at 14.0 and 14.3 MHz gives "2 points from 14 to 14.3 MHz have". A moved
// sweep is checked before a NEC one, so a NEC sweep moved through --through gets the line's
// wording.
std::optional<std::string> uncalibrated_points_warning(const std::vector<SweepPoint>& points, SweepFormat format,
                                                       bool moved) {
    std::size_t count = 0;
    double low = 0.0, high = 0.0;
    for (const SweepPoint& p : points) {
        // A NaN R fails the comparison and is not counted, like a positive R.
        if (!(p.r_ohm <= 0.0)) continue;
        if (count == 0) low = p.frequency_hz;
        high = p.frequency_hz;
        ++count;
    }
    if (count == 0) return std::nullopt;
    // With a single point, low and high are the same frequency, so only one is named.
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
    // side holds the last nonzero sign seen; it stays 0 until the first nonzero X, so the first
    // point can never count as a crossing.
    std::size_t crossings = 0;
    int side = 0;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const double x = curves.point(i).x_ohm;
        const int sign = x > 0.0 ? 1 : x < 0.0 ? -1 : 0;
        // Skipping zeros counts +, 0, - as one crossing. Example: X 3, 0, -2, 4 gives 2.
        if (sign == 0) continue;
        if (side != 0 && sign != side) ++crossings;
        side = sign;
    }
    return crossings;
}

std::string signed_fixed(double value, int decimals) {
    const std::string text = fixed(value, decimals);
    // Any text not beginning with '-' gets a '+', so a zero rate reads as "+" followed by zeros.
    return text.front() == '-' ? text : "+" + text;
}

// The change of Xa at F between two sweeps, against the direction of the
// change, the sweeps' resolution and frequency scaling's rate.
void two_sweep_warnings(const ElementTrim& t, const std::string& at_f, std::vector<std::string>& warnings) {
    // The measured rate is the change in Xa over changed_by, so the first sweep's Xa is
    // reconstructed from the second sweep's Xa. change_x then equals the rate times changed_by.
    const double first_x = t.second.x_ohm - t.measured_rates.x_ohm_per_m * t.changed_by_m;
    const double change_x = t.second.x_ohm - first_x;
    const LengthUnit unit = change_unit(t);
    const std::string unit_text(unit_name(unit));
    const double per_unit = to_metres({1.0, unit});
    // Inches get 3 decimals; every other unit gets 1.
    const std::string change = fixed(from_metres(std::abs(t.changed_by_m), unit), unit == LengthUnit::in ? 3 : 1) +
                               " " + unit_text +
                               (t.changed_by_m < 0.0 ? " shorter" : " longer");
    const std::string moved = "between the sweeps Xa at " + at_f + " went from " + fixed(first_x, 3) + " to " +
                              fixed(t.second.x_ohm, 3) + " ohms with the element " + change;
    // The change goes the wrong way when Xa and the element's length moved in opposite directions;
    // their product is then negative.
    const bool wrong_way = change_x * t.changed_by_m < 0.0;
    if (wrong_way) {
        warnings.push_back(moved + ": a longer element has more reactance, not less; are the sweeps swapped, or is "
                                   "the sign of --changed-by wrong?");
    }
    // Written as a negated comparison, so a NaN scatter also gives the warning.
    if (!(std::abs(change_x) > change_to_scatter * t.x_scatter_ohm)) {
        warnings.push_back(moved + ", within 10 times the sweeps' scatter of " + fixed(t.x_scatter_ohm, 3) +
                           " ohms about a straight line near F: the rate is uncertain; change the element more "
                           "between the sweeps");
    }
    const double ratio = t.measured_rates.x_ohm_per_m / t.scaling.x_ohm_per_m;
    // The rate-ratio warning is skipped when the wrong-way warning was already given or Xa did not
    // change. It is also skipped when the ratio is not finite, as with a scaling rate of 0.
    if (!wrong_way && change_x != 0.0 && std::isfinite(ratio) &&
        (ratio < lowest_rate_share || ratio > highest_rate_share)) {
        warnings.push_back("Xa changes by " + signed_fixed(t.measured_rates.x_ohm_per_m * per_unit, 3) +
                           " ohms per " + unit_text + " between the sweeps, against " +
                           signed_fixed(t.scaling.x_ohm_per_m * per_unit, 3) +
                           " by frequency scaling of the first: more than 3 times apart; is --changed-by right?");
    }
}

// The first point at or above `frequency_hz`, as an index.
std::size_t first_at_or_above(const std::vector<SweepPoint>& points, double frequency_hz) {
    // lower_bound relies on the points rising in frequency. The result is n when every point lies
    // below the frequency.
    return static_cast<std::size_t>(
        std::lower_bound(points.begin(), points.end(), frequency_hz,
                         [](const SweepPoint& p, double f) { return p.frequency_hz < f; }) -
        points.begin());
}

// The sweep's spacing at `frequency_hz`: the gap between the points around
// it (at a point, the wider of its two gaps); 0 with fewer than 2 points.
double spacing_at(const std::vector<SweepPoint>& points, double frequency_hz) {
    const std::size_t n = points.size();
    if (n < 2) return 0.0;
    // The clamp keeps i between 1 and n-1, so a frequency below the sweep takes the first gap and
    // one above it takes the last. Example: points 14.0, 14.1 and 14.3 MHz; at 14.1 the gaps are
    // 0.1 and 0.2, and 0.2 is returned; at 14.2 it is 0.2.
    const std::size_t i = std::clamp<std::size_t>(first_at_or_above(points, frequency_hz), 1, n - 1);
    double gap = points[i].frequency_hz - points[i - 1].frequency_hz;
    if (points[i].frequency_hz == frequency_hz && i + 1 < n) {
        gap = std::max(gap, points[i + 1].frequency_hz - points[i].frequency_hz);
    }
    return gap;
}

// Rounds to 0.1 kHz. Example: 12345 Hz becomes 123.45, which rounds to 123, giving "12.3".
std::string khz_text(double hz) { return shortest(std::round(hz / 100.0) / 10.0); }

struct Resonance {
    double at_hz = 0.0;
    // For X linear through zero with slope s, |X| < R holds over 2R/s.
    double width_hz = 0.0;    // 2 R / |dX/df|: where |X| stays below R
    double spacing_hz = 0.0;  // the gap it lies in
};

// The zero of the reactance between the points `from` to `to` (indices,
// inclusive) nearest `near_hz` whose width is less than `fewest_spacings`
// gaps; only where R is positive (a point with R <= 0 is warned of apart).
std::optional<Resonance> narrow_resonance(const std::vector<SweepPoint>& points, std::size_t from, std::size_t to,
                                          double near_hz) {
    std::optional<Resonance> nearest;
    // Pairs (i, i+1) run from `from` to `to`, so the last pair ends at `to`. The second test keeps
    // i+1 inside the vector.
    for (std::size_t i = from; i < to && i + 1 < points.size(); ++i) {
        const SweepPoint& a = points[i];
        const SweepPoint& b = points[i + 1];
        // Only a strict change of sign counts. A point with X exactly 0 forms no pair with its
        // neighbours.
        if (!(a.x_ohm * b.x_ohm < 0.0)) continue;
        const double gap = b.frequency_hz - a.frequency_hz;
        // t is the fraction of the gap at which the straight line between the two X values reaches
        // zero, and R is interpolated at the same place. Example: X -10 at 14.0 MHz and +10 at
        // 14.1 MHz, R 20 and 30: t is 0.5, the zero is at 14.05 MHz, R is 25, the slope is 2e-4
        // ohm/Hz and the width is 250 kHz.
        const double t = a.x_ohm / (a.x_ohm - b.x_ohm);
        const double r = a.r_ohm + t * (b.r_ohm - a.r_ohm);
        const double slope = std::abs(b.x_ohm - a.x_ohm) / gap;
        if (!(r > 0.0) || !(slope > 0.0)) continue;
        const Resonance here{a.frequency_hz + t * gap, 2.0 * r / slope, gap};
        // Only a zero narrower than fewest_spacings times its own gap is kept. Among those kept,
        // the one nearest near_hz wins, and on a tie the earlier one.
        if (!(here.width_hz < fewest_spacings * gap)) continue;
        if (!nearest || std::abs(here.at_hz - near_hz) < std::abs(nearest->at_hz - near_hz)) nearest = here;
    }
    return nearest;
}

std::string resonance_text(const Resonance& z) {
    return "the resonance at " + mhz_text(z.at_hz) + " MHz is about " + khz_text(z.width_hz) +
           " kHz wide (2 R / the slope of X), less than three point spacings (" + khz_text(z.spacing_hz) +
           " kHz there)";
}

// What the finer sweep needs: a point every width / 6.
std::string finer_text(double width_hz) {
    // The suggested spacing never falls below 100 Hz (0.1 kHz). Example: a 250 kHz width asks for
    // a point every 41.7 kHz.
    return "sweep finer around F (a point every " + khz_text(std::max(width_hz / 6.0, 100.0)) + " kHz or closer)";
}

// The narrow resonance in the window, and a band within the limit narrower
// than 3 spacings (closed at both ends: a window's end cuts no dip short);
// whether there was one.
bool narrow_feature_warnings(const SweepResult& r, std::vector<std::string>& warnings) {
    // The search runs over the whole sweep, not just the curve points; with fewer than 2 points
    // there is no gap to judge.
    const std::vector<SweepPoint>& points = r.curves.sweep();
    if (points.size() < 2) return false;
    const std::size_t before = warnings.size();
    const std::size_t low = first_at_or_above(points, r.window.low_hz);
    // The high index is clamped to the last point when the window runs past the sweep.
    const std::size_t high = std::min(first_at_or_above(points, r.window.high_hz), points.size() - 1);
    // The search starts one point below the window, so the gap that enters the window is searched
    // too.
    const std::size_t from = low == 0 ? 0 : low - 1;
    if (const std::optional<Resonance> z = narrow_resonance(points, from, high, r.hairpin.design_hz)) {
        warnings.push_back(resonance_text(*z) + ": the sweep does not show it, and Ra and Xa between its points are "
                           "guesses; " + finer_text(z->width_hz));
    }
    const auto dip = [&](const Band& band, const char* curve) {
        // A band open at either end, or not around F, is left out, since its width is cut by the
        // window.
        if (!band.found || !band.around_f || band.open_low || band.open_high) return;
        const double centre = (band.low_hz + band.high_hz) / 2.0;
        // The widest of the spacings at the band's centre and at its two ends is used, so a band
        // across a change of spacing is judged by its coarsest gap.
        const double gap = std::max({spacing_at(points, centre), spacing_at(points, band.low_hz),
                                     spacing_at(points, band.high_hz)});
        if (!(band.width_hz() < fewest_spacings * gap)) return;
        warnings.push_back("the band within SWR " + shortest(r.limit) + " " + curve + " is " +
                           khz_text(band.width_hz()) + " kHz wide (" + mhz_text(band.low_hz) + " to " +
                           mhz_text(band.high_hz) + " MHz), less than three point spacings (" + khz_text(gap) +
                           " kHz there): the sweep does not show the dip's shape; " +
                           finer_text(std::max(band.width_hz(), gap)));
    };
    dip(r.antenna.at_limit, "of the antenna alone");
    dip(r.matched.at_limit, "with the hairpin");
    // The return is true when either check here added a sentence; the resonance and both curves'
    // dips can each add one.
    return warnings.size() > before;
}

// The leg as the design gives it from Ra and Xa at F: with the coupling at
// the feed gap the cut's (its rates kept), else the loop as built, else the
// ideal line's, else (without --wire) the hairpin's reactance; nothing when
// that design cannot be matched.
struct DesignedSize {
    double value = 0.0;
    bool is_reactance = false;
};

// Reruns the design with a different Ra and Xa at F. With the coupling it reruns the coupled
// design from the stored coupling input, with only za replaced.
std::optional<DesignedSize> designed_size(const SweepResult& r, const Impedance& at_f) {
    if (r.coupling) {
        CoupledDesignInput in = r.coupling->input;
        in.za = {at_f.r_ohm, at_f.x_ohm};
        const std::optional<CoupledDesign> coupled = design_with_coupling(in);
        if (!coupled) return std::nullopt;
        return DesignedSize{coupled->leg_m, false};
    }
    DesignInputs inputs = r.inputs;
    inputs.at_f = at_f;
    const SweepDesign d = design_at(inputs);
    // These are the same tests that make the run report an unmatched antenna or a failed formula,
    // so a variant that could not be designed gives nothing.
    if (!(d.Ra > 0.0f) || !(d.Ra < d.FLI) || d.match.failure.failed()) return std::nullopt;
    if (!d.has_loop) return DesignedSize{static_cast<double>(d.match.XHP), true};
    if (d.loop.failure.failed()) return std::nullopt;
    // The loop as built is preferred; when no leg is found, the ideal line's length in metres is
    // used.
    return DesignedSize{d.physical_leg_m.value_or(d.loop_length_m), false};
}

// A length is shown in the wire's unit, so inputs.hairpin must be set whenever is_reactance is
// false.
std::string size_text(double value, bool is_reactance, const DesignInputs& inputs) {
    if (is_reactance) return fixed(value, 2) + " ohms";
    return length_text(value, inputs.hairpin->wire.unit);
}

// Ra and Xa at F from the points around F (or, smoothed, the fit over the
// points shifted by one) against the design's: the leg that moves most.
// Across a feature narrower than the points (`coarse`) a fit cannot help:
// only a finer sweep.
void neighbour_warning(const SweepResult& r, bool coarse, std::vector<std::string>& warnings) {
    const std::vector<SweepPoint>& points = r.curves.sweep();
    const double f = r.hairpin.design_hz;
    const std::optional<DesignedSize> base = designed_size(r, r.inputs.at_f);
    // A base of zero or less cannot give a relative change, so no warning is made.
    if (!base || !(base->value > 0.0) || points.size() < 2) return;
    struct Variant {
        Impedance at_f;
        std::string from;
    };
    std::vector<Variant> variants;
    if (r.smoothing) {
        const SmoothedImpedance& s = *r.smoothing;
        // When smoothing, the fit is shifted one point up and, unless it already starts at the
        // first point, one point down. A shift that gives no fit adds no variant.
        std::vector<std::size_t> firsts{s.first + 1};
        if (s.first > 0) firsts.insert(firsts.begin(), s.first - 1);
        for (const std::size_t first : firsts) {
            if (const std::optional<SmoothedImpedance> shifted = fit_points(points, f, first, s.points)) {
                variants.push_back({shifted->at_f, "the fit over the points from " + mhz_text(shifted->low_hz) +
                                                       " to " + mhz_text(shifted->high_hz) + " MHz"});
            }
        }
    } else {
        // The line through the two points below F, and the one through the
        // two above (a point at F itself taking neither side), carried to F.
        const std::size_t n = points.size();
        const std::size_t i = first_at_or_above(points, f);
        // A point exactly at F belongs to neither side, so the upper pair starts after it.
        const std::size_t above = i < n && points[i].frequency_hz == f ? i + 1 : i;
        const auto carried = [&](std::size_t a, std::size_t b) {
            const SweepPoint& p = points[a];
            const SweepPoint& q = points[b];
            // t lies outside 0..1, so each line is extrapolated to F. Example: points at 14.0,
            // 14.1, 14.3 and 14.4 MHz with F at 14.2 MHz give t = 2 for the lower pair and t = -1
            // for the upper pair.
            const double t = (f - p.frequency_hz) / (q.frequency_hz - p.frequency_hz);
            variants.push_back({{p.r_ohm + t * (q.r_ohm - p.r_ohm), p.x_ohm + t * (q.x_ohm - p.x_ohm)},
                                "the line through the points at " + mhz_text(p.frequency_hz) + " and " +
                                    mhz_text(q.frequency_hz) + " MHz"});
        };
        // A side without two points gives no variant; for a point exactly at F, the lower pair
        // uses the two points below it.
        if (i >= 2) carried(i - 2, i - 1);
        if (above + 1 < n) carried(above, above + 1);
    }
    const std::string what = (base->is_reactance ? "the hairpin's reactance of " : "the leg of ") +
                             size_text(base->value, base->is_reactance, r.inputs);
    const std::string remedy = coarse        ? "sweep finer around F"
                               : r.smoothing ? "smooth over more points (--smooth N) or sweep finer around F"
                                             : "sweep finer around F, or fit the points near F (--smooth N, e.g. "
                                               "--smooth 21)";
    // A model's points have no noise: only their spacing can be at fault.
    const std::string decides = r.format == SweepFormat::nec_output ? "the sampling" : "the sampling or the analyzer's noise";
    std::optional<std::string> worst;
    // Only a change above neighbour_leg_share is reported, and among those, only the largest.
    double worst_share = neighbour_leg_share;
    for (const Variant& v : variants) {
        const std::optional<DesignedSize> moved = designed_size(r, v.at_f);
        const std::string taken = "with Ra and Xa at F from " + v.from + " (" + fixed(v.at_f.r_ohm, 2) + ", " +
                                  fixed(v.at_f.x_ohm, 2) + " ohms)" +
                                  (r.smoothing ? "" : " instead of between the points around F");
        if (!moved) {
            // A variant with no design replaces any earlier size change and ends the search.
            worst = what + " has none " + taken + ": no hairpin matches that; " + decides + " decides whether one matches at all; " + remedy;
            break;
        }
        // The share is relative to the base. Example: a base of 0.45 m against 0.46 m gives +2.22
        // %.
        const double share = (moved->value - base->value) / base->value;
        // As the warning prints it (hundredths of a per cent): never "1.00 %,
        // more than 1 %".
        const bool shown_above = std::round(std::abs(share) * 1e4) > neighbour_leg_share * 1e4;
        if (std::abs(share) > worst_share && shown_above) {
            worst_share = std::abs(share);
            worst = what + " becomes " + size_text(moved->value, base->is_reactance, r.inputs) + " (" +
                    (share > 0.0 ? "+" : "") + fixed(share * 100.0, 2) + " %) " + taken + ", more than 1 %: " +
                    (coarse ? std::string("the points lie too far apart for the curve; ")
                            : r.smoothing ? std::string("the fit still follows the noise; ")
                                          : decides + " decides it; ") +
                    remedy;
        }
    }
    if (worst) warnings.push_back(*worst);
}

// The wires closer than 5 diameters, and a leg shorter than twice the
// spacing.
void build_warnings(const SweepResult& r, std::vector<std::string>& warnings) {
    // Only a loop with a wire has a spacing and a leg to judge.
    if (!r.inputs.hairpin || !r.design.has_loop) return;
    const Hairpin& h = *r.inputs.hairpin;
    const double wire = to_metres(h.wire), spacing = to_metres(h.spacing);
    // The spacing and wire are compared in metres, so different units for --wire and --spacing are
    // handled.
    if (spacing < fewest_diameters * wire) {
        warnings.push_back("the spacing, " + size_text(spacing, false, r.inputs) + ", is " + fixed(spacing / wire, 2) +
                           " wire diameters (" + size_text(wire, false, r.inputs) +
                           "): below 5 the wires' proximity, which the models leave out, moves the cut by a few per "
                           "cent or more; are --wire and --spacing in the units meant? Space the wires at least " +
                           size_text(fewest_diameters * wire, false, r.inputs) + " apart, or cut long");
    }
    // Uses the same choice of leg as designed_size: the loop as built, or else the ideal line's
    // length.
    const double leg = r.design.physical_leg_m.value_or(r.design.loop_length_m);
    if (leg > 0.0 && leg < fewest_leg_spacings * spacing) {
        warnings.push_back("the leg, " + size_text(leg, false, r.inputs) + ", is shorter than twice the spacing (" +
                           size_text(spacing, false, r.inputs) +
                           "): the bar and the feed connection are most of such a loop and its cut is least sure; "
                           "cut long and finish by sliding the bar, or space the wires closer for longer legs");
    }
}

}  // namespace

// The text begins with ", " so that it can be appended to the unmatched reason. A nonempty clause
// also stops unmatched_at from suggesting a line or transformer.
std::string coarse_sweep_clause(const std::vector<SweepPoint>& points, double frequency_hz, double line_ohm) {
    const std::size_t n = points.size();
    // Fewer than 2 points have no gap around F.
    if (n < 2) return {};
    const std::size_t at_or_above = first_at_or_above(points, frequency_hz);
    // A point at F is Ra measured, not interpolated.
    if (at_or_above < n && points[at_or_above].frequency_hz == frequency_hz) return {};
    // The clamp makes a and b the two points around F, or the nearest pair when F lies outside the
    // sweep.
    const std::size_t i = std::clamp<std::size_t>(at_or_above, 1, n - 1);
    const SweepPoint& a = points[i - 1];
    const SweepPoint& b = points[i];
    const auto matchable = [&](const SweepPoint& p) { return p.r_ohm > 0.0 && p.r_ohm < line_ohm; };
    // Searches from the pair below the gap around F to the pair above it, so a zero just outside
    // that gap also counts.
    const std::optional<Resonance> z = narrow_resonance(points, i >= 2 ? i - 2 : 0, std::min(i + 1, n - 1), frequency_hz);
    // The sweep is judged too coarse only when one of the two neighbouring points could be
    // matched, or when a narrow zero lies nearby.
    if (!matchable(a) && !matchable(b) && !z) return {};
    std::string clause = ", as far as these points tell: the points around it (" + mhz_text(a.frequency_hz) + " and " +
                         mhz_text(b.frequency_hz) + " MHz, " + khz_text(b.frequency_hz - a.frequency_hz) +
                         " kHz apart) have R " + fixed(a.r_ohm, 2) + " and " + fixed(b.r_ohm, 2) + " ohms";
    if (z) clause += ", and " + resonance_text(*z);
    return clause + "; the sweep is too coarse to tell: " +
           finer_text(z ? z->width_hz : b.frequency_hz - a.frequency_hz);
}

std::vector<std::string> design_warnings(const SweepResult& r) {
    // The points come from the result's curves, so this must run after compute_result. The sweep
    // is also assumed to be nonempty.
    const std::vector<SweepPoint>& points = r.curves.sweep();
    std::vector<std::string> warnings;
    const double f = r.hairpin.design_hz;
    const std::string at_f = mhz_text(f) + " MHz";

    const double first = points.front().frequency_hz, last = points.back().frequency_hz;
    const double span = last - first;
    // A sweep of a single frequency has no span and gets no edge warning.
    if (span > 0.0 && (f - first < span * edge_share || last - f < span * edge_share)) {
        warnings.push_back("the design frequency " + at_f + " lies in the outermost 1 % of the sweep (" +
                           mhz_text(first) + " to " + mhz_text(last) +
                           " MHz): the curves see little of one side of it");
    }
    const auto above = points.begin() + static_cast<std::ptrdiff_t>(first_at_or_above(points, f));
    // The gap warning applies only when F lies strictly between two points; a point at F was
    // measured, not interpolated.
    if (above != points.begin() && above != points.end() && above->frequency_hz != f) {
        const double gap = above->frequency_hz - (above - 1)->frequency_hz;
        if (gap > f * gap_share) {
            warnings.push_back("the points around " + at_f + " are " + fixed(gap / 1e3, 0) +
                               " kHz apart, more than 1 % of F: Ra and Xa at F are interpolated across a wide gap");
        }
    }

    const double ra = r.design.Ra;
    const double line = r.design.FLI;
    // The two Ra checks exclude each other, so at most one Ra warning is given.
    if (ra < lowest_practical_ra_ohm) {
        warnings.push_back("Ra at " + at_f + " is " + fixed(ra, 2) +
                           " ohms, below 5 ohms: a hairpin there is impractical (small reactance, large losses)");
    } else if (ra > line * highest_practical_ra_share) {
        warnings.push_back("Ra at " + at_f + " is " + fixed(ra, 2) + " ohms, above 90 % of the line's " +
                           shortest(line) + " ohms: the hairpin's reactance would be large and the match touchy");
    }

    const std::string window = mhz_text(r.window.low_hz) + " to " + mhz_text(r.window.high_hz) + " MHz";
    // Counted over the curve points in the window only: none means no resonance there, and more
    // than two means repeated resonances.
    const std::size_t crossings = reactance_crossings(r.curves);
    if (crossings == 0) {
        warnings.push_back("the reactance keeps its sign from " + window +
                           ": no resonance of the antenna in the window");
    } else if (crossings > 2) {
        warnings.push_back("the reactance crosses zero " + std::to_string(crossings) + " times from " + window +
                           ": is there a line between the analyzer and the antenna? (--through moves the sweep "
                           "through it)");
    }
    // coarse records whether a narrow feature was found; neighbour_warning then blames the spacing
    // of the points rather than noise.
    const bool coarse = narrow_feature_warnings(r, warnings);
    neighbour_warning(r, coarse, warnings);
    build_warnings(r, warnings);
    // Only the two-sweep method has measured rates to check; couple() may already have switched a
    // trim to element_line.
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
