// The warnings of a whole run: each one's trigger, on a sweep made here
// that has just that fault, said on standard error and in the JSON while the
// run succeeds; and silence on clean sweeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "program_runner.h"
#include "sweep/numbers/number_text.h"

namespace {

using namespace sweep_test;

struct Curve {
    double first_mhz, last_mhz;
    int steps;
    std::function<double(double)> r, x;  // of f in MHz
};

// A CSV export of the curve, one row per step.
std::string csv(const Curve& c) {
    std::string text = "Frequency (MHz),R,X\n";
    for (int k = 0; k <= c.steps; ++k) {
        const double f = c.first_mhz + (c.last_mhz - c.first_mhz) * k / c.steps;
        text += std::to_string(f) + "," + std::to_string(c.r(f)) + "," + std::to_string(c.x(f)) + "\n";
    }
    return text;
}

// A driven element shortened for a hairpin: R 22 ohms, resonant at 14.45 MHz
// (X = 60 ohms per MHz off resonance).
double dipole_r(double) { return 22.0; }
double dipole_x(double f) { return 60.0 * (f - 14.45); }

// The run said `warning` alone, on standard error and in its JSON; or
// nothing, for an empty one.
void expect_only_warning(const Outcome& run, const Json& j, const std::string& warning) {
    if (warning.empty()) {
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(j["warnings"], Json::array());
    } else {
        EXPECT_EQ(run.err, "hairpin-sweep: warning: " + warning + "\n");
        EXPECT_EQ(j["warnings"], Json::array({warning}));
    }
}

TEST(SweepWarnings, EachTriggerAndNothingElse) {
    struct Row {
        const char* label;
        Curve curve;
        std::string f_mhz;
        std::vector<std::string> warnings;  // empty: none at all
    } rows[] = {
        {"clean: resonance in the window", {13.8, 14.6, 80, dipole_r, dipole_x}, "14.2", {}},
        {"points with R <= 0", {13.8, 14.6, 80, [](double f) { return f < 13.895 ? -0.5 : 22.0; }, dipole_x}, "14.2",
         {"10 points from 13.8 to 13.89 MHz have |S| >= 1 (R <= 0 ohms), which no antenna gives: is the analyzer "
          "calibrated?"}},
        {"F at the sweep's edge", {13.8, 14.3, 50, dipole_r, [](double f) { return 60.0 * (f - 14.1); }}, "14.297",
         {"the design frequency 14.297 MHz lies in the outermost 1 % of the sweep (13.8 to 14.3 MHz): the curves see "
          "little of one side of it"}},
        // So far apart that the resonance (2 x 22 / 60 MHz wide) and the dip
        // with the hairpin fall within three of them.
        {"points far apart around F", {13.5, 15.0, 5, dipole_r, dipole_x}, "14.2",
         {"the points around 14.2 MHz are 300 kHz apart, more than 1 % of F: Ra and Xa at F are interpolated across a "
          "wide gap",
          "the resonance at 14.45 MHz is about 733.3 kHz wide (2 R / the slope of X), less than three point spacings "
          "(300 kHz there): the sweep does not show it, and Ra and Xa between its points are guesses; sweep finer "
          "around F (a point every 122.2 kHz or closer)",
          "the band within SWR 2 with the hairpin is 498.3 kHz wide (13.787825 to 14.286162 MHz), less than three "
          "point spacings (300 kHz there): the sweep does not show the dip's shape; sweep finer around F (a point "
          "every 83.1 kHz or closer)"}},
        {"Ra below 5 ohms", {13.8, 14.6, 80, [](double) { return 3.0; }, dipole_x}, "14.2",
         {"Ra at 14.2 MHz is 3.00 ohms, below 5 ohms: a hairpin there is impractical (small reactance, large losses)"}},
        {"Ra above 90 % of the line", {13.8, 14.6, 80, [](double) { return 47.0; }, dipole_x}, "14.2",
         {"Ra at 14.2 MHz is 47.00 ohms, above 90 % of the line's 50 ohms: the hairpin's reactance would be large and "
          "the match touchy"}},
        {"no resonance in the window", {13.8, 14.6, 80, dipole_r, [](double f) { return 5.0 + f; }}, "14.2",
         {"the reactance keeps its sign from 13.8 to 14.6 MHz: no resonance of the antenna in the window"}},
        {"a line between analyzer and antenna", {13.8, 14.6, 80, dipole_r,
                                                  [](double f) { return 40.0 * std::sin(2 * 3.14159265 * (f - 13.8) / 0.3 + 0.5); }},
         "14.2",
         {"the reactance crosses zero 5 times from 13.8 to 14.6 MHz: is there a line between the analyzer and the "
          "antenna? (--through moves the sweep through it)"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        TempDir dir;
        std::ofstream(dir.path / "sweep.csv") << csv(row.curve);
        const Outcome run = sweep({"-", "--frequency", row.f_mhz, "--json", "run.json"}, dir.path,
                                  (dir.path / "sweep.csv").string());
        ASSERT_EQ(run.status, 0) << run.err;
        const Json j = Json::parse(read_file(dir.path / "run.json"));
        std::string err;
        for (const std::string& warning : row.warnings) err += "hairpin-sweep: warning: " + warning + "\n";
        EXPECT_EQ(run.err, err);
        EXPECT_EQ(j["warnings"], Json(row.warnings));
    }
}

// The driven element of dipole_x taken as 10 m long and changed by `metres`:
// what frequency scaling says it shows, X(f (10 + metres) / 10).
std::function<double(double)> changed_x(double metres) {
    return [metres](double f) { return dipole_x(f * (10.0 + metres) / 10.0); };
}

// +-0.01 ohm, alternating from point to point of a 10 kHz sweep.
double ripple(double f) { return 0.01 * std::cos(3.14159265358979 * f / 0.01); }

TEST(SweepWarnings, TwoSweepsEachTriggerAndNothingElse) {
    // The first sweep is dipole_x's element (Xa -15 ohms at 14.2 MHz,
    // frequency scaling's rate 60 ohms/MHz x 14.2 MHz / 10 m = 0.0852 ohms
    // per mm), unless the row gives one.
    struct Row {
        const char* label;
        Curve after;
        std::string changed_by;
        std::string warning;  // empty: none at all
        Curve first = {13.8, 14.6, 80, dipole_r, dipole_x};
    } rows[] = {
        {"clean: 20 mm shorter, as frequency scaling has it", {13.8, 14.6, 80, dipole_r, changed_x(-0.02)}, "-20mm",
         ""},
        {"Xa rose as the element shrank", {13.8, 14.6, 80, dipole_r, changed_x(-0.02)}, "+20mm",
         "between the sweeps Xa at 14.2 MHz went from -15.000 to -16.704 ohms with the element 20.0 mm longer: a "
         "longer element has more reactance, not less; are the sweeps swapped, or is the sign of --changed-by wrong?"},
        {"a change within the sweeps' scatter",
         {13.8, 14.6, 80, dipole_r, [](double f) { return dipole_x(f) + ripple(f) - 0.1; }}, "-2mm",
         "between the sweeps Xa at 14.2 MHz went from -14.990 to -15.090 ohms with the element 2.0 mm shorter, "
         "within 10 times the sweeps' scatter of 0.023 ohms about a straight line near F: the rate is uncertain; "
         "change the element more between the sweeps",
         {13.8, 14.6, 80, dipole_r, [](double f) { return dipole_x(f) + ripple(f); }}},
        {"a rate six times frequency scaling's", {13.8, 14.6, 80, dipole_r, [](double f) { return dipole_x(f) - 10; }},
         "-20mm",
         "Xa changes by +0.500 ohms per mm between the sweeps, against +0.085 by frequency scaling of the first: more "
         "than 3 times apart; is --changed-by right?"},
        {"points with R <= 0 in the second sweep",
         {13.8, 14.6, 80, [](double f) { return f < 13.895 ? -0.5 : 22.0; }, changed_x(-0.02)}, "-20mm",
         "in the --after sweep, 10 points from 13.8 to 13.89 MHz have |S| >= 1 (R <= 0 ohms), which no antenna "
         "gives: is the analyzer calibrated?"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        TempDir dir;
        std::ofstream(dir.path / "first.csv") << csv(row.first);
        std::ofstream(dir.path / "after.csv") << csv(row.after);
        const Outcome run = sweep({"first.csv", "--frequency", "14.2", "--element-length", "10m", "--after",
                                   "after.csv", "--changed-by", row.changed_by, "--json", "run.json"},
                                  dir.path);
        ASSERT_EQ(run.status, 0) << run.err;
        expect_only_warning(run, Json::parse(read_file(dir.path / "run.json")), row.warning);
    }
}

// The points are counted as the design takes them: moved through --through
// to the feed point. The count and the span are checked against the moved
// points the run writes (its CSV), and the sweep's own points that the
// analyzer wrote are no longer what is counted.
TEST(SweepWarnings, UncalibratedPointsAreCountedAsMoved) {
    struct Row {
        const char* label;
        std::function<double(double)> r;  // at the analyzer
        std::vector<std::string> line;    // the --through options
        int raw;                          // points with R <= 0 at the analyzer
    } rows[] = {
        // R 0.05 ohm at the analyzer (|S| just below 1) is fine there;
        // moved through 3 dB of line its |S| passes 1.
        {"passes 1 only once moved", [](double f) { return f < 13.895 ? 0.05 : 22.0; },
         {"--through", "1m", "--through-loss", "3"}, 0},
        // More loss moves more points past 1 than the file holds.
        {"more once moved than in the file", [](double f) { return f < 13.845 ? -0.5 : f < 13.895 ? 0.05 : 22.0; },
         {"--through", "1m", "--through-loss", "3"}, 5},
        // A lossless line keeps |S|: the same points either way.
        {"a lossless line keeps them", [](double f) { return f < 13.895 ? -0.5 : 22.0; }, {"--through", "1m"}, 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const Curve curve{13.8, 14.6, 80, row.r, dipole_x};
        TempDir dir;
        std::ofstream(dir.path / "sweep.csv") << csv(curve);
        std::vector<std::string> arguments{"-", "--frequency", "14.2", "--band", "all", "--csv", "-"};
        arguments.insert(arguments.end(), row.line.begin(), row.line.end());
        const Outcome moved = sweep(arguments, dir.path, (dir.path / "sweep.csv").string());
        ASSERT_EQ(moved.status, 0) << moved.err;
        // The moved points with R <= 0, from the run's own CSV.
        std::istringstream lines(moved.out);
        std::string line;
        std::getline(lines, line);
        std::vector<std::string> negative;
        while (std::getline(lines, line)) {
            const auto first = line.find(',');
            if (std::stod(line.substr(first + 1)) <= 0.0) negative.push_back(line.substr(0, first));
        }
        ASSERT_GE(negative.size(), 2u);
        EXPECT_GE(negative.size(), static_cast<std::size_t>(row.raw));
        const auto mhz = [](const std::string& hz) { return hairpin::sweep::mhz_text(std::stod(hz)); };
        const std::string expected = "hairpin-sweep: warning: " + std::to_string(negative.size()) + " points from " +
                                     mhz(negative.front()) + " to " + mhz(negative.back()) +
                                     " MHz have |S| >= 1 (R <= 0 ohms) once moved to the feed point through the "
                                     "--through line, which no antenna gives: is the analyzer calibrated, and is the "
                                     "line as long and as lossy as given (--through, --through-vf, --through-loss)?\n";
        EXPECT_NE(moved.err.find(expected), std::string::npos) << moved.err;
        if (row.raw > 0 && static_cast<std::size_t>(row.raw) != negative.size()) {
            EXPECT_EQ(moved.err.find(" " + std::to_string(row.raw) + " points"), std::string::npos) << moved.err;
        }
    }
}

// R <= 0 in NEC-2 output is a model's source taking power from the others,
// not an uncalibrated analyzer: the question asked is the source's.
TEST(SweepWarnings, NegativeResistanceFromAModelAsksForTheSource) {
    std::string model = read_file(fixtures + "/nec/yagi_20m.out");
    const std::string first_r = "  2.9303E+01 -5.3221E+01";
    const auto at = model.find(first_r);
    ASSERT_NE(at, std::string::npos);
    model.replace(at, first_r.size(), " -2.9303E+01 -5.3221E+01");
    TempDir dir;
    std::ofstream(dir.path / "model.out") << model;
    const Outcome run = sweep({"model.out", "--frequency", "14.2"}, dir.path);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find(" MHz has |S| >= 1 (R <= 0 ohms), which no antenna gives alone: is this source (--source) "
                           "the driven element's?\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("analyzer"), std::string::npos) << run.err;
}

TEST(SweepWarnings, TheExampleSweepIsClean) {
    TempDir dir;
    const Outcome run =
        sweep({std::string(HAIRPIN_SOURCE_DIR) + "/examples/driven_element_20m.s1p", "--frequency", "14.2", "--wire",
               "2mm", "--spacing", "25mm"},
              dir.path);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
}

// Designs that hang on the sampling, on sweeps of known models
// (make_fixtures.py): the coarse and the jittered one warn, the fine and the
// clean one of the same model do not, and the unit slips of --wire and
// --spacing are said. Each row's warnings by their beginnings, in order;
// "{leg}" in one stands for the leg the run cuts (the JSON's, in mm).
TEST(SweepWarnings, FragileDesigns) {
    const std::string example = std::string(HAIRPIN_SOURCE_DIR) + "/examples/driven_element_20m.s1p";
    struct Row {
        const char* label;
        std::string file;
        std::vector<std::string> options;
        std::vector<std::string> starts;  // empty: no warning at all
    } rows[] = {
        {"loop-like antenna every 2 kHz", "sharp_fine.s1p", {"--frequency", "14.15"}, {}},
        {"the same at its resonance", "sharp_fine.s1p", {"--frequency", "14.2"}, {}},
        // The resonance is 2 x 25 / (4 pi 40 uH) = 99.5 kHz wide.
        {"the same every 40 kHz", "sharp_coarse.s1p", {"--frequency", "14.15"},
         {"the resonance at 14.2", "the band within SWR 2 with the hairpin is "}},
        // A fit over coarse points across the resonance: moved by one point
        // it moves the leg.
        {"the same fitted over 5 points", "sharp_coarse.s1p", {"--frequency", "14.15", "--smooth", "5"},
         {"the resonance at 14.2", "the band within SWR 2 with the hairpin is ", "the leg of {leg} mm becomes "}},
        {"a clean sweep every 1 kHz", "noise_clean.s1p", {"--frequency", "14.2"}, {}},
        {"the same jittered by up to 0.6 ohms", "noise_jitter.s1p", {"--frequency", "14.2"},
         {"the leg of {leg} mm becomes "}},
        {"the jittered one fitted over 21 points", "noise_jitter.s1p", {"--frequency", "14.2", "--smooth", "21"}, {}},
        {"without --wire, the hairpin's reactance", "noise_jitter.s1p", {"--frequency", "14.2", "--no-wire"},
         {"the hairpin's reactance of "}},
        // Unit slips: 3.1 / 3 and 50 / 30 diameters.
        {"wires 0.1 mm apart", example, {"--frequency", "14.2", "--wire", "3mm", "--spacing", "3.1mm"},
         {"the spacing, 3.1 mm, is 1.03 wire diameters (3.0 mm): below 5 "}},
        {"a 3 cm wire", example, {"--frequency", "14.2", "--wire", "3cm", "--spacing", "50mm"},
         {"the spacing, 5.00 cm, is 1.67 wire diameters (3.00 cm): below 5 "}},
        {"5 diameters exactly", example, {"--frequency", "14.2", "--wire", "5mm", "--spacing", "25mm"}, {}},
        {"a leg shorter than twice the spacing", example,
         {"--frequency", "14.2", "--wire", "2mm", "--spacing", "200mm"},
         {"the leg, {leg} mm, is shorter than twice the spacing (200.0 mm): "}},
        {"the ideal line's leg too", example,
         {"--frequency", "14.2", "--wire", "2mm", "--spacing", "100mm", "--model", "stub"},
         {"the leg, {leg} mm, is shorter than twice the spacing (100.0 mm): "}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        TempDir dir;
        std::vector<std::string> args{row.file.front() == '/' ? row.file : fixtures + "/" + row.file};
        bool wire = true;
        for (const std::string& option : row.options) {
            if (option == "--no-wire") {
                wire = false;
            } else {
                args.push_back(option);
            }
        }
        const bool own_wire = std::find(args.begin(), args.end(), "--wire") != args.end();
        if (wire && !own_wire) args.insert(args.end(), {"--wire", "2mm", "--spacing", "25mm"});
        args.insert(args.end(), {"--json", "run.json"});
        const Outcome run = sweep(args, dir.path);
        ASSERT_EQ(run.status, 0) << run.err;
        const Json j = Json::parse(read_file(dir.path / "run.json"));
        const Json& warnings = j["warnings"];
        ASSERT_EQ(warnings.size(), row.starts.size()) << run.err;
        std::string err;
        for (std::size_t i = 0; i < row.starts.size(); ++i) {
            const std::string warning = warnings[i].get<std::string>();
            std::string start = row.starts[i];
            if (const auto at = start.find("{leg}"); at != std::string::npos) {
                const Json& leg = j["loop"]["leg_length_m"].is_number() ? j["loop"]["leg_length_m"]
                                                                        : j["loop"]["line_model_leg_length_m"];
                char mm[32];
                std::snprintf(mm, sizeof mm, "%.1f", leg.get<double>() * 1000.0);
                start.replace(at, 5, mm);
            }
            EXPECT_EQ(warning.rfind(start, 0), 0u) << warning;
            err += "hairpin-sweep: warning: " + warning + "\n";
        }
        EXPECT_EQ(run.err, err);
    }
}

// The antenna of sharp_five.s1p at 14.15 MHz: R 25 + the tank's, about
// 25.3 ohms; between its points at 14.0 MHz (on the tank's peak, 175 ohms)
// and 14.2 MHz, R is interpolated to 62.6.
double loop_like_r(double f_hz) {
    const double pi = 3.14159265358979323846;
    const double w = 2 * pi * f_hz, w0 = 2 * pi * 14.0e6;
    const double lp = 150.0 / (1000.0 * w0), cp = 1.0 / (w0 * w0 * lp);
    const std::complex<double> tank = 1.0 / std::complex<double>(1.0 / 150.0, w * cp - 1.0 / (w * lp));
    return 25.0 + tank.real();
}

TEST(SweepWarnings, TooCoarseToTellIsNotCannotMatch) {
    TempDir dir;
    const Outcome coarse = sweep({fixtures + "/sharp_five.s1p", "--frequency", "14.15"}, dir.path);
    EXPECT_EQ(coarse.status, 1);
    EXPECT_NE(coarse.err.find("at 14.15 MHz Ra is 62."), std::string::npos) << coarse.err;
    EXPECT_NE(coarse.err.find("cannot match this antenna, as far as these points tell: the points around it (14 and "
                              "14.2 MHz, 200 kHz apart) have R 175.00 and 25.19 ohms"),
              std::string::npos)
        << coarse.err;
    EXPECT_NE(coarse.err.find("the sweep is too coarse to tell: sweep finer around F"), std::string::npos)
        << coarse.err;
    // The fine sweep of the same antenna matches it there.
    const Outcome fine = sweep({fixtures + "/sharp_fine.s1p", "--frequency", "14.15", "--json", "run.json"}, dir.path);
    ASSERT_EQ(fine.status, 0) << fine.err;
    const Json j = Json::parse(read_file(dir.path / "run.json"));
    EXPECT_NEAR(j["at_frequency"]["r_ohm"].get<double>(), loop_like_r(14.15e6), 1e-9);
    // An Ra beyond the line with nothing matchable around it is not blamed
    // on the sampling: it gets the line or transformer that would match.
    const Outcome far = sweep({fixtures + "/sharp_fine.s1p", "--frequency", "14"}, dir.path);
    EXPECT_EQ(far.status, 1);
    EXPECT_NE(far.err.find("so it cannot match this antenna; it would on a line above that"), std::string::npos)
        << far.err;
    EXPECT_EQ(far.err.find("too coarse"), std::string::npos) << far.err;
    // The coarse sweep's Ra is not the antenna's: nothing is suggested for it.
    EXPECT_EQ(coarse.err.find("it would on a line above that"), std::string::npos) << coarse.err;
}

// The model of noise_jitter.s1p (make_fixtures.py): R 22 + 5 (f - 14.2 MHz)
// per MHz, X of 9.9 uH and 12.57 pF in series; R jittered uniformly by up to
// 0.6 ohms (0.35 RMS), X by up to 0.05.
TEST(SweepWarnings, SmoothingBringsRaAndXaBackToTheModel) {
    const double pi = 3.14159265358979323846;
    const double w = 2 * pi * 14.2e6;
    const double model_x = w * 9.9e-6 - 1.0 / (w * 12.57e-12);
    TempDir dir;
    const Outcome run = sweep({fixtures + "/noise_jitter.s1p", "--frequency", "14.2", "--wire", "2mm", "--spacing",
                               "25mm", "--smooth", "21", "--json", "run.json", "--svg", "run.svg"},
                              dir.path);
    ASSERT_EQ(run.status, 0) << run.err;
    const Json j = Json::parse(read_file(dir.path / "run.json"));
    // A parabola's value at the centre of 21 points holds about 0.33 of the
    // points' noise (0.12 ohms of R): within three times that.
    EXPECT_NEAR(j["at_frequency"]["r_ohm"].get<double>(), 22.0, 0.35);
    EXPECT_NEAR(j["at_frequency"]["x_ohm"].get<double>(), model_x, 0.03);
    const Json& s = j["smoothing"];
    EXPECT_EQ(s["points"], 21);
    EXPECT_EQ(s["order"], 2);
    EXPECT_EQ(s["low_hz"], 14.19e6);
    EXPECT_EQ(s["high_hz"], 14.21e6);
    // The residual is about the jitter's RMS, 0.6 / sqrt(3) = 0.35 for R and
    // 0.05 / sqrt(3) = 0.03 for X.
    EXPECT_GT(s["r_rms_ohm"].get<double>(), 0.2);
    EXPECT_LT(s["r_rms_ohm"].get<double>(), 0.5);
    EXPECT_LT(s["x_rms_ohm"].get<double>(), 0.05);
    EXPECT_NE(run.out.find("\n      (Ra and Xa fitted by least squares, a parabola through the 21 points from 14.19 "
                           "to 14.21 MHz; residual RMS R "),
              std::string::npos)
        << run.out;
    EXPECT_NE(read_file(dir.path / "run.svg").find("Ra, Xa at F fitted over 21 points"), std::string::npos);
    // Without --smooth nothing says so.
    const Outcome plain = sweep({fixtures + "/noise_jitter.s1p", "--frequency", "14.2", "--json", "plain.json"},
                                dir.path);
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_FALSE(Json::parse(read_file(dir.path / "plain.json")).contains("smoothing"));
    EXPECT_EQ(plain.out.find("fitted"), std::string::npos);
    // More points than the sweep holds: an error that says so.
    const Outcome many = sweep({fixtures + "/sharp_five.s1p", "--frequency", "14.2", "--smooth", "6"}, dir.path);
    EXPECT_EQ(many.status, 1);
    EXPECT_NE(many.err.find("--smooth 6 fits that many points nearest F, but the sweep has 5"), std::string::npos)
        << many.err;
}

}  // namespace
