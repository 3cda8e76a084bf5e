#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "numeric/format_real.h"

namespace hairpin {
namespace {

std::string field_of(std::uint32_t bits) {
    char field[real_field_width];
    format_real(std::bit_cast<float>(bits), field);
    return std::string(field, real_field_width);
}

struct FieldCase {
    std::uint32_t bits;
    const char* field;
    const char* what;
};

// Bit patterns, so that the value under test is exactly the single named.
const FieldCase field_cases[] = {
    {0x3F800000, "   1.000000    ", "1.0"},
    {0x42C80000, "   100.0000    ", "100.0"},
    {0x3DCCCCCD, "  0.1000000    ", "0.1, k = 0"},
    {0x3F0F76AF, "  0.5604047    ", "0.5604047"},
    {0xC1DB16CB, "  -27.38613    ", "-27.38613"},
    {0x4B18967F, "   9999999.    ", "9999999, k = 7"},
    {0x47C34FFF, "   99999.99    ", "99999.9921875, the single below 100000"},
    {0x47C35000, "   100000.0    ", "100000, k = 6"},
    {0x3C23D70A, "  9.9999998E-03", "the single nearest 0.01"},
    {0x4B189680, "  1.0000000E+07", "10000000, k = 8"},
    {0x4B3C614E, "  1.2345678E+07", "12345678"},
    {0xBA83126F, " -1.0000000E-03", "-0.001"},
    {0x39800000, "  2.4414062E-04", "2^-12, a tie in the 8th digit, to even"},
    {0x7F7FFFFF, "  3.4028235E+38", "largest finite"},
    {0x00000001, "  1.4012985E-45", "smallest subnormal"},
    {0x007FFFFF, "  1.1754942E-38", "largest subnormal"},
    {0x00800000, "  1.1754944E-38", "smallest normal"},
    {0x449A5200, "   1234.562    ", "1234.5625, tie to even (down)"},
    {0x449A5E00, "   1234.938    ", "1234.9375, tie to even (up)"},
    {0x4640E680, "   12345.62    ", "12345.625, tie to even"},
    {0x4996B434, "   1234566.    ", "1234566.5, tie to even (down)"},
    {0x4996B43C, "   1234568.    ", "1234567.5, tie to even (up)"},
    {0x3DCCCCCC, "  9.9999994E-02", "the single just below 0.1"},
    {0xC1C80000, "  -25.00000    ", "-25"},
    {0x00000000, "  0.0000000E+00", "+0"},
    {0x80000000, "  0.0000000E+00", "-0 shows no sign"},
    {0x7F800000, " Infinity      ", "+infinity"},
    {0xFF800000, " -Infinity     ", "-infinity"},
    {0x7FC00000, " NaN           ", "quiet NaN"},
    {0xFFC00000, " NaN           ", "the default NaN, sign set"},
    {0x7F800001, " NaN           ", "signalling NaN"},
    {0x3F9C49A6, "   1.220998    ", "SWR of example 1"},
    {0x444FCB86, "   831.1801    ", "WLin of example 1"},
    {0x4CBEBC20, "  1.0000000E+08", "1e8"},
    {0x3DCCCCCE, "  0.1000000    ", "just above 0.1"},
    {0xC4FA0000, "  -2000.000    ", "-2000"},
};

TEST(FormatReal, RendersEveryRule) {
    for (const FieldCase& c : field_cases) {
        EXPECT_EQ(field_of(c.bits), c.field) << c.what << " (bits 0x" << std::hex << c.bits << ")";
    }
}

TEST(FormatReal, NegativeValuesMirrorPositiveOnesWithASign) {
    // Over a spread of magnitudes the negative field is the positive one with
    // a minus sign directly before the first character that is not a blank.
    for (std::uint32_t bits = 1; bits < 0x7F800000; bits += 0x00F0F0F1) {
        const std::string positive = field_of(bits);
        const std::string negative = field_of(bits | 0x80000000u);
        const std::size_t first = positive.find_first_not_of(' ');
        ASSERT_GT(first, 0u);
        std::string expected = positive;
        expected[first - 1] = '-';
        EXPECT_EQ(negative, expected) << std::hex << bits;
    }
}

}  // namespace
}  // namespace hairpin
