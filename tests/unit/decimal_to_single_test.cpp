// decimal_to_single on the texts at the edges of its range rules, given as
// the pieces the console's scanner hands over (the scanner and the whole
// read are tested with value_input and against the conversion oracle).
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "numeric/decimal_to_single.h"

namespace hairpin {
namespace {

// The pieces of "[-]digits[.digits][e[-]digits]"; the views point into text.
DecimalText pieces(const std::string& text) {
    DecimalText result;
    std::string_view rest = text;
    if (!rest.empty() && rest.front() == '-') {
        result.negative = true;
        rest.remove_prefix(1);
    }
    const std::size_t e = rest.find('e');
    if (e != std::string_view::npos) {
        result.exponent = std::stoll(std::string(rest.substr(e + 1)));
        rest = rest.substr(0, e);
    }
    const std::size_t point = rest.find('.');
    result.integer_digits = rest.substr(0, point);
    if (point != std::string_view::npos) result.fraction_digits = rest.substr(point + 1);
    return result;
}

std::uint32_t bits_of(const std::string& text) {
    return std::bit_cast<std::uint32_t>(decimal_to_single(pieces(text)).value);
}

// Exact decimal expansions of the edges that decide a conversion.
const std::string half_smallest_subnormal =  // 2^-150
    "0.000000000000000000000000000000000000000000000700649232162408535461864791644958065640130970938257885878534141944895"
    "541342930300743319094181060791015625";
const std::string three_halves_subnormal =  // 3 * 2^-150, between 2^-149 and 2^-148
    "0.000000000000000000000000000000000000000000002101947696487225606385594374934874196920392912814773657635602425834686"
    "624028790902229957282543182373046875";
const std::string below_smallest_normal_tie =  // 2^-126 - 2^-150
    "0.000000000000000000000000000000000000011754942807573642917278829910357665133228589927589904276829631184250030649651"
    "730385585324256680905818939208984375";
const std::string overflow_midpoint = "340282356779733661637539395458142568448";  // (FLT_MAX + 2^128) / 2
const std::string one_midpoint = "1.000000059604644775390625";                  // 1 + 2^-24

struct ConversionCase {
    std::string text;
    std::uint32_t bits;   // expected single
    bool out_of_range;
    const char* why;
};

const ConversionCase conversion_cases[] = {
    {half_smallest_subnormal, 0x00000000, false, "exactly 2^-150 is zero, though a tie"},
    {"-" + half_smallest_subnormal, 0x80000000, false, "with the sign of the text"},
    {half_smallest_subnormal + "000000001", 0x00000001, false, "just above 2^-150"},
    {three_halves_subnormal, 0x00000002, false, "subnormal tie goes away from zero (odd 1 -> 2)"},
    {below_smallest_normal_tie, 0x00800000, false, "tie below the smallest normal goes away"},
    {overflow_midpoint, 0, true, "the overflow midpoint itself is out of range"},
    {"340282356779733661637539395458142568447.999", 0x7F7FFFFF, false, "just below it"},
    {one_midpoint, 0x3F800000, false, "normal tie goes to even"},
    {one_midpoint + "00000000000000000000000000000000000000001", 0x3F800001, false, "a far digit breaks the tie"},
    {"0.99999997019767761230468750", 0x3F800000, false, "tie between 1-2^-24 and 1 goes to even (1)"},
    {"1" + std::string(300, '0') + "e-300", 0x3F800000, false, "many digits"},
    {"0." + std::string(300, '0') + "14e302", 0x41600000, false, "leading zeros after the point"},
    {"1e-45", 0x00000001, false, "rounds to the smallest subnormal"},
    {"7.0064923e-46", 0x00000000, false, "just below 2^-150"},
    {"7.0064924e-46", 0x00000001, false, "just above 2^-150"},
    // The ends of the estimate's table of powers of ten (10^-64 to 10^38)
    // and the magnitudes decided without it; expected singles from exact
    // rational arithmetic.
    {"1e38", 0x7E967699, false, "the highest power of the table, 10^38"},
    {"1e39", 0, true, "decided by magnitude: out of range"},
    {"3.4028236e38", 0, true, "leading exponent 39, through the table: out of range"},
    {"1.234567890123456789e-46", 0x00000000, false, "19 digits at the lowest power of the table, 10^-64: zero"},
    {"9.999999999999999999e-46", 0x00000001, false, "19 digits at the lowest power: the smallest subnormal"},
    {"1e-46", 0x00000000, false, "the lowest leading exponent, -45: zero"},
    {"9e-47", 0x00000000, false, "decided by magnitude: zero"},
};

TEST(DecimalToSingle, HonoursTheRangeRulesAtEveryEdge) {
    for (const ConversionCase& c : conversion_cases) {
        const SingleConversion conversion = decimal_to_single(pieces(c.text));
        EXPECT_EQ(conversion.out_of_range, c.out_of_range) << c.why;
        if (c.out_of_range) continue;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(conversion.value), c.bits) << c.why << ": " << conversion.value;
    }
}

TEST(DecimalToSingle, SubnormalTiesGoAwayFromZeroOnBothSides) {
    // (2k+1) * 2^-150 for small k: k even rounds up to k+1 (away), where ties
    // to even would have kept k.
    EXPECT_EQ(bits_of(three_halves_subnormal), 2u);  // k = 1
    // 5 * 2^-150 = 2.5 * 2^-149 -> 3 (away), not 2 (even).
    const std::string five_halves =
        "0.000000000000000000000000000000000000000000003503246160812042677309323958224790328200654854691289429392670709724477"
        "706714651503716595470905303955078125";
    EXPECT_EQ(bits_of(five_halves), 3u);
    EXPECT_EQ(bits_of("-" + five_halves), 0x80000003u);
}

}  // namespace
}  // namespace hairpin
