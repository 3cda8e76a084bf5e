// The chart's axis ticks.
#include <gtest/gtest.h>


#include "sweep/output/svg_chart.h"

namespace hairpin::sweep {
namespace {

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
