/*
 * Checks the 128-bit helpers over the ends of their ranges and over large seeded random samples.
 * The portable and native 64 by 64 products are compared with a schoolbook product on 16-bit
 * digits. Bit length, shifts, masks and round-half-even shifting are checked against hand-worked
 * values. Division with a 64-bit quotient is checked by multiplying back, and log10_pow2 is
 * checked against exact integer powers of 2 and 10. A U128 is written in braces as {high, low}.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "numeric/wide_arithmetic.h"

namespace hairpin {
namespace {

// Multiplication by schoolbook on 16-bit digits: a third way to the product,
// slow and obviously right.
U128 multiply_by_digits(std::uint64_t a, std::uint64_t b) {
    // Eight 16-bit digits hold the full product of two 64-bit numbers, up to 128 bits, least
    // significant digit first.
    std::uint32_t digits[8] = {};
    for (int i = 0; i < 4; ++i) {
        std::uint32_t carry = 0;
        for (int j = 0; j < 4; ++j) {
            // The sum stays below 2^32: at most (2^16 - 1)^2 + 2 * (2^16 - 1) = 2^32 - 1.
            const std::uint32_t sum = static_cast<std::uint32_t>((a >> (16 * i)) & 0xFFFF) *
                                          static_cast<std::uint32_t>((b >> (16 * j)) & 0xFFFF) +
                                      digits[i + j] + carry;  // below 2^32
            digits[i + j] = sum & 0xFFFF;
            carry = sum >> 16;
        }
        // Row i writes only up to digit i + 3 through j, and earlier rows stop below i + 4, so
        // this digit is still zero and can be assigned directly.
        digits[i + 4] = carry;
    }
    U128 result;
    // Digits 0 to 3 form the low word and digits 4 to 7 the high word, 16 bits apart.
    for (int k = 0; k < 4; ++k) result.low |= static_cast<std::uint64_t>(digits[k]) << (16 * k);
    for (int k = 0; k < 4; ++k) result.high |= static_cast<std::uint64_t>(digits[k + 4]) << (16 * k);
    return result;
}

TEST(WideArithmetic, BothProductsAgreeWithTheDigitProduct) {
    const std::uint64_t edges[] = {0, 1, 2, 0xFFFFFFFF, 0x100000000, 0x8000000000000000, 0xFFFFFFFFFFFFFFFF,
                                   0xFFFFFFFF00000000, 0x00000000FFFFFFFF, 0x123456789ABCDEF0};
    for (const std::uint64_t a : edges) {
        for (const std::uint64_t b : edges) {
            EXPECT_EQ(multiply_64x64_portable(a, b), multiply_by_digits(a, b)) << a << " * " << b;
            EXPECT_EQ(multiply_64x64_native(a, b), multiply_by_digits(a, b)) << a << " * " << b;
        }
    }
    // A fixed seed makes any failing case repeat on every run.
    std::mt19937_64 random(5);
    for (int index = 0; index < 200000; ++index) {
        // Random words, and words with long runs of ones or zeros.
        std::uint64_t a = random(), b = random();
        // The top bits of a are filled from a random position down, giving long runs of ones.
        // Below, b loses its top bits, giving leading zeros.
        if (index % 3 == 1) a |= ~0ull << (random() % 64);
        if (index % 3 == 2) b &= ~0ull >> (random() % 64);
        // ASSERT stops at the first mismatch instead of reporting thousands of them.
        ASSERT_EQ(multiply_64x64_portable(a, b), multiply_64x64_native(a, b)) << a << " * " << b;
        // The slow digit product checks only every 16th pair, to keep the run short.
        if (index % 16 == 0) {
            ASSERT_EQ(multiply_64x64_portable(a, b), multiply_by_digits(a, b)) << a << " * " << b;
        }
    }
    // The portable product must work at compile time. (2^64 - 1)^2 = 2^128 - 2^65 + 1, which gives
    // a high word of 2^64 - 2 and a low word of 1.
    static_assert(multiply_64x64_portable(~0ull, ~0ull) == U128{~0ull - 1, 1});
}

TEST(WideArithmetic, BitLengths) {
    struct Case {
        const char* label;
        U128 value;
        int length;
    };
    // The bit length is the position of the highest set bit plus one, and 0 for zero, so 2^64
    // needs 65 bits.
    const Case cases[] = {
        {"zero", {0, 0}, 0},
        {"one", {0, 1}, 1},
        {"2^63", {0, 1ull << 63}, 64},
        {"2^64", {1, 0}, 65},
        {"all ones", {~0ull, ~0ull}, 128},
        {"2^127 + 1", {1ull << 63, 1}, 128},
    };
    for (const Case& c : cases) EXPECT_EQ(bit_length(c.value), c.length) << c.label;
}

TEST(WideArithmetic, RoundingOfAShiftedValue) {
    struct Case {
        const char* label;
        U128 value;
        int drop;
        U128 rounded;
    };
    // Drops the low bits and rounds to nearest, with ties going to even. For example, 0b1011 with
    // 2 dropped keeps 2 with a rest of 3/4 and gives 3, while 0b1010 keeps 2 with a rest of
    // exactly half and stays 2. Dropping all 128 bits keeps 0, so 2^127 is a tie to even 0.
    const Case cases[] = {
        {"2.75 -> 3", {0, 0b1011}, 2, {0, 3}},
        {"2.5 -> 2 (tie, even)", {0, 0b1010}, 2, {0, 2}},
        {"3.5 -> 4 (tie, even)", {0, 0b1110}, 2, {0, 4}},
        {"2.25 -> 2", {0, 0b1001}, 2, {0, 2}},
        {"nothing dropped", {5, 7}, 0, {5, 7}},
        {"tie across the word boundary", {1, 1ull << 63}, 64, {0, 2}},
        {"just above it", {1, (1ull << 63) + 1}, 64, {0, 2}},
        {"odd high word, tie: up", {3, 1ull << 63}, 64, {0, 4}},
        {"all ones carry into one more bit", {0, ~0ull}, 8, {0, 1ull << 56}},
        {"drop 127: 2^127 is half of 2^128, kept 0: even", {1ull << 63, 0}, 128, {0, 0}},
        {"drop 128 above half: 1", {1ull << 63, 1}, 128, {0, 1}},
        {"drop 127 of 2^127 + 2^126: 1.5 -> 2", {3ull << 62, 0}, 127, {0, 2}},
    };
    for (const Case& c : cases) EXPECT_EQ(shift_right_round_half_even(c.value, c.drop), c.rounded) << c.label;
    // The second argument is the rest compared with half (below, tie, above). Below leaves the
    // value, above adds one, and a tie adds one only to an odd value, so 7 becomes 8 and 6 stays
    // 6.
    EXPECT_EQ(round_half_even(6, 0), 6u);
    EXPECT_EQ(round_half_even(7, 0), 8u);
    EXPECT_EQ(round_half_even(7, -1), 7u);
    EXPECT_EQ(round_half_even(6, 1), 7u);
}

TEST(WideArithmetic, ShiftsAndMasksAtTheEndsOfTheirRanges) {
    // Set bits at both ends of both words, so a lost or wrongly moved bit shows at each shift
    // boundary.
    const U128 value{0x8000000000000001, 0xC000000000000003};
    struct Case {
        const char* label;
        U128 got;
        U128 expected;
    };
    const Case cases[] = {
        {"shift_left by 0", shift_left(value, 0), value},
        {"shift_left by 127: the lowest bit becomes the top one", shift_left(value, 127), {1ull << 63, 0}},
        {"shift_left by 64: the low word moves up", shift_left(value, 64), {0xC000000000000003, 0}},
        {"shift_right by 0", shift_right(value, 0), value},
        {"shift_right by 127: the top bit becomes the lowest one", shift_right(value, 127), {0, 1}},
        {"shift_right by 64: the high word moves down", shift_right(value, 64), {0, 0x8000000000000001}},
        {"low_bits 0: nothing", low_bits(value, 0), {0, 0}},
        {"low_bits 1", low_bits(value, 1), {0, 1}},
        {"low_bits 64: the low word", low_bits(value, 64), {0, 0xC000000000000003}},
        {"low_bits 65", low_bits(value, 65), {1, 0xC000000000000003}},
        {"low_bits 128: all", low_bits(value, 128), value},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.label;
    // The rest against half at drop 1 (half is 1) and drop 128 (half is 2^127).
    EXPECT_EQ(compare_rest_with_half(U128{0, 1}, 1), 0);
    EXPECT_EQ(compare_rest_with_half(U128{0, 2}, 1), -1);
    EXPECT_EQ(compare_rest_with_half(U128{1ull << 63, 0}, 128), 0);
    EXPECT_EQ(compare_rest_with_half(U128{(1ull << 63) - 1, ~0ull}, 128), -1);
    EXPECT_EQ(compare_rest_with_half(U128{1ull << 63, 1}, 128), 1);
}

// numerator = quotient * denominator + remainder, built from chosen parts:
// the quotient's range ends (0, 2^50 - 1 and 2^50 either side of the
// estimate's limit, 2^64 - 1) with the largest remainder.
TEST(WideArithmetic, DivisionAtTheEndsOfItsRange) {
    struct Case {
        const char* label;
        U128 denominator;
        std::uint64_t quotient;
    };
    const Case cases[] = {
        {"quotient 0, denominator 1", {0, 1}, 0},
        {"largest quotient, denominator 1", {0, 1}, ~0ull},
        {"largest quotient, denominator 2^64 - 1", {0, ~0ull}, ~0ull},
        {"largest quotient, denominator 3", {0, 3}, ~0ull},
        {"largest quotient, denominator 2^63 + 1", {0, (1ull << 63) + 1}, ~0ull},
        {"quotient 2^50 - 1: the estimate", {0, 0x123456789}, (1ull << 50) - 1},
        {"quotient 2^50: the long division", {0, 0x123456789}, 1ull << 50},
        {"quotient 2^50 - 1, a two-word denominator", {0x1234, 0x56789ABCDEF01234}, (1ull << 50) - 1},
        {"quotient 2^50, a two-word denominator", {0x1234, 0x56789ABCDEF01234}, 1ull << 50},
        {"largest denominator, quotient 0", {~0ull, ~0ull}, 0},
        {"quotient 1 of a 127-bit denominator", {1ull << 62, 5}, 1},
    };
    for (const Case& c : cases) {
        // Using the largest remainder allowed, d - 1, puts the numerator at the top of what each
        // quotient permits.
        const U128 remainder = subtract(c.denominator, U128{0, 1});
        // The product of a 128-bit and a 64-bit number needs up to 192 bits, and each case is
        // chosen so that the top word is zero.
        const ThreeWords product = multiply_128x64(c.denominator, c.quotient);
        ASSERT_EQ(product.upper.high, 0u) << c.label;
        const U128 numerator = add(U128{product.upper.low, product.low}, remainder);
        // If the addition wrapped past 2^128, the sum would come out below the remainder, and this
        // check catches that.
        ASSERT_GE(compare(numerator, remainder), 0) << c.label << ": the numerator must fit in 128 bits";
        const SmallQuotient result = divide_small_quotient(numerator, c.denominator);
        EXPECT_EQ(result.quotient, c.quotient) << c.label;
        EXPECT_EQ(result.remainder, remainder) << c.label;
    }
}

TEST(WideArithmetic, DivisionWithASmallQuotient) {
    // Checked by multiplying back: q * d + r = n and r < d.
    std::mt19937_64 random(9);
    for (int index = 0; index < 100000; ++index) {
        // The denominator has 1 to 100 bits. Its top bit is forced and then shifted down, so the
        // length is exact.
        const int denominator_bits = 1 + static_cast<int>(random() % 100);
        const U128 denominator =
            shift_right(U128{random() | (1ull << 63), random()}, 128 - denominator_bits);
        const int quotient_bits = static_cast<int>(random() % 64);
        // The shift is capped at 63 because shifting a 64-bit word by 64 is undefined. With 0
        // quotient bits this leaves a quotient of 0 or 1.
        const std::uint64_t wanted = random() >> (64 - quotient_bits > 63 ? 63 : 64 - quotient_bits);
        // Skipped pairs would give a product needing more than 127 bits.
        if (denominator_bits + quotient_bits > 127) continue;
        // n = wanted * d + something below d
        const U128 low = multiply_64x64(wanted, denominator.low);
        const U128 high = multiply_64x64(wanted, denominator.high);
        // wanted * d = wanted * low + (wanted * high) << 64. The part of the second product above
        // 64 bits is dropped, because the bit bound makes it zero.
        const U128 product = add(low, U128{high.low, 0});
        // With a two-word denominator any 64-bit value is below it. For one word, the rest is
        // taken modulo the low word, and 0 when that word is 1.
        const U128 rest = denominator.high != 0 ? U128{0, random()} : U128{0, denominator.low == 1 ? 0 : random() % denominator.low};
        const U128 numerator = add(product, compare(rest, denominator) < 0 ? rest : U128{});
        const SmallQuotient result = divide_small_quotient(numerator, denominator);
        ASSERT_EQ(result.quotient, wanted) << index;
        ASSERT_LT(compare(result.remainder, denominator), 0) << index;
        // Multiplies the quotient back the same way as above and adds the remainder, which must
        // give the numerator.
        const U128 back = add(add(multiply_64x64(result.quotient, denominator.low),
                                  U128{multiply_64x64(result.quotient, denominator.high).low, 0}),
                              result.remainder);
        ASSERT_EQ(back, numerator) << index;
    }
}

// floor(e log10 2) = k exactly when 10^k <= 2^e < 10^(k+1), compared as
// integers: numbers as base-2^32 digit vectors, the powers built one step at
// a time.
using Big = std::vector<std::uint32_t>;
// Entry i is base^i as base-2^32 digits, least significant first, each built from the previous
// entry by one multiply with carry. No entry has a leading zero digit.
std::vector<Big> powers(std::uint32_t base, int count) {
    std::vector<Big> table{Big{1}};
    while (static_cast<int>(table.size()) < count) {
        Big value = table.back();
        std::uint64_t carry = 0;
        for (std::uint32_t& digit : value) {
            const std::uint64_t product = static_cast<std::uint64_t>(digit) * base + carry;
            digit = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) value.push_back(static_cast<std::uint32_t>(carry));
        table.push_back(value);
    }
    return table;
}
bool less_or_equal(const Big& a, const Big& b) {
    // Since no leading zeros are stored, more digits always means a larger number. Equal lengths
    // are decided from the top digit down.
    if (a.size() != b.size()) return a.size() < b.size();
    for (std::size_t index = a.size(); index-- > 0;) {
        if (a[index] != b[index]) return a[index] < b[index];
    }
    return true;
}

TEST(WideArithmetic, Log10OfPowersOfTwoOverItsStatedRange) {
    // Powers of two up to the stated limit cover both signs of e. The 500 powers of ten are enough
    // while ceil(log10_pow2_limit * log10 2) + 1 stays below 500.
    const std::vector<Big> twos = powers(2, log10_pow2_limit + 2);
    const std::vector<Big> tens = powers(10, 500);
    // 10^t <= 2^w, negative exponents moved to the other side.
    const auto at_most = [&](int t, int w) {
        // Negative exponents are moved across: 10^t <= 2^w with both negative is the same as 2^-w
        // <= 10^-t.
        if (t >= 0 && w >= 0) return less_or_equal(tens[static_cast<std::size_t>(t)], twos[static_cast<std::size_t>(w)]);
        if (t < 0 && w < 0) return less_or_equal(twos[static_cast<std::size_t>(-w)], tens[static_cast<std::size_t>(-t)]);
        return t < 0;  // 10^t < 1 <= 2^w, or 10^t >= 1 > 2^w
    };
    // k must be the floor. For example, 2^10 = 1024 needs k = 3, and 2^-1 = 0.5 needs k = -1,
    // since 10^-1 <= 0.5 < 10^0.
    for (int e = -log10_pow2_limit; e <= log10_pow2_limit; ++e) {
        const int k = log10_pow2(e);
        ASSERT_TRUE(at_most(k, e)) << e;
        ASSERT_FALSE(at_most(k + 1, e)) << e;
    }
}

}  // namespace
}  // namespace hairpin
