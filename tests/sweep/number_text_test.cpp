// The room's numbers as text (numbers/number_text.cpp): why a text is not a
// number, the values against the C library's correctly rounded strtod, the
// plain shortest form of the reader's messages beside the outputs' form,
// fixed decimals against the C library's printf, and a scaled decimal's
// absurd exponents. (The outputs' forms, with the report's texts built
// from them, are in report_text_test.cpp.)
#include "sweep/numbers/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "sweep_reader_testing.h"

namespace hairpin::sweep::testing {
namespace {

// One text for read_number, with the fault it must report. PrintTo prints only the label, so a
// failing instance is named by its case rather than by its text, which can run to many digits.
struct ReadCase {
    std::string label;
    std::string text;
    NumberFault fault;
};
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.label; }

// The cases sit on the edges of what the C library's strtod accepts. strtod skips leading blanks,
// reads hexadecimal and stops early on "infin" or "2.5x", but here each of these is malformed.
// Range faults are judged after rounding: 1e-400 and 2.4703282292062327e-324 become zero and are
// out of range. 1e-310 still rounds to a subnormal, so it is fine. "0e999999999" is an exact zero,
// so its exponent does no harm.
const std::vector<ReadCase> read_cases = {
    {"plain", "2.5", NumberFault::none},
    {"leading plus", "+50", NumberFault::none},
    {"plus before an exponent's sign", "+1e-3", NumberFault::none},
    {"no digit before the point", "-.25", NumberFault::none},
    {"no digit after the point", "+0.", NumberFault::none},
    {"many digits, rounded once", "0.1000000000000000055511151231257827021181583404541015625001", NumberFault::none},
    {"least subnormal", "4.9406564584124654e-324", NumberFault::none},
    {"plus alone", "+", NumberFault::malformed},
    {"minus alone", "-", NumberFault::malformed},
    {"plus before minus", "+-1", NumberFault::malformed},
    {"two pluses", "++1", NumberFault::malformed},
    {"empty", "", NumberFault::malformed},
    {"trailing text", "2.5x", NumberFault::malformed},
    {"decimal comma", "0,5", NumberFault::malformed},
    {"blank inside", "1 4", NumberFault::malformed},
    {"leading blank", " 1", NumberFault::malformed},
    {"hexadecimal", "0x10", NumberFault::malformed},
    {"exponent without digits", "1e", NumberFault::malformed},
    {"exponent sign without digits", "1e+", NumberFault::malformed},
    {"exponent not whole", "1e5.0", NumberFault::malformed},
    {"two exponents", "1e5e5", NumberFault::malformed},
    {"exponent alone", "e5", NumberFault::malformed},
    {"point alone", ".", NumberFault::malformed},
    {"minus and point", "-.", NumberFault::malformed},
    {"point before the exponent alone", ".e1", NumberFault::malformed},
    {"two points", "1.2.3", NumberFault::malformed},
    {"minus twice", "--1", NumberFault::malformed},
    {"infinity cut short", "infin", NumberFault::malformed},
    {"not a number with a bad payload", "nan(a-b)", NumberFault::malformed},
    {"not a number unclosed", "nan(", NumberFault::malformed},
    {"trailing blank", "1 ", NumberFault::malformed},
    {"overflow", "1e400", NumberFault::out_of_range},
    {"negative overflow", "-1e400", NumberFault::out_of_range},
    {"underflow to zero", "1e-400", NumberFault::out_of_range},
    {"infinity", "inf", NumberFault::not_finite},
    {"negative infinity spelt out", "-infinity", NumberFault::not_finite},
    {"not a number", "nan", NumberFault::not_finite},
    {"infinity in capitals", "INF", NumberFault::not_finite},
    {"infinity with a plus", "+Infinity", NumberFault::not_finite},
    {"negative not a number", "-NaN", NumberFault::not_finite},
    {"not a number with a payload", "nan(abc_1)", NumberFault::not_finite},
    {"not a number with an empty payload", "nan()", NumberFault::not_finite},
    {"subnormal, not out of range", "1e-310", NumberFault::none},
    {"largest double", "1.7976931348623157e308", NumberFault::none},
    {"just beyond the largest double", "1.7976931348623159e308", NumberFault::out_of_range},
    {"zero with a huge exponent", "0e999999999", NumberFault::none},
    {"below half the least subnormal", "2.4703282292062327e-324", NumberFault::out_of_range},
};

class NumberTextRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(NumberTextRead, FaultAndValue) {
    const ReadCase& c = GetParam();
    // read_number gives the fault and the value together. parse_number is checked below to hold a
    // value exactly when that fault is none.
    const NumberReading reading = read_number(c.text);
    EXPECT_EQ(reading.fault, c.fault);
    EXPECT_EQ(parse_number(c.text).has_value(), c.fault == NumberFault::none);
    // The value is compared only for good texts, because strtod's value for a malformed or
    // out-of-range text is not one the reader promises.
    if (c.fault == NumberFault::none) {
        // Exact equality, not a tolerance: the reader must land on the same nearest double as a
        // correctly rounded strtod. A reader that rounds the long mantissa in two steps could land
        // one double away.
        EXPECT_EQ(reading.value, std::strtod(c.text.c_str(), nullptr)) << "strtod rounds correctly too";
        EXPECT_EQ(*parse_number(c.text), reading.value);
    }
}
INSTANTIATE_TEST_SUITE_P(Texts, NumberTextRead, ::testing::ValuesIn(read_cases), ByLabel());

struct TextCase {
    std::string label;
    std::string got;
    std::string expected;
};
void PrintTo(const TextCase& c, std::ostream* out) { *out << c.label; }

// Each got text is computed when this function runs at instantiation, so one table can mix
// shortest_plain and shortest. shortest_plain stays plain below 1e15, even for the least
// subnormal: "0.", then 323 zeros, then "5". shortest writes 1234567890123456789.0 plain, with
// every digit of its nearest double, 1234567890123456768.
std::vector<TextCase> plain_cases() {
    return {
        {"whole hertz", shortest_plain(14e6), "14000000"},
        {"half a hertz", shortest_plain(14000000.5), "14000000.5"},
        {"zero", shortest_plain(0.0), "0"},
        {"negative zero", shortest_plain(-0.0), "-0"},
        {"a fraction of a hertz stays plain", shortest_plain(2.5e-7), "0.00000025"},
        {"the least subnormal, plain", shortest_plain(4.9406564584124654e-324), "0." + std::string(323, '0') + "5"},
        {"just below 1e15, plain", shortest_plain(999999999999999.9), "999999999999999.9"},
        {"1e15 with an exponent", shortest_plain(1e15), "1e+15"},
        {"beyond, as %g of the shortest digits", shortest_plain(1234567890123456789.0), "1.2345678901234568e+18"},
        {"the outputs' form takes an exponent below 1e-5", shortest(2.5e-7), "2.5e-07"},
        {"the outputs' form is plain where shorter, every digit of the double", shortest(1234567890123456789.0),
         "1234567890123456768"},
    };
}

class NumberTextShortestPlain : public ::testing::TestWithParam<TextCase> {};
// Comparing strings means a difference in sign, trailing zeros or exponent form fails as surely as
// a wrong digit.
TEST_P(NumberTextShortestPlain, AsExpected) { EXPECT_EQ(GetParam().got, GetParam().expected); }
INSTANTIATE_TEST_SUITE_P(Values, NumberTextShortestPlain, ::testing::ValuesIn(plain_cases()), ByLabel());

// fixed() against the C library's "%.*f" (glibc's is exact: the nearest
// decimal to the binary value, ties to even), with the minus sign of a
// zero result dropped, as fixed() drops it. Each value with 0 to 9
// decimals, on both sides of the product's limit of 2^40 and on exact and
// near ties, where a product rounded once would go the wrong way.
std::string printf_fixed(double value, int decimals) {
    // 400 bytes covers the longest text asked for. The largest double has 309 integer digits, so
    // with a sign, a point and 9 decimals it needs 320 characters and the terminator.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    // Only a text made entirely of '-', '0' and '.' loses its sign. For -0.0004 at 3 decimals,
    // "-0.000" becomes "0.000", while at 4 decimals "-0.0004" keeps its minus because of the '4'.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

struct FixedCase {
    std::string label;
    double value;
};
void PrintTo(const FixedCase& c, std::ostream* out) { *out << c.label; }

// 1099.511627776 times 10^9 is 1099511627776, which is 2^40, the same limit as 1099511627776.0 at
// no decimals. The stored doubles for 1.005 and 2.675 lie just below those decimals. printf
// therefore writes 1.00 and 2.67 at 2 decimals, where a decimal tie rule would round up.
const std::vector<FixedCase> fixed_cases = {
    {"zero", 0.0},
    {"negative zero", -0.0},
    {"a frequency in MHz", 14.2},
    {"an exact tie, even below (0.125)", 0.125},
    {"an exact tie, even above (0.375)", 0.375},
    {"an exact tie at the units (2.5)", 2.5},
    {"an exact tie at the units (3.5)", 3.5},
    {"a negative tie", -0.625},
    {"just below a tie", 0.12499999999999999},
    {"just above a tie", 0.12500000000000003},
    {"a decimal tie that is not binary (1.005)", 1.005},
    {"a decimal tie that is not binary (2.675)", 2.675},
    {"a small negative that rounds to zero", -0.0004},
    {"tiny", 1e-300},
    {"subnormal", 4.9406564584124654e-324},
    {"just below the product's limit at 9 decimals", 1099.5116277759999},
    {"at the product's limit at 9 decimals", 1099.511627776},
    {"at the product's limit with no decimals", 1099511627776.0},
    {"just below it with no decimals, a tie", 1099511627775.5},
    {"large", 123456789012345678.0},
    {"largest", std::numeric_limits<double>::max()},
    {"an SWR", 1.0004999999999999},
    {"a reactance", -24.819349999999},
};

class NumberTextFixed : public ::testing::TestWithParam<FixedCase> {};
TEST_P(NumberTextFixed, AsTheCLibraryWritesIt) {
    // Every value is tried at each count of decimals from 0 to 9. The streamed count tells which
    // one differed.
    for (int decimals = 0; decimals <= 9; ++decimals) {
        EXPECT_EQ(fixed(GetParam().value, decimals), printf_fixed(GetParam().value, decimals)) << decimals << " decimals";
    }
}
INSTANTIATE_TEST_SUITE_P(Values, NumberTextFixed, ::testing::ValuesIn(fixed_cases), ByLabel());

// Random values of every magnitude the report writes and around the limit,
// half of them exact ties or their neighbours at some number of decimals.
TEST(NumberTextFixedRandom, AsTheCLibraryWritesIt) {
    // A fixed seed makes every run draw the same values, so a difference found once shows again.
    std::mt19937_64 random(20261213);
    // Powers of ten from -12 up to 14 give magnitudes from 1e-12 to just under 1e14.
    std::uniform_real_distribution<double> exponent(-12.0, 14.0);
    std::uniform_int_distribution<int> decimals_of(0, 9), step(-2, 2);
    int differences = 0;
    // The loop ends after ten differences, so a broken fixed() reports a handful of values instead
    // of thousands of failures.
    for (int i = 0; i < 200000 && differences < 10; ++i) {
        const int decimals = decimals_of(random);
        // The low bit of a raw draw from the engine picks the sign.
        double value = std::pow(10.0, exponent(random)) * (random() % 2 ? 1 : -1);
        if (i % 2) {
            // A tie at these decimals (k + 0.5) / 10^decimals, nearest double, and a neighbour.
            const double scale = std::pow(10.0, decimals);
            // Example: at 2 decimals, 3.14159 gives floor(314.159) = 314, then 314.5 / 100, the
            // double nearest 3.145. For a negative value floor goes down, so -3.14159 gives -315 +
            // 0.5 = -314.5, the double nearest -3.145.
            value = (std::floor(value * scale) + 0.5) / scale;
            // s from -2 to 2 moves the tie |s| doubles up for positive s and down for negative s.
            // With s = 0 the tie itself is kept.
            for (int s = step(random); s != 0; s += s > 0 ? -1 : 1) {
                value = std::nextafter(value, s > 0 ? INFINITY : -INFINITY);
            }
        }
        const std::string got = fixed(value, decimals), expected = printf_fixed(value, decimals);
        if (got != expected) {
            ++differences;
            // hexfloat prints the double exactly, so a failing value can be copied into
            // fixed_cases without rounding it.
            ADD_FAILURE() << std::hexfloat << value << " with " << decimals << " decimals: " << got << ", expected "
                          << expected;
        }
    }
}

// A text to be multiplied by 10^power, as in GHz read into hertz with power 9. ok says whether
// parse_scaled must give a value; expected is read only when it must.
struct ScaledCase {
    std::string label;
    std::string text;
    int power;
    bool ok;
    double expected;
};
void PrintTo(const ScaledCase& c, std::ostream* out) { *out << c.label; }

// Worked cases: "1.4E+01" at power 6 is 14 × 10^6 = 14e6. "1e305" at power 6 would be 1e311,
// beyond the largest double, so it has no value. The long mantissa is 10^-100005, times 10^100010
// is 10^5, times 10^6 is 1e11.
const std::vector<ScaledCase> scaled_cases = {
    {"GHz to hertz", "0.014213450001", 9, true, 14213450.001},
    {"kHz with its own exponent", "1.4213e4", 3, true, 14213000.0},
    {"power 0 leaves the number", "14213450.25", 0, true, 14213450.25},
    {"an exponent with its plus sign", "1.4E+01", 6, true, 14e6},
    {"out of range once scaled", "1e305", 6, false, 0.0},
    {"a zero with an absurd exponent", "0e999999", 6, true, 0.0},
    {"a zero with an exponent beyond any integer", "0e99999999999999999999999", 9, true, 0.0},
    {"a long mantissa and an absurd exponent: times 10^power",
     "0." + std::string(100004, '0') + "1e100010", 6, true, 1e11},
    {"not a number", "14.6x", 6, false, 0.0},
};

class NumberTextScaled : public ::testing::TestWithParam<ScaledCase> {};
// RoundedOnce: each expected value is the exact decimal product rounded once to a double, so
// 0.014213450001 at power 9 must equal the literal 14213450.001.
TEST_P(NumberTextScaled, RoundedOnce) {
    const ScaledCase& c = GetParam();
    const std::optional<double> value = parse_scaled(c.text, c.power);
    // ASSERT rather than EXPECT, so a case whose optional is empty stops before the dereference
    // below.
    ASSERT_EQ(value.has_value(), c.ok);
    if (c.ok) {
        EXPECT_EQ(*value, c.expected);
    }
}
INSTANTIATE_TEST_SUITE_P(Texts, NumberTextScaled, ::testing::ValuesIn(scaled_cases), ByLabel());

}  // namespace
}  // namespace hairpin::sweep::testing
