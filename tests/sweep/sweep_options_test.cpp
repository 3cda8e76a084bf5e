// The command line's lengths with units.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "expected_testing.h"
#include "sweep/cli/sweep_options.h"

namespace hairpin::sweep {
namespace {

// Each row feeds one text to parse_length and says whether it must parse. A good row also gives
// the number and unit it must keep. The texts cover the four units, a blank before the unit, an
// exponent, and the ways a text can fail: no unit, an unknown or upper-case unit, no number, zero,
// or a negative length.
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
        // Failing rows carry a placeholder value and unit, so only rows that parse are checked
        // further.
        if (!row.ok) continue;
        // An exact comparison works here because "1e-3" must parse to the same double as the
        // literal 1e-3.
        EXPECT_EQ(length->value, row.value);
        EXPECT_EQ(length->unit, row.unit);
    }
    // 2 in is 2 × 0.0254 = 0.0508 m.
    EXPECT_DOUBLE_EQ(to_metres({2.0, LengthUnit::in}), 0.0508);
    // 0.0508 m back in millimetres is 0.0508 × 1000 = 50.8.
    EXPECT_DOUBLE_EQ(from_metres(0.0508, LengthUnit::mm), 50.8);
}

// The checks as any front end meets them, without the command line: the
// texts in, the settings or the command line's own message out.
// The coupled model's options: each rule its row, the settings they give.
TEST(SweepOptions, CoupledModelOptions) {
    using Field = std::string OptionTexts::*;
    // The wire and spacing pair selects the coupled model. Rows with with_hairpin set get these
    // four texts before their own.
    const std::vector<std::pair<Field, const char*>> hairpin{
        {&OptionTexts::input, "s"}, {&OptionTexts::frequency, "14.2"}, {&OptionTexts::wire, "2mm"},
        {&OptionTexts::spacing, "25mm"}};
    struct Row {
        const char* label;
        std::vector<std::pair<Field, const char*>> given;  // beside the input and F
        bool with_hairpin;                                 // --wire 2mm --spacing 25mm too
        const char* error;
    } rows[] = {
        {"a gap without the hairpin", {{&OptionTexts::gap, "30mm"}}, false, "--gap needs --wire and --spacing"},
        {"a gap", {{&OptionTexts::gap, "30mm"}}, true, ""},
        {"a gap of nothing", {{&OptionTexts::gap, "0mm"}}, true,
         "--gap: '0mm' is not a positive length with its unit (mm, cm, m or in, e.g. 2mm)"},
        {"the element's diameter", {{&OptionTexts::element_diameter, "1in"}}, true, ""},
        {"the finishing sweep without its legs", {{&OptionTexts::with_hairpin, "h.s1p"}}, true,
         "--with-hairpin needs --leg"},
        {"legs without the finishing sweep", {{&OptionTexts::leg, "300mm"}}, true,
         "--leg needs --with-hairpin and --wire"},
        {"the finishing sweep with the loop alone",
         {{&OptionTexts::with_hairpin, "h.s1p"}, {&OptionTexts::leg, "300mm"}, {&OptionTexts::model, "loop"}}, true,
         "--with-hairpin needs the coupled model (the default with --wire and --spacing)"},
        {"two inputs on standard input",
         {{&OptionTexts::input, "-"}, {&OptionTexts::with_hairpin, "-"}, {&OptionTexts::leg, "300mm"}}, true,
         "only one of FILE, --after and --with-hairpin can be - (standard input)"},
        {"legs no longer than the wire",
         {{&OptionTexts::with_hairpin, "h.s1p"}, {&OptionTexts::leg, "2mm"}}, true,
         "--leg must be longer than the wire is thick"},
        {"the finishing sweep", {{&OptionTexts::with_hairpin, "h.s1p"}, {&OptionTexts::leg, "32cm"}}, true, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        OptionTexts texts;
        texts.input = "s";
        texts.frequency = "14.2";
        if (row.with_hairpin) {
            // Assignment through pointers to members lets one loop set any field. The row's own
            // texts come after, so they override these ones. For example, "two inputs on standard
            // input" replaces input "s" with "-".
            for (const auto& [field, text] : hairpin) texts.*field = text;
        }
        for (const auto& [field, text] : row.given) texts.*field = text;
        const auto checked = check_options(texts);
        // A row whose error is "" expects check_options to succeed. Any other row expects exactly
        // that message.
        EXPECT_EQ(error_of(checked), row.error);
    }
    // The accepted options from the rows, applied together, must also pass as a whole.
    OptionTexts texts;
    for (const auto& [field, text] : hairpin) texts.*field = text;
    texts.gap = "30mm";
    texts.element_diameter = "1in";
    texts.with_hairpin = "h.s1p";
    texts.leg = "32cm";
    const SweepOptions o = *check_options(texts);
    EXPECT_EQ(o.model, HairpinModel::coupled);
    // Each length is converted to metres: 30mm is 0.03 m, 1in is 0.0254 m and 32cm is 0.32 m.
    EXPECT_DOUBLE_EQ(*o.gap_m, 0.03);
    EXPECT_DOUBLE_EQ(*o.element_diameter_m, 0.0254);
    EXPECT_EQ(o.with_hairpin, "h.s1p");
    EXPECT_DOUBLE_EQ(o.finish_leg_m, 0.32);
}

TEST(SweepOptions, ChecksWithoutTheCommandLine) {
    using Field = std::string OptionTexts::*;
    struct Row {
        const char* label;
        std::vector<std::pair<Field, const char*>> given;
        const char* error;  // empty: the options are good
    };
    // An empty error means the options are accepted.
    const Row rows[] = {
        {"no file", {{&OptionTexts::frequency, "14.2"}}, "FILE is required"},
        {"no frequency", {{&OptionTexts::input, "s.s1p"}}, "--frequency is required"},
        {"frequency not a number", {{&OptionTexts::input, "s"}, {&OptionTexts::frequency, "14,2"}},
         "--frequency: '14,2' is not a number"},
        {"wire alone", {{&OptionTexts::input, "s"}, {&OptionTexts::frequency, "14.2"}, {&OptionTexts::wire, "2mm"}},
         "--wire and --spacing go together: give both or neither"},
        {"a feed line's VF alone",
         {{&OptionTexts::input, "s"}, {&OptionTexts::frequency, "14.2"}, {&OptionTexts::through_vf, "0.8"}},
         "--through-vf needs --through"},
        {"the fewest texts", {{&OptionTexts::input, "-"}, {&OptionTexts::frequency, "14.2"}}, ""},
        {"the loop with its wire",
         {{&OptionTexts::input, "s"}, {&OptionTexts::frequency, "14.2"}, {&OptionTexts::wire, "2mm"},
          {&OptionTexts::spacing, "5 cm"}},
         ""},
        {"a source that is not TAG:SEG",
         {{&OptionTexts::input, "s"}, {&OptionTexts::frequency, "14.2"}, {&OptionTexts::source, "2"}},
         "--source: '2' is not TAG:SEG, a source's tag and segment numbers as NEC-2's ANTENNA INPUT PARAMETERS "
         "table prints them (e.g. 1:11)"},
        {"a source of NEC-2 output",
         {{&OptionTexts::input, "s"}, {&OptionTexts::frequency, "14.2"}, {&OptionTexts::source, "2:32"}},
         ""},
    };
    // Texts are built from nothing, so every field a row does not name stays at its default.
    const auto texts_of = [](const Row& row) {
        OptionTexts texts;
        for (const auto& [field, text] : row.given) texts.*field = text;
        return texts;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(error_of(check_options(texts_of(row))), row.error);
    }
    // rows[6] is "the loop with its wire", rows[5] is "the fewest texts" and rows[8] is "a source
    // of NEC-2 output". Reordering the rows breaks these indices.
    const SweepOptions loop = *check_options(texts_of(rows[6]));

    EXPECT_EQ(loop.model, HairpinModel::coupled);  // the loop and its coupling at the feed gap
    // 14.2 MHz is held as 14,200,000 Hz and also as the float 14.2f.
    EXPECT_EQ(loop.frequency_hz, 14200000.0);
    EXPECT_EQ(loop.Freq, 14.2f);
    // "5 cm" keeps the unit it was written in.
    EXPECT_EQ(loop.hairpin->spacing.unit, LengthUnit::cm);
    const SweepOptions plain = *check_options(texts_of(rows[5]));
    // With no wire or spacing, the model is the inductor and the line impedance is 50 ohms.
    EXPECT_EQ(plain.model, HairpinModel::inductor);
    EXPECT_EQ(plain.line_ohm, 50.0);
    EXPECT_EQ(plain.FLI, 50.0f);
    EXPECT_FALSE(plain.source);
    // "2:32" gives tag 2 and segment 2:32's second number, 32.
    EXPECT_EQ(check_options(texts_of(rows[8]))->source, (NecSource{2, 32}));

    OptionTexts two_on_stdout = texts_of(rows[5]);
    // One "-" is allowed. Two outputs on standard output are refused.
    two_on_stdout.outputs = {"-", "-"};
    EXPECT_EQ(error_of(check_options(two_on_stdout)), "only one of --csv and --json can be - (standard output)");
}

// --smooth's count, and a spacing too wide for any hairpin (a unit slip: a
// tenth of a wavelength is 2.111 m at 14.2 MHz).
TEST(SweepOptions, SmoothingAndSpacingChecks) {
    struct Row {
        const char* label;
        const char* smooth;
        const char* spacing;
        const char* error;  // empty: good
        // Error rows leave this at 0. It is only compared when the options are accepted.
        std::size_t smooth_points = 0;
    } rows[] = {
        {"no smoothing", "", "25mm", "", 0},
        {"the fewest points", "5", "25mm", "", 5},
        {"the most points", "201", "25mm", "", 201},
        {"too few for a residual", "4", "25mm", "--smooth must be 5 or more and at most 201"},
        {"too many", "202", "25mm", "--smooth must be 5 or more and at most 201"},
        {"not a whole number", "7.5", "25mm", "--smooth: '7.5' is not a whole number of points"},
        {"written with an exponent", "2.1e1", "25mm", "", 21},
        {"50 m for 50 mm", "", "50m",
         "--spacing 50m is 2.368 wavelengths at 14.2 MHz: a hairpin's wires must be far closer than a tenth of a "
         "wavelength (2.111 m); is the unit right?"},
        {"just over a tenth of a wavelength", "", "2.2m",
         "--spacing 2.2m is 0.104 wavelengths at 14.2 MHz: a hairpin's wires must be far closer than a tenth of a "
         "wavelength (2.111 m); is the unit right?"},
        {"just under it", "", "2.1m", ""},
    };
    // At 14.2 MHz a wavelength is 299792458 / 14.2e6 ≈ 21.11 m, so a tenth of it is 2.111 m. That
    // makes 50 m about 2.368 wavelengths and 2.2 m about 0.104 wavelengths, and both are refused.
    // A spacing of 2.1 m stays under the tenth and passes. Smoothing must be a whole count from 5
    // to 201, and "2.1e1" counts as 21.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        OptionTexts texts;
        texts.input = "s.s1p";
        texts.frequency = "14.2";
        // The wire is given in every row because --wire and --spacing must come together. That
        // lets the spacing check run.
        texts.wire = "2mm";
        texts.spacing = row.spacing;
        texts.smooth = row.smooth;
        const Expected<SweepOptions, std::string> checked = check_options(texts);
        EXPECT_EQ(error_of(checked), row.error);
        // smooth_points is only read from an accepted result.
        if (checked) {
            EXPECT_EQ(checked->smooth_points, row.smooth_points);
        }
    }
}

}  // namespace
}  // namespace hairpin::sweep
