// The report's texts: the loop length in each unit of --wire, and the
// window's line.
#include <gtest/gtest.h>

#include <string>

#include "sweep/output/report_text.h"

namespace hairpin::sweep {
namespace {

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
