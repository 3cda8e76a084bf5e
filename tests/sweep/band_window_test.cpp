// The window a run reports on: --band read, and the window chosen for a
// sweep and F.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "sweep/analysis/band_window.h"

namespace hairpin::sweep {
namespace {

// Each row pairs a --band text with the request it must parse to, or nullopt for a refusal. Bounds
// are written in MHz and come back in Hz, so "14-14.35" gives 14e6 and 14.35e6. The Hz values are
// compared exactly, so "14.1-14.2" must give exactly 14100000 and 14200000. Exponents, with or
// without a sign, must land on the same doubles as the plain decimal. Only lower-case "all" is
// accepted as the keyword.
TEST(BandWindow, ParseBand) {
    struct Row {
        const char* label;
        const char* text;
        std::optional<BandRequest> expected;
    } rows[] = {
        {"all", "all", BandRequest{WindowChoice::all, 0, 0}},
        {"MHz bounds", "14-14.35", BandRequest{WindowChoice::given, 14e6, 14.35e6}},
        {"bounds read in their unit, once rounded", "14.1-14.2", BandRequest{WindowChoice::given, 14100000, 14200000}},
        {"exponents with a sign", "1.4e1-1.435e+1", BandRequest{WindowChoice::given, 14e6, 14.35e6}},
        {"negative exponent", "140e-1-14.35", BandRequest{WindowChoice::given, 14e6, 14.35e6}},
        {"reversed", "14.35-14", std::nullopt},
        {"equal", "14-14", std::nullopt},
        {"zero low", "0-14", std::nullopt},
        {"no dash", "14", std::nullopt},
        {"empty high", "14-", std::nullopt},
        {"words", "twenty-metres", std::nullopt},
        {"ALL in capitals", "ALL", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const std::optional<BandRequest> got = parse_band(row.text);
        // Checking presence first stops the row before either optional is dereferenced; when both
        // are empty, the refusal is all there is to check.
        ASSERT_EQ(got.has_value(), row.expected.has_value());
        if (!got) continue;
        EXPECT_EQ(got->choice, row.expected->choice);
        EXPECT_EQ(got->low_hz, row.expected->low_hz);
        EXPECT_EQ(got->high_hz, row.expected->high_hz);
    }
}

// For the clipped rows, with F = 14.2 MHz, 5 % is 0.71 MHz, giving 13.49 to 14.91 MHz; a sweep
// from 13.5 MHz keeps 14.91 and raises the bottom to 13.5. When both ends are clipped the window
// is the whole sweep and whole_sweep is set, as it is for all and for given bounds equal to the
// sweep's ends. Given bounds outside the sweep, or not holding F, are refused.
TEST(BandWindow, ChooseWindow) {
    // A value-initialised request; the rows that use it expect the F ± 5 % window and that same
    // choice back.
    const BandRequest around{};
    struct Row {
        const char* label;
        BandRequest request;
        double first_hz, last_hz, f_hz;
        double low_hz, high_hz;  // 0, 0: no window
        bool whole_sweep;
    } rows[] = {
        {"F +- 5 % inside a wide sweep", around, 5e6, 200e6, 38e6, 36.1e6, 39.9e6, false},
        {"clipped at the low end", around, 13.5e6, 15e6, 14.2e6, 13.5e6, 14.91e6, false},
        {"clipped at the high end", around, 13e6, 14.5e6, 14.2e6, 13.49e6, 14.5e6, false},
        {"a narrow sweep is taken whole", around, 14e6, 14.35e6, 14.2e6, 14e6, 14.35e6, true},
        {"all", {WindowChoice::all, 0, 0}, 5e6, 200e6, 38e6, 5e6, 200e6, true},
        {"given", {WindowChoice::given, 14e6, 14.35e6}, 13e6, 15e6, 14.2e6, 14e6, 14.35e6, false},
        {"given, the sweep's own ends", {WindowChoice::given, 13e6, 15e6}, 13e6, 15e6, 14.2e6, 13e6, 15e6, true},
        {"given beyond the sweep", {WindowChoice::given, 12e6, 14.35e6}, 13e6, 15e6, 14.2e6, 0, 0, false},
        {"given without F", {WindowChoice::given, 14.25e6, 14.35e6}, 13e6, 15e6, 14.2e6, 0, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const auto got = choose_window(row.request, row.first_hz, row.last_hz, row.f_hz);
        // A zero low bound marks a row that must be refused with a non-empty message.
        if (row.low_hz == 0.0) {
            ASSERT_FALSE(got.has_value());
            EXPECT_FALSE(got.error().empty());
            continue;
        }
        // On an unexpected refusal the message is printed with the failure.
        ASSERT_TRUE(got.has_value()) << got.error();
        // Compared to within a few ulps rather than exactly, so the ends may differ from the
        // table's decimals by rounding.
        EXPECT_DOUBLE_EQ(got->low_hz, row.low_hz);
        EXPECT_DOUBLE_EQ(got->high_hz, row.high_hz);
        EXPECT_EQ(got->whole_sweep, row.whole_sweep);
        EXPECT_EQ(got->choice, row.request.choice);
    }
}

// The message writes the given bounds and the sweep's ends back in MHz, the unit --band is read
// in.
TEST(BandWindow, ErrorsNameTheBoundsAndTheSweep) {
    EXPECT_EQ(choose_window({WindowChoice::given, 12e6, 14.35e6}, 13e6, 15e6, 14.2e6).error(),
              "--band 12-14.35 MHz reaches beyond the sweep (13 to 15 MHz)");
}

// band_in_other_unit returns the bounds rescaled when the typed numbers, read as kHz or Hz instead
// of MHz, would hold the design frequency: 14000-14350 divided by 1000 is 14-14.35 MHz, and
// 13.9e12 divided by 1e6 is 13.9 MHz. A bound equal to F counts as holding it. Bounds no unit
// brings around F, such as 14.3-14.5 MHz beside 14.2, and all give nullopt.
TEST(BandWindow, BoundsReadInAnotherUnit) {
    struct Row {
        const char* label;
        BandRequest band;
        double design_hz;
        std::optional<BandRequest> meant;
    } rows[] = {
        {"kHz", {WindowChoice::given, 14000e6, 14350e6}, 14.2e6, BandRequest{WindowChoice::given, 14e6, 14.35e6}},
        {"Hz", {WindowChoice::given, 13.9e12, 14.5e12}, 14.2e6, BandRequest{WindowChoice::given, 13.9e6, 14.5e6}},
        {"F on the bound read as kHz", {WindowChoice::given, 14200e6, 14350e6}, 14.2e6,
         BandRequest{WindowChoice::given, 14.2e6, 14.35e6}},
        {"no unit holds F", {WindowChoice::given, 7000e6, 7300e6}, 14.2e6, std::nullopt},
        {"MHz beside F", {WindowChoice::given, 14.3e6, 14.5e6}, 14.2e6, std::nullopt},
        {"all", {WindowChoice::all, 0, 0}, 14.2e6, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const std::optional<BandRequest> meant = band_in_other_unit(row.band, row.design_hz);
        ASSERT_EQ(meant.has_value(), row.meant.has_value());
        if (!meant) continue;
        // A rescaled request stays a given window.
        EXPECT_EQ(meant->choice, WindowChoice::given);
        EXPECT_EQ(meant->low_hz, row.meant->low_hz);
        EXPECT_EQ(meant->high_hz, row.meant->high_hz);
    }
}

// A window given by --band must hold 2 of the sweep's points; the error
// names the nearest window that does.
TEST(BandWindow, AGivenWindowHoldsTwoPoints) {
    std::vector<SweepPoint> points;
    // Eleven points 10 kHz apart, from 14 to 14.1 MHz, each with 25 and 0 after the frequency.
    for (int i = 0; i <= 10; ++i) points.push_back({14e6 + 10e3 * i, 25.0, 0.0});  // 14 to 14.1 MHz
    // The window each message suggests is the nearest one holding at least 2 points.
    // 14.0501-14.0507 falls between 14.05 and 14.06, so those two points are offered. Around the
    // lone 14.05 MHz point, the neighbours on both sides are taken, giving 3. At either end of the
    // sweep only the inward neighbour exists, giving 2.
    struct Row {
        const char* label;
        BandWindow window;
        // nullopt when the window is accepted, else the exact message.
        std::optional<std::string> problem;
    } rows[] = {
        {"two points", {WindowChoice::given, 14.01e6, 14.02e6}, std::nullopt},
        {"between two points", {WindowChoice::given, 14.0501e6, 14.0507e6},
         "--band 14.0501-14.0507 MHz holds no point of the sweep, and the curves need at least 2: --band "
         "14.05-14.06 holds 2"},
        {"one point", {WindowChoice::given, 14.045e6, 14.055e6},
         "--band 14.045-14.055 MHz holds only 1 point of the sweep (14.05 MHz), and the curves need at least 2: "
         "--band 14.04-14.06 holds 3"},
        {"one point at the bottom", {WindowChoice::given, 14e6, 14.005e6},
         "--band 14-14.005 MHz holds only 1 point of the sweep (14 MHz), and the curves need at least 2: --band "
         "14-14.01 holds 2"},
        {"one point at the top", {WindowChoice::given, 14.095e6, 14.1e6},
         "--band 14.095-14.1 MHz holds only 1 point of the sweep (14.1 MHz), and the curves need at least 2: --band "
         "14.09-14.1 holds 2"},
        // The program's own windows are left as they are.
        {"F +- 5 %", {WindowChoice::around_f, 14.0501e6, 14.0507e6}, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(window_points_problem(row.window, points), row.problem);
    }
    // With a single point no window can hold 2, so the message ends without a suggestion.
    const std::vector<SweepPoint> one{{14e6, 25.0, 0.0}};
    EXPECT_EQ(window_points_problem({WindowChoice::given, 13.9e6, 14.1e6}, one),
              "--band 13.9-14.1 MHz holds only 1 point of the sweep (14 MHz), and the curves need at least 2");
}

}  // namespace
}  // namespace hairpin::sweep
