// The tuning rate against a finite difference of the program's own curves:
// the same antenna with the hairpin's legs as cut and 1 cm shorter, each
// curve worked out on a grid 100 Hz fine (Za interpolated as the program
// interpolates it), its lowest SWR found point by point.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "sweep/analysis/sweep_result.h"
#include "sweep/analysis/tuning_rate.h"

namespace hairpin::sweep {
namespace {

constexpr double two_pi = 6.283185307179586;

// A short element: a series RLC every 50 kHz, resonant near 14.45 MHz.
std::vector<SweepPoint> element(double low_hz, double high_hz) {
    std::vector<SweepPoint> points;
    for (double f = low_hz; f <= high_hz + 1.0; f += 50e3) {
        const double w = two_pi * f;
        points.push_back({f, 22.0 + 3.0 * (f - 14.2e6) / 1e6, w * 4e-6 - 1.0 / (w * 30.3e-12)});
    }
    return points;
}

SweepResult run(const std::vector<SweepPoint>& points, HairpinModel model, const BandRequest& band) {
    SweepResult r;
    const double f_hz = 14.2e6;
    r.inputs.frequency_mhz = 14.2;
    r.inputs.frequency_hz = f_hz;
    r.inputs.Freq = 14.2f;
    r.inputs.at_f = *interpolate_impedance(points, f_hz);
    r.inputs.hairpin = Hairpin{{2.0, LengthUnit::mm}, {25.0, LengthUnit::mm}, 1.0};
    r.design = design_at(r.inputs);
    r.hairpin.model = model;
    r.hairpin.xhp_ohm = r.design.match.XHP;
    r.hairpin.z0hp_ohm = r.design.loop.Z0HP;
    r.hairpin.design_hz = f_hz;
    r.hairpin.loop_z0_ohm = r.design.physical_line.z0_ohm;
    r.hairpin.loop_angle_rad = loop_electrical_length(r.design.physical, r.design.physical_line, f_hz);
    if (model == HairpinModel::coupled) {
        // The coupling at a gap of the spacing, an element of 10 m.
        r.hairpin.geometry = {0.025, 0.025, 0.002, 5.0};
        r.hairpin.share = element_share;
        r.hairpin.shared_ohm = {0.0, two_pi * f_hz * shared_inductance_h(r.hairpin.geometry, *r.design.physical_leg_m)};
    }
    r.window = *choose_window(band, points.front().frequency_hz, points.back().frequency_hz, f_hz);
    compute_result(points, r);
    return r;
}

// The hairpin of legs `leg` in each model, worked out here from the models'
// own functions: the loop of those legs; the ideal line (VF 1) as long as
// the design's less the legs' shortening; less the inductance the
// rectangle loses.
HairpinAcross hairpin_with_legs(const SweepResult& r, double leg) {
    HairpinAcross h = r.hairpin;
    const double cut = *r.design.physical_leg_m;
    const double f = h.design_hz;
    switch (h.model) {
    case HairpinModel::loop:
    case HairpinModel::coupled: {
        const LoopLine line = loop_line(r.design.physical, leg);
        h.loop_z0_ohm = line.z0_ohm;
        h.loop_angle_rad = two_pi * f * line.effective_m / 299792458.0;
        h.shared_ohm = {0.0, two_pi * f * shared_inductance_h(h.geometry, leg)};
        break;
    }
    case HairpinModel::stub:
        h.xhp_ohm = h.z0hp_ohm * std::tan(std::atan(h.xhp_ohm / h.z0hp_ohm) - two_pi * f * (cut - leg) / 299792458.0);
        break;
    case HairpinModel::inductor:
        h.xhp_ohm -= two_pi * f * (loop_inductance_h(cut, 0.002, 0.025) - loop_inductance_h(leg, 0.002, 0.025));
        break;
    }
    return h;
}

// The lowest SWR on a 100 Hz grid over the window: its frequency.
double lowest_on_fine_grid(const SweepResult& r, const HairpinAcross& h) {
    std::vector<SweepPoint> fine;
    for (double f = r.window.low_hz; f <= r.window.high_hz; f += 100.0) {
        const Impedance z = *interpolate_impedance(r.curves.sweep(), f);
        fine.push_back({f, z.r_ohm, z.x_ohm});
    }
    // The coupled model's rate is on the trimmed antenna.
    const std::complex<double> trim(0.0, h.model == HairpinModel::coupled ? r.design.trim_ohm : 0.0);
    std::vector<CurvePoint> curve = compute_curves(fine, h, r.inputs.line_ohm, 0.0);
    if (trim != 0.0) {
        curve = compute_curves(fine, h, r.inputs.line_ohm, trim.imag());
        for (CurvePoint& p : curve) p.swr_hairpin = p.swr_trimmed;
    }
    std::size_t best = 0;
    for (std::size_t i = 1; i < curve.size(); ++i) {
        if (curve[i].swr_hairpin < curve[best].swr_hairpin) best = i;
    }
    return curve[best].frequency_hz;
}

TEST(TuningRate, AgreesWithTheCurvesAtTwoLegLengths) {
    const auto points = element(13.6e6, 14.8e6);
    struct Row {
        const char* label;
        HairpinModel model;
    } rows[] = {{"loop", HairpinModel::loop},
                {"stub", HairpinModel::stub},
                {"inductor", HairpinModel::inductor},
                {"coupled", HairpinModel::coupled}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const SweepResult r = run(points, row.model, {WindowChoice::all, 0, 0});
        ASSERT_TRUE(r.tuning);
        const TuningRate& t = *r.tuning;
        EXPECT_EQ(t.bar_slide_m, 0.01);
        ASSERT_TRUE(t.shift_known);
        const double leg = *r.design.physical_leg_m;
        const HairpinAcross as_cut = hairpin_with_legs(r, leg), shorter = hairpin_with_legs(r, leg - 0.01);
        double change = hairpin_reactance(shorter, 14.2e6) - hairpin_reactance(as_cut, 14.2e6);
        if (row.model == HairpinModel::coupled) {
            // The loop as the trimmed antenna shows it, by model/coupling's own route.
            CoupledDesignInput in;
            in.za = {r.inputs.at_f.r_ohm, r.inputs.at_f.x_ohm};
            in.rate_x_ohm_per_m = 1.0;
            in.frequency_hz = 14.2e6;
            in.loop = r.design.physical;
            in.geometry = r.hairpin.geometry;
            const double on_antenna = loop_change_on_antenna(in, r.design.trim_ohm, leg, 0.01);
            EXPECT_TRUE(t.on_antenna);
            EXPECT_LT(std::abs(on_antenna), 0.95 * std::abs(change));  // less than the loop alone's
            change = on_antenna;
        }
        EXPECT_NEAR(t.reactance_change_ohm, change, 1e-6 * std::abs(change));
        EXPECT_LT(t.reactance_change_ohm, 0.0);  // a shorter loop is less inductance
        const double before = lowest_on_fine_grid(r, as_cut), after = lowest_on_fine_grid(r, shorter);
        EXPECT_NEAR(t.best_match_hz, before, 100.0);
        EXPECT_NEAR(t.moved_best_match_hz, after, 100.0);
        EXPECT_NEAR(t.best_match_shift_hz(), after - before, 200.0);
    }
}

TEST(TuningRate, ShiftUnknownWhereTheBestMatchIsAtTheWindowsEnd) {
    // The window ends below the best match (about 14.05 MHz).
    const SweepResult r = run(element(13.6e6, 14.8e6), HairpinModel::loop, {WindowChoice::given, 14.15e6, 14.3e6});
    ASSERT_TRUE(r.tuning);
    EXPECT_FALSE(r.tuning->shift_known);
    EXPECT_EQ(r.tuning->best_match_hz, 14.15e6);
}

// Every lowest SWR of a run is the one search's: each curve's summary
// against that curve on a 100 Hz grid over the window (Za interpolated as
// the program interpolates it), worked out here point by point; the window's
// edge flagged where the grid's least is an end; and the curve the tuning
// line is on gives the tuning's best match, to the bit.
TEST(TuningRate, TheSummariesLowestSWRIsTheSameSearch) {
    const auto points = element(13.6e6, 14.8e6);
    struct Row {
        const char* label;
        HairpinModel model;
        BandRequest band;
    } rows[] = {
        {"loop, the whole sweep", HairpinModel::loop, {WindowChoice::all, 0, 0}},
        {"stub, F +- 5 %", HairpinModel::stub, {WindowChoice::around_f, 0, 0}},
        {"inductor, a window ending below the antenna's best", HairpinModel::inductor,
         {WindowChoice::given, 14.0e6, 14.25e6}},
        {"coupled, a window starting above the hairpin's best", HairpinModel::coupled,
         {WindowChoice::given, 14.15e6, 14.3e6}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const SweepResult r = run(points, row.model, row.band);
        std::vector<SweepPoint> fine;
        for (double f = r.window.low_hz; f < r.window.high_hz; f += 100.0) {
            const Impedance z = *interpolate_impedance(r.curves.sweep(), f);
            fine.push_back({f, z.r_ohm, z.x_ohm});
        }
        const Impedance top = *interpolate_impedance(r.curves.sweep(), r.window.high_hz);
        fine.push_back({r.window.high_hz, top.r_ohm, top.x_ohm});
        const std::vector<CurvePoint> grid =
            compute_curves(fine, r.hairpin, r.inputs.line_ohm, r.design.trim_ohm, r.design.trim_r_ohm);
        const struct {
            const char* name;
            const CurveSummary& summary;
            double CurvePoint::*swr;
        } curves[] = {{"antenna", r.antenna, &CurvePoint::swr_antenna},
                      {"hairpin", r.matched, &CurvePoint::swr_hairpin},
                      {"trimmed", r.trimmed, &CurvePoint::swr_trimmed}};
        for (const auto& c : curves) {
            SCOPED_TRACE(c.name);
            std::size_t k = 0;
            for (std::size_t i = 1; i < grid.size(); ++i) {
                if (grid[i].*c.swr < grid[k].*c.swr) k = i;
            }
            // No lower than the grid can reach, no higher than the grid's
            // least; within the grid's step of its frequency.
            EXPECT_LE(c.summary.lowest_swr, grid[k].*c.swr + 1e-12);
            EXPECT_GE(c.summary.lowest_swr, grid[k].*c.swr - 1e-3);
            EXPECT_NEAR(c.summary.lowest_at_hz, grid[k].frequency_hz, 100.0);
            const bool edge = k == 0 || k + 1 == grid.size();
            EXPECT_EQ(c.summary.lowest_at_window_end, edge);
            if (edge) {
                EXPECT_EQ(c.summary.lowest_at_hz, grid[k].frequency_hz);
            }
            // And never above a curve point's, measured or evaluated.
            for (const CurvePoint& p : r.curves) EXPECT_LE(c.summary.lowest_swr, p.*c.swr);
        }
        ASSERT_TRUE(r.tuning);
        const CurveSummary& tuned = row.model == HairpinModel::coupled ? r.trimmed : r.matched;
        EXPECT_EQ(r.tuning->best_swr, tuned.lowest_swr);
        EXPECT_EQ(r.tuning->best_match_hz, tuned.lowest_at_hz);
        EXPECT_EQ(r.tuning->best_at_window_end, tuned.lowest_at_window_end);
    }
}

TEST(TuningRate, NoneWithoutALegLongerThanTheSlide) {
    SweepResult r = run(element(13.6e6, 14.8e6), HairpinModel::loop, {WindowChoice::all, 0, 0});
    SweepDesign design = r.design;
    design.physical_leg_m = 0.011;  // 1 cm off leaves 1 mm: no longer than the 2 mm wire
    EXPECT_FALSE(shortened_hairpin(r.hairpin, design, 0.01));
    design.physical_leg_m.reset();
    EXPECT_FALSE(shortened_hairpin(r.hairpin, design, 0.01));
    design.physical_leg_m = 0.013;
    EXPECT_TRUE(shortened_hairpin(r.hairpin, design, 0.01));
}

}  // namespace
}  // namespace hairpin::sweep
