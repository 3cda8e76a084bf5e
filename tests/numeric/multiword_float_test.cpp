// The multiword float (multiword_float.h) against its contract: the worked
// examples of the header, then every operation at 1, 2, 4 and 6 words on
// random operands and on the patterns where truncation and cancellation
// bite, each result compared with the exact one from MPFR.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdint.h>  // before mpfr.h: its uintmax_t functions

#include <mpfr.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <type_traits>

#include "mpfr_reference.h"
#include "numeric/multiword_float.h"

namespace hairpin {
namespace {

using reference::Number;
using u64 = std::uint64_t;

// Leading bit of a normalized first word; random_value ORs it in so that no drawn operand is zero,
// and it builds values that are exact powers of two.
constexpr u64 top_bit = u64{1} << 63;
// An all-ones word: with it, a value sits one unit of the last place below a power of two.
constexpr u64 ones = ~u64{0};

// The worked examples of the header, at 2 words.
struct ExampleRow {
    // Used as the gtest instance name and appended to each failure message.
    const char* label;
    // Called inside the test body, so a fault in an operation is reported against its own row.
    MultiwordFloat<2> (*compute)();
    // Expected words in the header's layout: the value is the sum of words[i] * 2^(top - 63 -
    // 64i), e.g. {0xC000000000000000, 0} at top 1 is 3 * 2^62 * 2^-62 = 3.
    u64 words[2];
    int top;
    bool negative;
};

// 1 at top 0, i.e. words {top_bit, 0}.
MultiwordFloat<2> one() { return from_integer<2>(1, 0); }

// Each row traces one rule at 2 words. For example, 1 - 2^-150 truncated towards zero to 128 bits
// is 1 - 2^-128: all-ones words at top -1. Subtracting 2^-200 lies past the guard word and leaves
// 1 unchanged.
const ExampleRow example_rows[] = {
    {"three", [] { return from_integer<2>(3, 0); }, {0xC000000000000000, 0}, 1, false},
    {"minus_a_tenth_exactly", [] { return from_double<2>(-0.1); }, {0xCCCCCCCCCCCCD000, 0}, -4, true},
    {"smallest_subnormal_double_normalized", [] { return from_double<2>(0x1p-1074); }, {top_bit, 0}, -1074, false},
    {"product_truncated",
     [] {
         // Squared, this is 1 + 2^-126 + 2^-254. The last word's unit at top 0 is 2^-127, so
         // 2^-126 is a 2 there, and 2^-254 is truncated away.
         const MultiwordFloat<2> a = from_words<2>(std::array<u64, 2>{top_bit, 1}.data(), 0, false);  // 1 + 2^-127
         return multiply(a, a);
     },
     {top_bit, 2}, 0, false},
    {"product_of_signs", [] { return multiply(from_integer<2>(3, 0, true), from_integer<2>(5, -1)); }, {0xF000000000000000, 0}, 2, true},
    {"sum_truncated", [] { return add(one(), from_integer<2>(1, -150)); }, {top_bit, 0}, 0, false},
    {"sum_carries_into_a_new_top_bit", [] { return add(from_integer<2>(3, 0), from_integer<2>(1, 0)); }, {top_bit, 0}, 2, false},
    {"difference_truncated_towards_zero", [] { return subtract(one(), from_integer<2>(1, -150)); }, {ones, ones}, -1, false},
    {"difference_drops_beyond_the_guard_word", [] { return subtract(one(), from_integer<2>(1, -200)); }, {top_bit, 0}, 0, false},
    {"difference_of_equals_is_plus_zero", [] { return subtract(from_integer<2>(7, 3, true), from_integer<2>(7, 3, true)); }, {0, 0}, 0, false},
    {"difference_cancels_to_the_last_bit",
     [] { return subtract(from_words<2>(std::array<u64, 2>{top_bit, 1}.data(), 5, false), from_integer<2>(1, 5)); },
     {top_bit, 0}, 5 - 127, false},
    {"quotient_one_third", [] { return divide(one(), from_integer<2>(3, 0)); }, {0xAAAAAAAAAAAAAAAA, 0xAAAAAAAAAAAAAAAA}, -2, false},
    {"quotient_of_signs", [] { return divide(from_integer<2>(1, 0, true), from_integer<2>(4, 0)); }, {top_bit, 0}, -2, true},
    {"scaled_by_a_power_of_two", [] { return times_power_of_two(from_integer<2>(1, 0), -3); }, {top_bit, 0}, -3, false},
    {"negated", [] { return negate(from_integer<2>(5, 0)); }, {0xA000000000000000, 0}, 2, true},
};

// Lets gtest print a row by its label instead of dumping its bytes.
void PrintTo(const ExampleRow& row, std::ostream* out) { *out << row.label; }

class MultiwordFloatExample : public testing::TestWithParam<ExampleRow> {};

TEST_P(MultiwordFloatExample, GivesTheStatedWords) {
    const ExampleRow& row = GetParam();
    const MultiwordFloat<2> result = row.compute();
    EXPECT_EQ(result.words[0], row.words[0]) << row.label;
    EXPECT_EQ(result.words[1], row.words[1]) << row.label;
    // A first word of zero means the value is zero, whose top carries no meaning, so top is
    // checked only for nonzero rows.
    if (row.words[0] != 0) {
        EXPECT_EQ(result.top, row.top) << row.label;
    }
    EXPECT_EQ(result.negative, row.negative) << row.label;
}

// The generated names come from the labels, so each label must stay a valid gtest name: letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Header, MultiwordFloatExample, testing::ValuesIn(example_rows),
                         [](const testing::TestParamInfo<ExampleRow>& info) { return std::string(info.param.label); });

// compare_magnitudes gives -1, 0 or 1 and ignores sign. Top is compared first, then words from the
// most significant.
TEST(MultiwordFloatCompare, OrdersMagnitudesWordByWord) {
    const auto value = [](u64 first, u64 second, int top, bool negative) {
        return from_words<2>(std::array<u64, 2>{first, second}.data(), top, negative);
    };
    struct Row {
        const char* label;
        MultiwordFloat<2> a, b;
        int expected;
    };
    // A default-constructed MultiwordFloat is zero here. For "the top decides first": 2 at top 1
    // beats 2 - 2^-127 at top 0 although its words are smaller.
    const Row rows[] = {
        {"zero against zero", {}, {}, 0},
        {"zero below anything", {}, value(top_bit, 0, -900, false), -1},
        {"the top decides first", value(top_bit, 0, 1, false), value(ones, ones, 0, false), 1},
        {"then the first word", value(top_bit + 1, 0, 0, false), value(top_bit, ones, 0, false), 1},
        {"then the last word", value(top_bit, 1, 0, false), value(top_bit, 2, 0, true), -1},
        {"signs do not count", value(top_bit, 7, 3, true), value(top_bit, 7, 3, false), 0},
    };
    for (const Row& row : rows) EXPECT_EQ(compare_magnitudes(row.a, row.b), row.expected) << row.label;
}

// --- Every operation at N words against MPFR ---

// Room for any exact sum, difference or product of the operands below.
constexpr mpfr_prec_t exact_precision = 64 * 6 * 2 + 4200;

// Builds the exact value word by word. Every add is exact as long as exact_precision spans the
// bits from top down to the last word's unit.
template <int N>
void set_exactly(mpfr_ptr target, const MultiwordFloat<N>& value) {
    mpfr_set_zero(target, 1);
    // Zero returns before the sign is applied, so a zero always becomes +0 whatever its negative
    // flag.
    if (value.is_zero()) return;
    Number word(64);
    for (int index = 0; index < N; ++index) {
        mpfr_set_uj(word.get(), value.words[index], MPFR_RNDN);
        mpfr_mul_2si(word.get(), word.get(), value.top - 63 - 64 * index, MPFR_RNDN);
        mpfr_add(target, target, word.get(), MPFR_RNDN);  // exact at this precision
    }
    if (value.negative) mpfr_neg(target, target, MPFR_RNDN);
}

// (|result| - |exact|) in units of the result's last place, exactly, for a
// result and an exact value of one sign (or zero).
template <int N>
void excess_in_units(mpfr_ptr target, const MultiwordFloat<N>& result, mpfr_ptr exact) {
    // Only magnitudes are compared, so a result and an exact value of one sign give the signed
    // excess and a wrong sign goes unseen here.
    set_exactly(target, result);
    mpfr_abs(target, target, MPFR_RNDN);
    Number magnitude(exact_precision);
    mpfr_abs(magnitude.get(), exact, MPFR_RNDN);
    mpfr_sub(target, target, magnitude.get(), MPFR_RNDN);
    // An exact match returns before the unit scaling. This also covers a zero result against a
    // zero exact value, where the exponent of exact would be meaningless.
    if (mpfr_zero_p(target)) return;
    // The last word's unit is 2^(top - 63 - 64(N-1)) = 2^(top - 64N + 1). For a zero result,
    // mpfr_get_exp (value 0.1... * 2^e) gives exact's leading bit as 2^(e-1), hence e - 64N.
    const int unit_exponent = result.is_zero() ? static_cast<int>(mpfr_get_exp(exact)) - 64 * N
                                               : result.top - 64 * N + 1;
    mpfr_mul_2si(target, target, -unit_exponent, MPFR_RNDN);
}

// Rounding to double here serves only messages and maxima; the bounds are checked on the MPFR
// value.
template <int N>
double excess_in_units(const MultiwordFloat<N>& result, mpfr_ptr exact) {
    Number excess(exact_precision);
    excess_in_units(excess.get(), result, exact);
    return mpfr_get_d(excess.get(), MPFR_RNDN);
}

// The result is the exact value truncated towards zero to 64N bits.
template <int N>
testing::AssertionResult is_truncation_of(const MultiwordFloat<N>& result, mpfr_ptr exact) {
    Number truncated(64 * N);
    // Rounding towards zero to 64N bits is exactly the result the contract asks for.
    mpfr_set(truncated.get(), exact, MPFR_RNDZ);
    Number got(exact_precision);
    set_exactly(got.get(), result);
    // mpfr_cmp treats -0 and +0 as equal, so the second condition demands a plus zero when the
    // exact value is zero.
    if (mpfr_cmp(got.get(), truncated.get()) == 0 && (!mpfr_zero_p(exact) || !result.negative)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "off the truncation by " << excess_in_units(result, exact) << " units";
}

// kind names the drawing pattern in failure messages.
template <int N>
struct Operands {
    MultiwordFloat<N> a, b;
    const char* kind;
};

// Random operands, and the patterns the contract singles out: operands a
// word or more apart (bits dropped below the guard word), next to each
// other (cancellation down to the last words, exact zero), all-ones words.
template <int N>
Operands<N> draw(std::mt19937_64& random, int index) {
    // Normalized value with random words and sign; tops are drawn from [-200, 199].
    const auto random_value = [&](int top) {
        MultiwordFloat<N> value;
        for (u64& word : value.words) word = random();
        value.words[0] |= top_bit;
        value.top = top;
        value.negative = (random() & 1) != 0;
        return value;
    };
    MultiwordFloat<N> a = random_value(static_cast<int>(random() % 400) - 200);
    MultiwordFloat<N> b = random_value(static_cast<int>(random() % 400) - 200);
    switch (index % 8) {
    case 0: return {a, b, "random"};
    case 1: {
        // b just apart from a by a chosen distance around the word edges
        const int distances[] = {0, 1, 62, 63, 64, 65, 127, 128, 129, 64 * N - 1, 64 * N, 64 * N + 1,
                                 64 * N + 63, 64 * N + 64, 64 * N + 65, 1000};
        // Distances around each word edge and the edge of the full 64N bits. 1000 puts b wholly
        // below any guard word.
        b.top = a.top - distances[random() % std::size(distances)];
        return {a, b, "apart by a chosen distance"};
    }
    case 2: {
        // b equal to a but for its last bits: cancellation
        b = a;
        b.negative = !a.negative;
        // Shifting by up to 63 keeps between 1 and 64 random bits, so only the lowest bits differ.
        // An XOR with zero leaves b = -a.
        b.words[N - 1] ^= random() >> (random() % 64);
        // Optionally flips a whole word in the lower half. With N = 6, (r % 6) / 2 is 0 to 2, so
        // word 5, 4 or 3; with N = 2 only word 1.
        if (N > 1 && (random() & 1) != 0) b.words[N - 1 - static_cast<int>(random() % N) / 2] ^= random();
        // Only matters at N = 1, where the last word is the first and the XOR can clear its
        // leading bit.
        b.words[0] |= top_bit;
        return {a, b, "cancellation"};
    }
    case 3: {
        // b = -a makes add exactly zero; subtract then doubles a instead.
        b = a;
        b.negative = !a.negative;
        return {a, b, "exact zero difference"};
    }
    case 4: {
        // a is one last-place unit below 2^(top+1), so adding b carries into a new top bit, for b
        // up to 64N + 1 below.
        for (u64& word : a.words) word = ones;
        b.top = a.top - static_cast<int>(random() % (64 * N + 2));
        return {a, b, "all-ones words"};
    }
    case 5: {
        // a power of two against a value just below it, opposite signs
        for (u64& word : a.words) word = 0;
        // a = 2^top. With b all ones at top - 1, b = 2^top - 2^(top - 64N), and a + b cancels to a
        // single last-place bit; the tops at -65 and -129 push b a word or two further down.
        a.words[0] = top_bit;
        for (u64& word : b.words) word = ones;
        b.top = a.top - 1 - static_cast<int>(random() % 3) * 64;
        b.negative = !a.negative;
        return {a, b, "power of two against just below"};
    }
    default: {
        // Tops 0 to 79 apart, across the first word edge.
        b.top = a.top - static_cast<int>(random() % 80);
        return {a, b, "close tops"};
    }
    }
}

template <typename Words>
class MultiwordFloatOperations : public testing::Test {};
using WordCounts = testing::Types<std::integral_constant<int, 1>, std::integral_constant<int, 2>,
                                  std::integral_constant<int, 4>, std::integral_constant<int, 6>>;
// Each test below runs at 1, 2, 4 and 6 words.
TYPED_TEST_SUITE(MultiwordFloatOperations, WordCounts);

TYPED_TEST(MultiwordFloatOperations, MultiplyTruncatesTheExactProduct) {
    constexpr int N = TypeParam::value;
    // Fixed seed per word count, so a failing index reproduces.
    std::mt19937_64 random(100 + N);
    Number a(exact_precision), b(exact_precision), exact(exact_precision);
    for (int index = 0; index < 20000; ++index) {
        const Operands<N> operands = draw<N>(random, index);
        const MultiwordFloat<N> result = multiply(operands.a, operands.b);
        set_exactly(a.get(), operands.a);
        set_exactly(b.get(), operands.b);
        mpfr_mul(exact.get(), a.get(), b.get(), MPFR_RNDN);  // exact: 128N bits at most
        ASSERT_TRUE(is_truncation_of(result, exact.get())) << operands.kind << " at " << index;
        // Operands are never zero (leading bit forced), so the exact product is nonzero and its
        // sign bit is meaningful.
        ASSERT_EQ(result.negative, mpfr_signbit(exact.get()) != 0) << operands.kind << " at " << index;
    }
}

TYPED_TEST(MultiwordFloatOperations, AddAndSubtractKeepTheirBounds) {
    constexpr int N = TypeParam::value;
    std::mt19937_64 random(200 + N);
    Number a(exact_precision), b(exact_precision), exact(exact_precision);
    double largest_excess = 0.0, largest_shortfall = 0.0;
    for (int index = 0; index < 40000; ++index) {
        const Operands<N> operands = draw<N>(random, index);
        // Alternates blocks of 8 indices, so every pattern of draw is tried with both add and
        // subtract.
        const bool use_subtract = (index / 8) % 2 != 0;
        const MultiwordFloat<N> result =
            use_subtract ? subtract(operands.a, operands.b) : add(operands.a, operands.b);
        set_exactly(a.get(), operands.a);
        set_exactly(b.get(), operands.b);
        if (use_subtract) {
            mpfr_sub(exact.get(), a.get(), b.get(), MPFR_RNDN);  // exact at this precision
        } else {
            mpfr_add(exact.get(), a.get(), b.get(), MPFR_RNDN);
        }
        // True when the operation is an effective addition, e.g. a positive minus b negative:
        // a.negative (false) == (true != true).
        const bool same_sign = operands.a.negative == (operands.b.negative != use_subtract);
        const int distance = std::abs(operands.a.top - operands.b.top);
        // An exact zero's sign is left to is_truncation_of, which requires +0.
        if (!mpfr_zero_p(exact.get())) {
            ASSERT_EQ(result.negative, mpfr_signbit(exact.get()) != 0) << operands.kind << " at " << index;
        }
        // In these cases the result must equal the exact truncation; otherwise it may miss it
        // within the bounds below.
        if (same_sign || distance < 64) {
            // Nothing dropped before the final truncation.
            ASSERT_TRUE(is_truncation_of(result, exact.get())) << operands.kind << " at " << index;
        } else {
            // Compared exactly: a shortfall of 1 - 2^-70 units is a double's -1.
            Number excess_exactly(exact_precision);
            excess_in_units(excess_exactly.get(), result, exact.get());
            // Excess below 2^-63 units and above -1 units, checked on the exact MPFR value because
            // rounding to double could reach -1 itself.
            ASSERT_LT(mpfr_cmp_d(excess_exactly.get(), 0x1p-63), 0) << operands.kind << " at " << index;
            ASSERT_GT(mpfr_cmp_si(excess_exactly.get(), -1), 0) << operands.kind << " at " << index;
            const double excess = mpfr_get_d(excess_exactly.get(), MPFR_RNDN);
            largest_excess = std::max(largest_excess, excess);
            largest_shortfall = std::max(largest_shortfall, -excess);
        }
    }
    // Reports the extremes seen, only for the effective subtractions a word or more apart.
    std::printf("%d words, opposite signs a word or more apart: above by %.3g units at most, below by %.3g\n", N,
                largest_excess, largest_shortfall);
}

TYPED_TEST(MultiwordFloatOperations, DivideStaysWithinFiveUnits) {
    constexpr int N = TypeParam::value;
    std::mt19937_64 random(300 + N);
    Number a(exact_precision), b(exact_precision), exact(exact_precision);
    double largest = 0.0;
    for (int index = 0; index < 20000; ++index) {
        const Operands<N> operands = draw<N>(random, index);
        const MultiwordFloat<N> result = divide(operands.a, operands.b);
        set_exactly(a.get(), operands.a);
        set_exactly(b.get(), operands.b);
        // Operands are never zero, so there is no division by zero; the rounding error of the
        // reference is negligible against a unit.
        mpfr_div(exact.get(), a.get(), b.get(), MPFR_RNDN);  // within 2^-4000 or so: far below a unit
        ASSERT_EQ(result.negative, mpfr_signbit(exact.get()) != 0) << operands.kind << " at " << index;
        // The quotient may err either way, hence the absolute value against the bound of 5.
        const double error = std::fabs(excess_in_units(result, exact.get()));
        ASSERT_LT(error, 5.0) << operands.kind << " at " << index;
        largest = std::max(largest, error);
    }
    std::printf("%d words: largest error of the quotient %.3f units\n", N, largest);
}

}  // namespace
}  // namespace hairpin
