// The name of one row of a labelled case table, so that a parameterised test
// can be run by its row (--gtest_filter='*/Ra_negative*'): every run of
// characters other than ASCII letters and digits becomes one underscore,
// and none is left at either end.
//   case_name("Ra negative: sqrt before any line")  -> "Ra_negative_sqrt_before_any_line"
//   case_name("2^-150, a tie between 0 and 2^-149") -> "2_150_a_tie_between_0_and_2_149"
// Two labels that differ only in such characters give one name, which
// GoogleTest refuses when the table is instantiated: labels stay distinct.
//   INSTANTIATE_TEST_SUITE_P(Formulas, MatchStops, ::testing::ValuesIn(rows), LabelName());
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace hairpin::test {

inline std::string case_name(std::string_view label) {
    std::string name;
    bool gap = false;
    for (const char c : label) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!kept) {
            gap = true;
            continue;
        }
        if (gap && !name.empty()) name += '_';
        gap = false;
        name += c;
    }
    return name;
}

// The name generator for a table whose rows carry `const char* label`.
struct LabelName {
    template <typename Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
        return case_name(info.param.label);
    }
};

}  // namespace hairpin::test
