// The analysis of hairpin-sweep against computations made here, row by row:
// interpolation at F, the hairpin across frequency, SWR, bands and their
// edges, the summaries, lengths with units, numbers as text and axis ticks.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "sweep/numbers/number_text.h"
#include "sweep/cli/options.h"
#include "sweep/numbers/portable_math.h"
#include "sweep/output/report_text.h"
#include "sweep/output/svg_chart.h"
#include "sweep/analysis/sweep_curves.h"
#include "sweep/analysis/sweep_design.h"

namespace hairpin::sweep {
namespace {

// Infinity stands for an SWR whose reflection magnitude is 1 or more.
constexpr double inf = std::numeric_limits<double>::infinity();

// Values between points are straight-line interpolations. At 14.55 MHz, a quarter of the way from
// 14.4 to 15.0, R = 30 + 0.25 * 30 = 37.5 and X = -20 + 0.25 * 60 = -5. Even 1 Hz outside the
// sweep gives no value.
TEST(SweepInterpolation, Table) {
    const std::vector<SweepPoint> points{{14.0e6, 20.0, -40.0}, {14.4e6, 30.0, -20.0}, {15.0e6, 60.0, 40.0}};
    struct Row {
        const char* label;
        double f;
        bool inside;
        double r, x;
    } rows[] = {
        {"first point exactly", 14.0e6, true, 20.0, -40.0},
        {"middle point exactly", 14.4e6, true, 30.0, -20.0},
        {"last point exactly", 15.0e6, true, 60.0, 40.0},
        {"halfway in the first interval", 14.2e6, true, 25.0, -30.0},
        {"a quarter into the second interval", 14.55e6, true, 37.5, -5.0},
        {"just below the sweep", 13.999999e6, false, 0, 0},
        {"above the sweep", 15.1e6, false, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const auto at = interpolate_impedance(points, row.f);
        ASSERT_EQ(at.has_value(), row.inside);
        if (!row.inside) continue;
        EXPECT_NEAR(at->r_ohm, row.r, 1e-12);
        EXPECT_NEAR(at->x_ohm, row.x, 1e-12);
    }
    EXPECT_FALSE(interpolate_impedance({}, 14e6).has_value()) << "an empty sweep has no value anywhere";
    const std::vector<SweepPoint> single{{14.2e6, 25.0, -30.0}};
    EXPECT_TRUE(interpolate_impedance(single, 14.2e6).has_value()) << "a one-point sweep at its point";
    EXPECT_FALSE(interpolate_impedance(single, 14.3e6).has_value()) << "a one-point sweep elsewhere";
}

// Checks the design against numbers worked here: the required reactance, the hairpin's reactance
// and inductance, the trim, and the loop's impedance and length.
TEST(SweepDesign, TheDialoguesExampleCase) {
    // The dialogue's own example: 14.2 MHz, 50 ohms, 25 - 30j, d 0.1, S 1.
    DesignInputs inputs;
    inputs.frequency_mhz = 14.2;
    inputs.line_ohm = 50.0;
    // The single-precision frequency and line impedance are set to the same values as the doubles.
    inputs.Freq = 14.2f;
    inputs.FLI = 50.0f;
    inputs.at_f = {25.0, -30.0};
    inputs.hairpin = Hairpin{{0.1, LengthUnit::in}, {1.0, LengthUnit::in}, 1.0};
    const SweepDesign d = design_at(inputs);
    // sqrt((50 - 25) 25) = 25; XHP = (25^2 + 25^2) / 25 = 50.
    EXPECT_EQ(d.match.XaReq, -25.0f);
    EXPECT_EQ(d.match.XHP, 50.0f);
    // 50 ohms at 14.2 MHz: XHP / (2 pi f) with f in MHz, about 0.56.
    EXPECT_NEAR(d.match.L, 50.0 / (2 * std::numbers::pi * 14.2), 1e-6);
    // The trim is required minus measured: -25 - (-30) = +5.
    EXPECT_DOUBLE_EQ(d.trim_ohm, 5.0) << "-25 required, -30 measured: the reactance must rise";
    // Z0HP = 120 acosh(2 (S/d)^2 - 1) ~ 120 ln(2 S/d); length = atan(XHP/Z0HP) lambda / (2 pi).
    const double z0 = 188.365 / std::numbers::pi * std::acosh(2 * 100.0 - 1);
    // The wavelength in inches is c / f in metres, times 100 / 2.54.
    const double inches = std::atan(50.0 / z0) * (2.9979e8 / 14.2e6 * 100 / 2.54) / (2 * std::numbers::pi);
    EXPECT_NEAR(d.loop.Z0HP, z0, 1e-3);
    EXPECT_NEAR(d.loop_length_in, inches, 1e-4);
    EXPECT_NEAR(d.loop_length_m, inches * 0.0254, 1e-6);

    inputs.hairpin->velocity_factor = 0.5;
    inputs.hairpin->spacing = {2.54, LengthUnit::cm};  // 1 in, in another unit
    const SweepDesign half = design_at(inputs);
    // 2.54 cm is converted to the wire's unit, inches, so S is 1.
    EXPECT_FLOAT_EQ(half.S, 1.0f) << "the spacing is taken in the wire's unit";
    EXPECT_NEAR(half.loop_length_in, d.loop_length_in * 0.5, 1e-5) << "velocity factor 0.5 halves the loop";
}

TEST(SweepCurves, HairpinAcrossFrequency) {
    // 50 ohms of reactance at 14 MHz for both. The stub's 300 is the factor in front of the
    // tangent in the rows below.
    const HairpinAcross inductor{HairpinModel::inductor, 50.0, 0.0, 14e6};
    const HairpinAcross stub{HairpinModel::stub, 50.0, 300.0, 14e6};
    struct Row {
        const char* label;
        const HairpinAcross& h;
        double f;
        double expected;
    } rows[] = {
        {"inductor at F", inductor, 14e6, 50.0},
        {"inductor at 2F doubles", inductor, 28e6, 100.0},
        {"inductor at F/2 halves", inductor, 7e6, 25.0},
        {"stub at F", stub, 14e6, 50.0},
        {"stub at 2F: tan of twice the angle", stub, 28e6, 300.0 * std::tan(2 * std::atan(50.0 / 300.0))},
        {"stub at 1.1 F", stub, 15.4e6, 300.0 * std::tan(1.1 * std::atan(50.0 / 300.0))},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_NEAR(hairpin_reactance(row.h, row.f), row.expected, 1e-9 * std::abs(row.expected));
    }
}

// SWR = (1 + |G|) / (1 - |G|), infinite once |G| reaches 1. Pure reactance, a short and negative
// resistance all do. For 75 on 50, G = 25/125 = 0.2 and the SWR is 1.2/0.8 = 1.5.
TEST(SweepCurves, SwrOfImpedances) {
    struct Row {
        const char* label;
        std::complex<double> z;
        double line;
        double expected;
    } rows[] = {
        {"matched", {50, 0}, 50, 1.0},
        {"half the line", {25, 0}, 50, 2.0},
        {"twice the line", {100, 0}, 50, 2.0},
        {"75 on 50", {75, 0}, 50, 1.5},
        {"pure reactance: |G| = 1", {0, 30}, 50, inf},
        {"short circuit", {0, 0}, 50, inf},
        {"a large pure reactance", {0, -12345.678}, 50, inf},
        {"negative resistance", {-10, 0}, 50, inf},
        // |G| for 50 + 50j on 50: |50j / (100 + 50j)| = 50 / sqrt(12500).
        {"50 + 50j", {50, 50}, 50, (1 + 50 / std::sqrt(12500.0)) / (1 - 50 / std::sqrt(12500.0))},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const double s = swr(row.z, row.line);
        // The reflection coefficient itself, against its definition.
        const std::complex<double> g = reflection(row.z, row.line);
        const std::complex<double> expected_g = (row.z - row.line) / (row.z + row.line);
        EXPECT_NEAR(g.real(), expected_g.real(), 1e-15);
        EXPECT_NEAR(g.imag(), expected_g.imag(), 1e-15);
        if (std::isinf(row.expected)) {
            EXPECT_TRUE(std::isinf(s));
        } else {
            EXPECT_NEAR(s, row.expected, 1e-12);
        }
    }
    // A parallel pair: 100 || j100 = (100 j100) / (100 + j100) = 50 + 50j.
    const std::complex<double> z = with_hairpin({100, 0}, 100);
    EXPECT_NEAR(z.real(), 50.0, 1e-12);
    EXPECT_NEAR(z.imag(), 50.0, 1e-12);
}

TEST(SweepPortableMath, AgainstTheCLibrary) {
    // glibc's tan and atan are within an ulp: a few ulp apart at most.
    struct Row {
        const char* label;
        double x;
    } rows[] = {
        {"zero", 0.0},
        {"tiny", 1e-9},
        {"a small stub angle", 0.1234},
        {"near pi/4, below", 0.7853981},
        {"near pi/4, above", 0.7853982},
        {"one radian", 1.0},
        {"near a pole, below pi/2", 1.5707},
        {"beyond pi/2 (odd quadrant)", 2.0},
        {"3 pi/4", 2.356194490192345},
        {"negative", -0.6},
        {"several turns", 10.5},
        {"far out", 12345.678},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const double expected = std::tan(row.x);
        // The tangent is compared relative to its size. The 1e-300 term gives a zero result a
        // tolerance above zero.
        EXPECT_NEAR(portable_tan(row.x), expected, 8 * std::numeric_limits<double>::epsilon() * std::abs(expected) +
                                                       1e-300);
        EXPECT_NEAR(portable_atan(row.x), std::atan(row.x), 2 * std::numeric_limits<double>::epsilon());
    }
    // The tangent of infinity must be NaN.
    EXPECT_TRUE(std::isnan(portable_tan(inf)));
    struct Division {
        const char* label;
        std::complex<double> n, d;
    } divisions[] = {
        {"real by real", {6, 0}, {3, 0}},
        {"by j", {1, 0}, {0, 1}},
        {"general", {3.5, -2.25}, {-1.5, 4.0}},
        {"an antenna on the line", {-25, -30}, {75, -30}},
    };
    for (const Division& row : divisions) {
        SCOPED_TRACE(row.label);
        const std::complex<double> got = divide(row.n, row.d), expected = row.n / row.d;
        // Each part is compared within 1e-15 of the quotient's magnitude.
        EXPECT_NEAR(got.real(), expected.real(), 1e-15 * std::abs(expected));
        EXPECT_NEAR(got.imag(), expected.imag(), 1e-15 * std::abs(expected));
    }
    EXPECT_EQ(magnitude({3, 4}), 5.0);
}

// The hairpin is an inductor of 45 ohms at 14 MHz, so jX = j 45 f / 14 MHz. The trim of -12 ohms
// is applied to the antenna's X before the hairpin goes in parallel.
TEST(SweepCurves, ComputedCurvesMatchTheirDefinitions) {
    const std::vector<SweepPoint> points{{13e6, 20, -30}, {14e6, 25, -10}, {15e6, 30, 20}};
    const HairpinAcross h{HairpinModel::inductor, 45.0, 0.0, 14e6};
    const auto curves = compute_curves(points, h, 50.0, -12.0);
    ASSERT_EQ(curves.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const double f = points[i].frequency_hz;
        const std::complex<double> za(points[i].r_ohm, points[i].x_ohm);
        const std::complex<double> jx(0, 45.0 * f / 14e6);
        const auto swr_of = [](std::complex<double> zin) {
            const double g = std::abs((zin - 50.0) / (zin + 50.0));
            return (1 + g) / (1 - g);
        };
        EXPECT_NEAR(curves[i].swr_antenna, swr_of(za), 1e-12);
        EXPECT_NEAR(curves[i].swr_hairpin, swr_of(1.0 / (1.0 / za + 1.0 / jx)), 1e-12);
        EXPECT_NEAR(curves[i].swr_trimmed, swr_of(1.0 / (1.0 / (za - std::complex<double>(0, 12)) + 1.0 / jx)), 1e-12);
    }
}

// Each edge is where the straight line between the last point inside and the first point outside
// crosses the limit. In "edges a quarter in", 5 to 1 crosses 2 at 3/4 of the way from 1 to 2 MHz,
// which is 1.75 MHz. An infinite neighbour puts the edge at the last inside point. A band that
// reaches the sweep's end is open there.
TEST(SweepBands, EdgesByLinearInterpolation) {
    const std::vector<double> f{1e6, 2e6, 3e6, 4e6, 5e6};
    struct Row {
        const char* label;
        std::vector<double> s;
        double around, limit;
        bool found;
        double low, high;
        bool open_low, open_high;
    } rows[] = {
        {"both edges halfway", {3, 1, 1, 3, 5}, 2.5e6, 2.0, true, 1.5e6, 3.5e6, false, false},
        {"edges a quarter in", {5, 1, 1, 5, 9}, 2.5e6, 2.0, true, 1.75e6, 3.25e6, false, false},
        {"open below", {1, 1, 1, 3, 5}, 2e6, 2.0, true, 1e6, 3.5e6, true, false},
        {"open above", {5, 3, 1, 1, 1}, 4e6, 2.0, true, 2.5e6, 5e6, false, true},
        {"open both ways", {1.1, 1.2, 1.3, 1.2, 1.1}, 3e6, 2.0, true, 1e6, 5e6, true, true},
        {"around a point between an inside and an outside point", {3, 1, 3, 3, 3}, 2.4e6, 2.0, true, 1.5e6,
         2.5e6, false, false},
        {"the SWR at x is above the bound", {3, 1, 3, 3, 3}, 3e6, 2.0, false, 0, 0, false, false},
        {"an infinite neighbour: the edge at the last point inside", {inf, 1.5, 1.5, inf, inf}, 2.5e6, 2.0,
         true, 2e6, 3e6, false, false},
        {"a point exactly on the bound is inside", {3, 2, 1, 2, 3}, 3e6, 2.0, true, 2e6, 4e6, false, false},
        {"a second dip beyond a peak is not counted", {1, 3, 1, 1, 1}, 4e6, 2.0, true, 2.5e6, 5e6, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const Band band = band_around(f, row.s, row.around, row.limit);
        ASSERT_EQ(band.found, row.found);
        if (!row.found) continue;
        EXPECT_NEAR(band.low_hz, row.low, 1e-6);
        EXPECT_NEAR(band.high_hz, row.high, 1e-6);
        EXPECT_EQ(band.open_low, row.open_low);
        EXPECT_EQ(band.open_high, row.open_high);
        EXPECT_NEAR(band.width_hz(), row.high - row.low, 1e-6);
    }
}

TEST(SweepBands, SummaryAroundFOrAroundTheLowest) {
    const std::vector<double> f{1e6, 2e6, 3e6, 4e6, 5e6, 6e6};
    struct Row {
        const char* label;
        std::vector<double> s;
        double design;
        double lowest, lowest_at;
        bool limit_around_f, tight_around_f;
        double limit_low, limit_high;
    } rows[] = {
        {"F inside both bands", {3, 1, 1.1, 1, 3, 6}, 3e6, 1.0, 2e6, true, true, 1.5e6, 4.5e6},
        {"F above 1.5 but within 2", {3, 1, 1.75, 3, 4, 6}, 3e6, 1.0, 2e6, true, false, 1.5e6, 3.2e6},
        {"F outside: around the lowest", {3, 1, 1, 3, 4, 6}, 5e6, 1.0, 2e6, false, false, 1.5e6, 3.5e6},
        {"the first of two equal lowest values", {1.3, 4, 4, 1.3, 4, 6}, 3e6, 1.3, 1e6, false, false, 1e6, 1e6 + 1e6 * 0.7 / 2.7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const CurveSummary s = summarise(f, row.s, row.design, 2.0);
        EXPECT_EQ(s.lowest_swr, row.lowest);
        EXPECT_EQ(s.lowest_at_hz, row.lowest_at);
        EXPECT_EQ(s.at_limit.around_f, row.limit_around_f);
        EXPECT_EQ(s.at_1_5.around_f, row.tight_around_f);
        ASSERT_TRUE(s.at_limit.found);
        EXPECT_NEAR(s.at_limit.low_hz, row.limit_low, 1e-6);
        EXPECT_NEAR(s.at_limit.high_hz, row.limit_high, 1e-6);
    }
}

// A length is a positive number, then an optional blank, then a lower-case unit of mm, cm, m or
// in. Anything else, including a bare number, gives no value.
TEST(SweepOptions, Lengths) {
    struct Row {
        const char* label;
        const char* text;
        bool ok;
        double value;
        LengthUnit unit;
    } rows[] = {
        {"millimetres", "2mm", true, 2.0, LengthUnit::mm},
        {"inches with a fraction", "0.125in", true, 0.125, LengthUnit::in},
        {"a blank before the unit", "1.5 cm", true, 1.5, LengthUnit::cm},
        {"metres with an exponent", "1e-3m", true, 1e-3, LengthUnit::m},
        {"no unit", "2", false, 0, LengthUnit::mm},
        {"unknown unit", "2ft", false, 0, LengthUnit::mm},
        {"unit alone", "mm", false, 0, LengthUnit::mm},
        {"zero", "0mm", false, 0, LengthUnit::mm},
        {"negative", "-2mm", false, 0, LengthUnit::mm},
        {"not a number", "twomm", false, 0, LengthUnit::mm},
        {"unit in capitals", "2MM", false, 0, LengthUnit::mm},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const auto length = parse_length(row.text);
        ASSERT_EQ(length.has_value(), row.ok);
        if (!row.ok) continue;
        EXPECT_EQ(length->value, row.value);
        EXPECT_EQ(length->unit, row.unit);
    }
    // 2 inches are 2 * 0.0254 = 0.0508 m, and 0.0508 m is 50.8 mm.
    EXPECT_DOUBLE_EQ(to_metres({2.0, LengthUnit::in}), 0.0508);
    EXPECT_DOUBLE_EQ(from_metres(0.0508, LengthUnit::mm), 50.8);
}

// shortest gives the shortest digits that read back to the same value, with an exponent only for
// tiny values. fixed never shows "-0". The band text gives the width in kHz and marks an open edge
// with "(open)". When the band is not around F it ends in " *".
TEST(SweepText, NumbersAsText) {
    struct Row {
        const char* label;
        std::string got, expected;
    } rows[] = {
        {"shortest double", shortest(0.1), "0.1"},
        {"shortest single", shortest(0.1f), "0.1"},
        {"shortest single of a value a double shows long", shortest(static_cast<float>(1.0 / 3.0)), "0.33333334"},
        {"shortest of an integral double", shortest(14200000.0), "14200000"},
        {"shortest of a large double, without exponent", shortest(1.4e7), "14000000"},
        {"shortest of a tiny double, with exponent", shortest(2.5e-7), "2.5e-07"},
        {"shortest of a negative double", shortest(-59.25), "-59.25"},
        {"infinity", shortest(inf), "inf"},
        {"fixed rounds", fixed(2.0786, 3), "2.079"},
        {"fixed keeps zeros", fixed(14.2, 3), "14.200"},
        {"no negative zero", fixed(-0.0004, 2), "0.00"},
        {"megahertz trimmed", mhz_text(14.2e6), "14.2"},
        {"megahertz whole", mhz_text(14e6), "14"},
        {"megahertz to the hertz", mhz_text(14000001.0), "14.000001"},
        {"trim upwards", trim_sentence(5.0), "Xa must change by +5.00 ohms: lengthen the element"},
        {"trim downwards", trim_sentence(-12.346), "Xa must change by -12.35 ohms: shorten the element"},
        {"band", band_text({true, 14.0e6, 14.4e6, false, false, true}), "14.000 to 14.400 MHz (400 kHz)"},
        {"band open below", band_text({true, 13.5e6, 14.4e6, true, false, true}),
         "13.500 (open) to 14.400 MHz (900 kHz)"},
        {"band around the lowest", band_text({true, 14.0e6, 14.4e6, false, false, false}),
         "14.000 to 14.400 MHz (400 kHz) *"},
        {"no band", band_text({}), "none"},
    };
    for (const Row& row : rows) EXPECT_EQ(row.got, row.expected) << row.label;

    struct Parse {
        const char* label;
        const char* text;
        bool ok;
        double value;
    } parses[] = {
        {"plain", "14.2", true, 14.2},     {"leading plus", "+50", true, 50},   {"exponent", "1e1", true, 10},
        {"trailing text", "14.2x", false, 0}, {"empty", "", false, 0},          {"two signs", "+-1", false, 0},
        {"infinity", "inf", false, 0},      {"not a number", "nan", false, 0}, {"blank inside", "1 4", false, 0},
    };
    // Scaled by 10^6 in one rounding: 14.2 * 1e6 as doubles happens to round
    // back, but the test below is against the decimal itself.
    struct Scaled {
        const char* label;
        const char* text;
        double expected;
    } scaled[] = {
        {"plain", "14.6", 14600000.0},
        {"with its own exponent", "1.46e1", 14600000.0},
        {"a fraction of a hertz", "14.0000005", 14000000.5},
        {"many digits", "0.1234567891", 123456.7891},
    };
    for (const Scaled& row : scaled) {
        SCOPED_TRACE(row.label);
        // The decimal is scaled by 10^6 with one rounding, so 14.0000005 gives exactly 14000000.5
        // Hz.
        EXPECT_EQ(parse_scaled(row.text, 6), std::optional<double>(row.expected));
    }
    // Trailing text makes the scaled parse fail, as it does for parse_number.
    EXPECT_FALSE(parse_scaled("14.6x", 6).has_value());
    // A single straight from the decimal: just above 1 + 2^-24, the midpoint
    // between the singles 1 and 1 + 2^-23, so it rounds up; the double
    // nearest it is the midpoint itself, which rounds to even, down
    // ("double rounding").
    const char* tricky = "1.00000005960464477539062500000001";
    EXPECT_EQ(parse_single(tricky), std::optional<float>(1.00000012f)) << "rounded once, upwards";
    EXPECT_EQ(static_cast<float>(*parse_number(tricky)), 1.0f) << "through a double it rounds twice, to even";
    // A leading plus and an exponent are accepted. Trailing text, an inner blank, two signs, inf,
    // nan and the empty string are rejected.
    for (const Parse& row : parses) {
        SCOPED_TRACE(row.label);
        const auto value = parse_number(row.text);
        ASSERT_EQ(value.has_value(), row.ok);
        if (row.ok) {
            EXPECT_EQ(*value, row.value);
        }
    }
}

// The tick checks for the chart's frequency axis. 144 to 146 MHz with step 0.5 gives five ticks,
// 144.0 to 146.0, with one decimal.
TEST(SweepChart, AxisTicks) {
    struct Row {
        const char* label;
        double low, high;
        double step;
        double first, last;
        int decimals;
    } rows[] = {
        {"an HF band", 13.5, 15.0, 0.2, 13.6, 15.0, 1},
        {"a narrow sweep", 13.8, 14.6, 0.2, 13.8, 14.6, 1},
        {"a wide sweep", 1.0, 30.0, 5.0, 5.0, 30.0, 0},
        {"a VHF sweep", 144.0, 146.0, 0.5, 144.0, 146.0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const Ticks ticks = nice_ticks(row.low, row.high);
        EXPECT_DOUBLE_EQ(ticks.step, row.step);
        ASSERT_GE(ticks.values.size(), 2u);
        EXPECT_LE(ticks.values.size(), 8u);
        EXPECT_NEAR(ticks.values.front(), row.first, 1e-9);
        EXPECT_NEAR(ticks.values.back(), row.last, 1e-9);
        EXPECT_EQ(ticks.decimals, row.decimals);
    }
}

}  // namespace
}  // namespace hairpin::sweep
