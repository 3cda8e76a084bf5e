// The report's texts: numbers as the outputs write them and the texts
// built from them, the loop length in each unit of --wire, and the window's
// line.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "sweep/numbers/number_text.h"
#include "sweep/output/report_text.h"

namespace hairpin::sweep {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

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
        EXPECT_EQ(parse_scaled(row.text, 6), std::optional<double>(row.expected));
    }
    EXPECT_FALSE(parse_scaled("14.6x", 6).has_value());
    // A single straight from the decimal: just above 1 + 2^-24, the midpoint
    // between the singles 1 and 1 + 2^-23, so it rounds up; the double
    // nearest it is the midpoint itself, which rounds to even, down
    // ("double rounding").
    const char* tricky = "1.00000005960464477539062500000001";
    EXPECT_EQ(parse_single(tricky), std::optional<float>(1.00000012f)) << "rounded once, upwards";
    EXPECT_EQ(static_cast<float>(*parse_number(tricky)), 1.0f) << "through a double it rounds twice, to even";
    for (const Parse& row : parses) {
        SCOPED_TRACE(row.label);
        const auto value = parse_number(row.text);
        ASSERT_EQ(value.has_value(), row.ok);
        if (row.ok) {
            EXPECT_EQ(*value, row.value);
        }
    }
}

TEST(ReportText, LoopLengthInTheWiresUnitThenMmAndInches) {
    // 0.3843 m = 384.3 mm = 38.43 cm = 15.130 in.
    struct Row {
        const char* label;
        LengthUnit unit;
        const char* expected;
    } rows[] = {
        {"mm", LengthUnit::mm, "each leg 384.3 mm (15.130 in)"},
        {"cm", LengthUnit::cm, "each leg 38.43 cm (384.3 mm, 15.130 in)"},
        {"m", LengthUnit::m, "each leg 0.384 m (384.3 mm, 15.130 in)"},
        {"in", LengthUnit::in, "each leg 15.130 in (384.3 mm)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(loop_length_text(0.3843, row.unit), row.expected);
    }
}

// A band's width as it is: "(1 kHz)" was printed for 700 Hz.
TEST(ReportText, BandWidthsAsTheyAre) {
    struct Row {
        const char* label;
        double low_hz, high_hz;
        const char* expected;
    } rows[] = {
        {"hundreds of kHz", 14.0e6, 14.24e6, "14.000 to 14.240 MHz (240 kHz)"},
        {"just 10 kHz", 14.0e6, 14.0099996e6, "14.000 to 14.010 MHz (10 kHz)"},
        {"under 10 kHz: a tenth", 14.0e6, 14.00246e6, "14.000 to 14.002 MHz (2.5 kHz)"},
        {"just 1 kHz", 14.0e6, 14.00099996e6, "14.000 to 14.001 MHz (1.0 kHz)"},
        {"under 1 kHz: hertz", 14.1751e6, 14.1758e6, "14.175 to 14.176 MHz (700 Hz)"},
        {"nothing", 14.2e6, 14.2e6, "14.200 to 14.200 MHz (0 Hz)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Band band;
        band.found = true;
        band.low_hz = row.low_hz;
        band.high_hz = row.high_hz;
        EXPECT_EQ(band_text(band), row.expected);
    }
}

TEST(ReportText, WindowLine) {
    struct Row {
        const char* label;
        BandWindow window;
        const char* expected;
    } rows[] = {
        {"around F", {WindowChoice::around_f, 13.49e6, 14.91e6, false}, "13.49 to 14.91 MHz (F +- 5 %, --band to change)"},
        {"narrow sweep", {WindowChoice::around_f, 14e6, 14.35e6, true},
         "14 to 14.35 MHz (the whole sweep, narrower than F +- 5 %)"},
        {"given", {WindowChoice::given, 14e6, 14.35e6, false}, "14 to 14.35 MHz (--band)"},
        {"all", {WindowChoice::all, 5e6, 200e6, true}, "5 to 200 MHz (the whole sweep, --band all)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(window_text(row.window), row.expected);
    }
}

}  // namespace
}  // namespace hairpin::sweep
