// The loop design (formulas/loop_design.cpp): the worked examples to the
// bit, the edges of d and S, and which routine a math error names.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "case_name.h"
#include "formulas/loop_design.h"

namespace hairpin {
namespace {

std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }
float single(std::uint32_t pattern) { return std::bit_cast<float>(pattern); }

// The free-space wavelength at 14.2 MHz in inches, as compute_wavelength
// gives it (match_test.cpp).
const float WLin = single(0x444FCB86);

TEST(LoopDesign, WorkedExamplesToTheBit) {
    const LoopDesign first = design_loop(0.1f, 1.0f, 50.0f, WLin);
    EXPECT_EQ(first.failure.kind, MathErrorKind::none);
    EXPECT_EQ(first.CoshArg, 199.0f);
    EXPECT_EQ(bits(first.ArcCosh), 0x40BF90F7u);
    EXPECT_EQ(bits(first.Z0HP), 0x43B3780Fu);
    EXPECT_EQ(bits(first.LoopLen), 0x41927A2Bu);

    const LoopDesign second = design_loop(0.0808f, 2.0f, single(0x4274F2F0), WLin);
    EXPECT_EQ(bits(second.CoshArg), 0x44990BD8u);
    EXPECT_EQ(bits(second.Z0HP), 0x43E9F00Fu);
    EXPECT_EQ(bits(second.LoopLen), 0x4189BAE9u);
}

TEST(LoopDesign, OnlyTheRatioOfDiameterAndSpacingCounts) {
    EXPECT_EQ(bits(design_loop(0.2f, 2.0f, 50.0f, WLin).LoopLen), bits(design_loop(0.1f, 1.0f, 50.0f, WLin).LoopLen));
    EXPECT_EQ(bits(design_loop(0.1616f, 4.0f, single(0x4274F2F0), WLin).LoopLen), 0x4189BAE9u);
}

TEST(LoopDesign, EdgesOfDiameterAndSpacing) {
    // S one ulp above d: a line impedance near zero, a length near a quarter wave.
    const LoopDesign touching = design_loop(1.0f, std::nextafter(1.0f, 2.0f), 50.0f, WLin);
    EXPECT_GT(touching.LoopLen, 0.0f);
    EXPECT_LT(touching.LoopLen, WLin / 4.0f + 1.0f);

    // d = 0: infinite CoshArg and impedance, length 0.
    const LoopDesign no_wire = design_loop(0.0f, 1.0f, 50.0f, WLin);
    EXPECT_EQ(no_wire.CoshArg, std::numeric_limits<float>::infinity());
    EXPECT_EQ(no_wire.Z0HP, std::numeric_limits<float>::infinity());
    EXPECT_EQ(bits(no_wire.LoopLen), 0u);

    // S = -d with d negative: CoshArg 1, impedance 0, a quarter wave.
    const LoopDesign quarter = design_loop(-2.0f, 2.0f, 50.0f, WLin);
    EXPECT_EQ(quarter.CoshArg, 1.0f);
    EXPECT_EQ(quarter.Z0HP, 0.0f);
    EXPECT_NEAR(quarter.LoopLen, WLin / 4.0f, 0.001f);

    // d negative, S between d and -d: CoshArg 2 (S/d)^2 - 1 below 1.
    EXPECT_EQ(design_loop(-2.0f, 1.0f, 50.0f, WLin).CoshArg, -0.5f);
    // d negative, S = 0: CoshArg -1, whose square root term is 0.
    EXPECT_EQ(design_loop(-2.0f, 0.0f, 50.0f, WLin).CoshArg, -1.0f);
}

// Which checked call fails, if any. CoshArg = 2 (S/d)^2 - 1 is never below
// -1, so the logarithm's argument is never 0 and SING cannot happen; the
// arctangent fails when XHP / Z0HP is NaN.
struct FailureCase {
    const char* label;
    float d, S, XHP;
    MathErrorKind kind;
    const char* routine;
};

const FailureCase failure_cases[] = {
    {"worked example: runs to its end", 0.1f, 1.0f, 50.0f, MathErrorKind::none, ""},
    {"S one ulp above d: runs to its end", 1.0f, std::nextafter(1.0f, 2.0f), 50.0f, MathErrorKind::none, ""},
    {"d 0: runs to its end", 0.0f, 1.0f, 50.0f, MathErrorKind::none, ""},
    {"S = -d, d negative: runs to its end", -2.0f, 2.0f, 50.0f, MathErrorKind::none, ""},
    {"d negative, S between d and -d: the square root fails", -2.0f, 1.0f, 50.0f, MathErrorKind::domain, "sqrt"},
    {"d negative, S 0: the square root gives 0, the log fails", -2.0f, 0.0f, 50.0f, MathErrorKind::domain, "log"},
    {"d and S 0: CoshArg NaN, the square root fails", 0.0f, 0.0f, 50.0f, MathErrorKind::domain, "sqrt"},
    {"XHP NaN, as the match leaves it for Ra 0: the atan fails", 0.1f, 1.0f,
     std::numeric_limits<float>::quiet_NaN(), MathErrorKind::domain, "atan"},
    {"XHP 0 on a line of impedance 0: the atan of 0 over 0 fails", -2.0f, 2.0f, 0.0f, MathErrorKind::domain, "atan"},
    {"XHP and the impedance infinite: the atan of inf over inf fails", 0.0f, 1.0f,
     std::numeric_limits<float>::infinity(), MathErrorKind::domain, "atan"},
};

class LoopDesignFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(LoopDesignFailures, NameTheRoutineAndLeaveTheRestZero) {
    const FailureCase& c = GetParam();
    const LoopDesign design = design_loop(c.d, c.S, c.XHP, WLin);
    EXPECT_EQ(design.failure.kind, c.kind);
    EXPECT_STREQ(design.failure.routine, c.routine);
    EXPECT_EQ(design.failure.failed(), c.kind != MathErrorKind::none);
    if (!design.failure.failed()) return;
    EXPECT_EQ(bits(design.LoopLen), 0u);
    if (std::string_view(c.routine) != "atan") {
        EXPECT_EQ(bits(design.ArcCosh), 0u);
        EXPECT_EQ(bits(design.Z0HP), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Formulas, LoopDesignFailures, ::testing::ValuesIn(failure_cases), test::LabelName());

}  // namespace
}  // namespace hairpin
