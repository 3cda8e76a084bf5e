// The conversion of number tokens against an independent oracle: glibc's
// correctly rounded strtod and strtof, asked with the rounding mode set
// downwards and upwards so that together they bracket the exact value and
// place it exactly against a midpoint (references.h). The oracle applies the
// program's documented rules on top: ties away from zero below the smallest
// normal, signed zero at or below 2^-150, out of range at or above the
// midpoint between the largest finite single and 2^128. The conversion is
// exact, so no difference at all is allowed.
//
// The corpus is fixed (seeded); HAIRPIN_ORACLE_SCALE=n makes it n times
// larger for a longer run.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "console/value_input.h"
#include "references.h"

namespace hairpin {
namespace {

using reference::SingleReference;
using Kind = SingleReference::Kind;

int corpus_scale() {
    const char* scale = std::getenv("HAIRPIN_ORACLE_SCALE");
    return scale != nullptr && std::atoi(scale) > 0 ? std::atoi(scale) : 1;
}

// A decimal number as a digit string with a point after `point` of its
// digits, times 10^exponent.
struct Decimal {
    bool negative = false;
    std::string digits;
    std::size_t point = 0;
    long exponent = 0;
};

// The same value in the C library's syntax, without its sign.
std::string c_text(const Decimal& decimal) {
    // Appended in place: no temporary is inserted into at its front.
    std::string text = "0";
    text.append(decimal.digits, 0, decimal.point);
    text += '.';
    text.append(decimal.digits, decimal.point);
    text += 'e';
    text += std::to_string(decimal.exponent);
    return text;
}

// The value as the program's input may spell it: an optional plus, a point
// that may stand at either end or be left out, and an exponent with any of
// the six letters, with or without a sign, or a bare sign; leading zeros in
// the exponent; a letter with no digits for exponent 0.
std::string program_token(const Decimal& decimal, std::mt19937_64& random) {
    std::string token;
    if (decimal.negative) {
        token += '-';
    } else if (random() % 4 == 0) {
        token += '+';
    }
    token += decimal.digits.substr(0, decimal.point);
    if (decimal.point < decimal.digits.size() || random() % 2 == 0) token += '.';
    token += decimal.digits.substr(decimal.point);
    const long magnitude = std::labs(decimal.exponent);
    const std::string zeros(random() % 4 == 0 ? random() % 4 : 0, '0');
    static const char letters[] = "eEdDqQ";
    const char letter = letters[random() % 6];
    if (decimal.exponent == 0) {
        switch (random() % 4) {
            case 0: break;
            case 1: token += letter; break;
            case 2: token += std::string(1, letter) + "+" + zeros + "0"; break;
            default: token += "-" + zeros + "0"; break;
        }
        return token;
    }
    const std::string sign = decimal.exponent < 0 ? "-" : (random() % 2 == 0 ? "+" : "");
    if (random() % 5 == 0) {
        token += (decimal.exponent < 0 ? "-" : "+") + zeros + std::to_string(magnitude);  // "1.5-3"
    } else {
        token += letter + sign + zeros + std::to_string(magnitude);
    }
    return token;
}

struct Tally {
    long cases = 0;
    long differences = 0;
    long by_kind[6] = {};
    int shown = 0;

