// The command line's lengths with units.
#include <gtest/gtest.h>


#include "sweep/cli/options.h"

namespace hairpin::sweep {
namespace {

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
    EXPECT_DOUBLE_EQ(to_metres({2.0, LengthUnit::in}), 0.0508);
    EXPECT_DOUBLE_EQ(from_metres(0.0508, LengthUnit::mm), 50.8);
}

}  // namespace
}  // namespace hairpin::sweep