    long count(Kind kind) const { return by_kind[static_cast<int>(kind)]; }
};

void check(const Decimal& decimal, std::mt19937_64& random, Tally& tally) {
    const std::string token = program_token(decimal, random);
    const std::string text = c_text(decimal);
    const SingleReference expected = reference::nearest_single(decimal.negative, text.c_str());
    const NumberRead actual = read_number_token(token);
    ++tally.cases;
    ++tally.by_kind[static_cast<int>(expected.kind)];
    bool same = false;
    if (expected.out_of_range) {
        same = actual.status == NumberRead::Status::conversion_error;
    } else {
        same = actual.status == NumberRead::Status::converted &&
               std::bit_cast<std::uint32_t>(actual.value) == std::bit_cast<std::uint32_t>(expected.value);
    }
    if (same) return;
    ++tally.differences;
    if (tally.shown++ < 10) {
        ADD_FAILURE() << "token " << token << ": read " << (actual.status == NumberRead::Status::converted ? "" : "failure ")
                      << std::hexfloat << actual.value << ", oracle "
                      << (expected.out_of_range ? "out of range " : "") << expected.value << std::defaultfloat;
    }
}

// value = 0.digits * 10^leading_exponent, spelled with the point at a
// random place and the exponent that keeps the value; sometimes with leading
// zeros in front and trailing zeros behind.
Decimal spelled(bool negative, std::string digits, long leading_exponent, std::mt19937_64& random) {
    if (random() % 4 == 0) {
        const std::size_t zeros = random() % 6;
        digits.insert(0, std::string(zeros, '0'));
        leading_exponent += static_cast<long>(zeros);
    }
    if (random() % 4 == 0) digits.append(random() % 6, '0');
    Decimal decimal;
    decimal.negative = negative;
    decimal.point = random() % (digits.size() + 1);
    decimal.exponent = leading_exponent - static_cast<long>(decimal.point);
    decimal.digits = std::move(digits);
    return decimal;
}

std::string random_digits(std::size_t count, std::mt19937_64& random) {
    std::string digits;
    for (std::size_t index = 0; index < count; ++index) digits += static_cast<char>('0' + random() % 10);
    return digits;
}

void print(const char* corpus, const Tally& tally) {
    std::printf("%s: %ld texts, %ld differences; exact %ld, rounded %ld, ties to even %ld, ties away %ld, "
                "zero by rule %ld, out of range %ld\n",
                corpus, tally.cases, tally.differences, tally.count(Kind::exact), tally.count(Kind::rounded),
                tally.count(Kind::tie_to_even), tally.count(Kind::tie_away), tally.count(Kind::zero_by_rule),
                tally.count(Kind::overflow));
}

TEST(ConversionOracle, TheOracleBracketsAndPlacesTiesExactly) {
    // Guards against a C library that ignores the rounding mode, which would
    // leave the oracle blind to ties and near misses.
    const SingleReference tie = reference::nearest_single(false, "1.000000059604644775390625e0");
    EXPECT_EQ(tie.kind, Kind::tie_to_even);
    EXPECT_EQ(tie.value, 1.0f);
    const SingleReference above = reference::nearest_single(false, "1.0000000596046447753906250001e0");
    EXPECT_EQ(above.kind, Kind::rounded);
    EXPECT_EQ(above.value, std::nextafter(1.0f, 2.0f));
    EXPECT_EQ(reference::compare_with("0.1", 0.1), -1) << "0.1 is below the double nearest it";
    EXPECT_EQ(reference::compare_with("0.3", 0.3), 1);
    const SingleReference away = reference::nearest_single(true, "2.101947696487225606385594374934874196920392912814773657635602425834686624028790902229957282543182373046875e-45");
    EXPECT_EQ(away.kind, Kind::tie_away);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(away.value), 0x80000002u);
}

TEST(ConversionOracle, RandomTextsOfEveryLengthAndMagnitude) {
    std::mt19937_64 random(0x5eed0001);
    Tally tally;
    const long count = 400000L * corpus_scale();
    for (long index = 0; index < count; ++index) {
        const std::size_t length = 1 + random() % 40;
        std::string digits = random_digits(length, random);
        if (digits[0] == '0' && random() % 2 == 0) digits[0] = static_cast<char>('1' + random() % 9);
        // Leading decimal exponents from below 2^-150 to beyond the overflow
        // midpoint, so every binade of singles and both ends are met.
        const long leading = -48 + static_cast<long>(random() % 90);
        check(spelled(random() % 2 == 0, digits, leading, random), random, tally);
    }
    print("random texts", tally);
    EXPECT_EQ(tally.differences, 0);
    EXPECT_GT(tally.count(Kind::zero_by_rule), 0);
    EXPECT_GT(tally.count(Kind::overflow), 0);
}

// Midpoints between neighbouring singles, exactly and nudged by the last of
// up to 40 digits or by a far digit, for singles drawn from every binade and
// crowded at the subnormals and both ends of the range.
TEST(ConversionOracle, TextsAroundTheMidpointsBetweenSingles) {
    std::mt19937_64 random(0x5eed0002);
    Tally tally;
    const long count = 60000L * corpus_scale();
    const double overflow_midpoint = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
    for (long index = 0; index < count; ++index) {
        std::uint32_t bits = 0;
        switch (random() % 6) {
            case 0: bits = static_cast<std::uint32_t>(random() % 0x00800000u); break;           // subnormal
            case 1: bits = 0x00800000u + static_cast<std::uint32_t>(random() % 64) - 32; break;  // smallest normal
            case 2: bits = static_cast<std::uint32_t>(random() % 64); break;                     // near 2^-150
            case 3: bits = 0x7F7FFFFFu - static_cast<std::uint32_t>(random() % 64); break;       // largest finite
            default: bits = static_cast<std::uint32_t>(random() % 0x7F800000u); break;           // any
        }
        const float low = std::bit_cast<float>(bits);
        const double midpoint = bits == 0x7F7FFFFFu ? overflow_midpoint
                                                    : (static_cast<double>(low) + std::nextafter(low, INFINITY)) / 2;
        const reference::ExactDecimal exact = reference::exact_decimal(midpoint);
        const bool negative = random() % 2 == 0;
        const long leading = exact.leading_exponent;

        // The tie itself, and the single below it, exactly.
        check(spelled(negative, exact.digits, leading, random), random, tally);
        if (bits != 0) {
            const reference::ExactDecimal single = reference::exact_decimal(static_cast<double>(low));
            check(spelled(negative, single.digits, single.leading_exponent, random), random, tally);
        }
        // Cut to 1..40 digits: just below; the cut plus one unit in its last
        // digit: just above.
        const std::size_t cut = 1 + random() % std::min<std::size_t>(40, exact.digits.size());
        if (cut < exact.digits.size()) {
            std::string below = exact.digits.substr(0, cut);
            check(spelled(negative, below, leading, random), random, tally);
            std::string above = below;
            std::size_t at = above.size();
            while (at > 0 && above[at - 1] == '9') above[--at] = '0';
            long above_leading = leading;
            if (at == 0) {
                // All nines carried out: 999 -> 000 -> 1000.
                above.push_back('0');
                above[0] = '1';
                ++above_leading;
            } else {
                ++above[at - 1];
            }
            check(spelled(negative, above, above_leading, random), random, tally);
        }
        // A far digit on either side of the tie, now and then beyond the
        // 200th significant digit.
        const std::string far_zeros(random() % 4 == 0 ? 150 + random() % 200 : random() % 30, '0');
        check(spelled(negative, exact.digits + far_zeros + "1", leading, random), random, tally);
        std::string just_below = exact.digits;
        --just_below.back();  // the last digit of an exact expansion is not 0
        check(spelled(negative, just_below + std::string(random() % 30 + 1, '9'), leading, random), random, tally);
    }
    print("around midpoints", tally);
    EXPECT_EQ(tally.differences, 0);
    EXPECT_GT(tally.count(Kind::tie_to_even), count / 2);
    EXPECT_GT(tally.count(Kind::tie_away), count / 10);
    EXPECT_GT(tally.count(Kind::zero_by_rule), 0);
    EXPECT_GT(tally.count(Kind::overflow), 0);
}

// The exact edges of the range and of the rounding rules, each with a few
// digits more or less, and zeros spelled in many ways.
TEST(ConversionOracle, EdgesOfTheRangeAndZeros) {
    std::mt19937_64 random(0x5eed0003);
    Tally tally;
    const double edges[] = {
        std::ldexp(1.0, -150),                            // zero at and below
        std::ldexp(1.0, -149),                            // smallest subnormal
        std::ldexp(3.0, -150),                            // first subnormal tie
        std::ldexp(5.0, -150),                            // a tie that even would round down
        static_cast<double>(FLT_MIN),                     // smallest normal
        static_cast<double>(FLT_MIN) - std::ldexp(1.0, -150),  // tie below it
        static_cast<double>(FLT_MAX),                     // largest finite
        std::ldexp(1.0, 128) - std::ldexp(1.0, 103),      // overflow midpoint
        std::ldexp(1.0, 128),                             // 2^128
        1.0,
        1.0 + std::ldexp(1.0, -24),
    };
    for (int round = 0; round < 200 * corpus_scale(); ++round) {
        for (double edge : edges) {
            const reference::ExactDecimal exact = reference::exact_decimal(edge);
            const bool negative = random() % 2 == 0;
            check(spelled(negative, exact.digits, exact.leading_exponent, random), random, tally);
            // A far digit up to 350 places behind the edge.
            check(spelled(negative, exact.digits + std::string(random() % 350, '0') + "1", exact.leading_exponent, random),
                  random, tally);
            std::string below = exact.digits;
            --below.back();
            check(spelled(negative, below + std::string(random() % 350, '9'), exact.leading_exponent, random), random,
                  tally);
        }
        // Powers of ten over the whole range and beyond it.
        for (long power = -50; power <= 41; ++power) {
            check(spelled(random() % 2 == 0, "1", power + 1, random), random, tally);
        }
        // Zero: no digit other than 0, whatever the exponent.
        check(spelled(random() % 2 == 0, std::string(1 + random() % 40, '0'), static_cast<long>(random() % 200) - 100, random),
              random, tally);
    }
    print("edges", tally);
    EXPECT_EQ(tally.differences, 0);
    EXPECT_GT(tally.count(Kind::tie_away), 0);
    EXPECT_GT(tally.count(Kind::tie_to_even), 0);
}

// Exponents with more than six significant digits are not converted: zero
// with the text's sign when negative, out of range when positive, whatever
// the digits in front. Long runs of exponent digits must not overflow
// anything on the way (the sanitizer build checks that).
TEST(ConversionOracle, ExponentsBeyondSixDigitsFollowTheRule) {
    const std::string forty(40, '4');
    struct ExponentCase {
        std::string token;
        bool out_of_range;
        std::uint32_t bits;
    };
    const ExponentCase cases[] = {
        {"1e" + forty, true, 0},
        {"-1E+" + forty, true, 0},
        {"0e" + forty, true, 0},
        {"1.5+" + forty, true, 0},
        {"1e-" + forty, false, 0x00000000},
        {"-7d-" + forty, false, 0x80000000},
        {"123.456q-1000000", false, 0x00000000},
        {"1e" + std::string(40, '0') + "38", false, 0x7E967699},
        {"1e-" + std::string(40, '0') + "45", false, 0x00000001},
        {"1e1000000", true, 0},
        {"1e999999", true, 0},
        {"1e-999999", false, 0x00000000},
    };
    for (const ExponentCase& c : cases) {
        const NumberRead read = read_number_token(c.token);
        if (c.out_of_range) {
            EXPECT_EQ(read.status, NumberRead::Status::conversion_error) << c.token;
        } else {
            ASSERT_EQ(read.status, NumberRead::Status::converted) << c.token;
            EXPECT_EQ(std::bit_cast<std::uint32_t>(read.value), c.bits) << c.token;
        }
    }
}

}  // namespace
}  // namespace hairpin
