// The sweep file as lines (sweep_lines.cpp): line ends, the byte-order
// mark, the length limit, lines across the 64 KiB chunks; and the text of a
// line (trim, comments, blanks).
#include "sweep/input/sweep_lines.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "sweep_reader_testing.h"

namespace hairpin::sweep::testing {
namespace {

struct LinesCase {
    std::string label;
    std::string text;
    std::vector<std::string> lines;  // numbered from 1
    bool too_long;
    std::size_t last_number;         // number() at the end
};
void PrintTo(const LinesCase& c, std::ostream* out) { *out << c.label; }

const std::string limit_line(max_sweep_line_length, 'x');

const std::vector<LinesCase> lines_cases = {
    {"empty stream", "", {}, false, 0},
    {"one empty line", "\n", {""}, false, 1},
    {"no end on the last line", "a\nb", {"a", "b"}, false, 2},
    {"LF, CRLF and a lone CR", "a\r\nb\rc\n", {"a", "b", "c"}, false, 3},
    {"CR CR is two ends", "a\r\rb", {"a", "", "b"}, false, 3},
    {"LF CR is two ends", "a\n\rb", {"a", "", "b"}, false, 3},
    {"byte-order mark dropped from the first line", "\xEF\xBB\xBF" "a\n", {"a"}, false, 1},
    {"byte-order mark kept on a later line", "a\n\xEF\xBB\xBF" "b\n", {"a", "\xEF\xBB\xBF" "b"}, false, 2},
    {"a line as long as the limit", limit_line + "\nb\n", {limit_line, "b"}, false, 2},
    {"a line over the limit ends the lines", "a\n" + limit_line + "y\nb\n", {"a"}, true, 2},
    {"a last line over the limit, without its end", "a\n" + limit_line + "y", {"a"}, true, 2},
};

class SweepLinesRead : public ::testing::TestWithParam<LinesCase> {};

TEST_P(SweepLinesRead, EachLineWithItsNumber) {
    const LinesCase& c = GetParam();
    std::istringstream input(c.text);
    SweepLines lines(input);
    std::vector<std::string> got;
    while (const auto line = lines.next()) {
        got.emplace_back(*line);
        EXPECT_EQ(lines.number(), got.size());
    }
    ASSERT_EQ(got.size(), c.lines.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(got[i] == c.lines[i]) << "line " << i + 1;
    EXPECT_EQ(lines.too_long(), c.too_long);
    EXPECT_EQ(lines.number(), c.last_number);
    EXPECT_FALSE(lines.next().has_value()) << "nothing after the end";
}
INSTANTIATE_TEST_SUITE_P(Texts, SweepLinesRead, ::testing::ValuesIn(lines_cases), ByLabel());

// Lines that cross the reader's 64 KiB chunks, with CRLF ends whose CR and
// LF fall on either side of a chunk boundary.
TEST(SweepLines, LinesAcrossChunkBoundaries) {
    for (std::size_t pad = 65500; pad < 65540; pad += 3) {
        SCOPED_TRACE("comment of " + std::to_string(pad) + " characters");
        std::string text = "!";
        text.append(pad, 'c');
        text.append("\r\n# Hz S RI R 50\r\n");
        const std::size_t points = 3000;
        for (std::size_t i = 0; i < points; ++i) text += std::to_string(1000 + i) + " 0.25 -0.125\r\n";
        const auto result = read_text(text);
        ASSERT_TRUE(result.has_value()) << "line " << result.error().line << ": " << result.error().message;
        ASSERT_EQ(result->points.size(), points);
        EXPECT_EQ(result->points.back().frequency_hz, 1000.0 + points - 1);
        expect_close({result->points.back().r_ohm, result->points.back().x_ohm}, from_s(ri(0.25, -0.125), 50),
                     "last point");
    }
}

// Lines of every length around the chunk size, each read back whole.
TEST(SweepLines, LineLengthsAroundTheChunk) {
    std::string text;
    std::vector<std::string> expected;
    for (std::size_t length = 65530; length < 65542; ++length) {
        expected.emplace_back(length, static_cast<char>('a' + length % 26));
        text += expected.back() + (length % 2 ? "\r\n" : "\n");
    }
    std::istringstream input(text);
    SweepLines lines(input);
    for (const std::string& line : expected) {
        const auto got = lines.next();
        ASSERT_TRUE(got.has_value());
        EXPECT_TRUE(*got == line) << "a line of " << line.size() << " characters";
    }
    EXPECT_FALSE(lines.next().has_value());
    EXPECT_FALSE(lines.too_long());
}

struct TextCase {
    std::string label;
    std::string got;
    std::string expected;
};
void PrintTo(const TextCase& c, std::ostream* out) { *out << c.label; }

std::vector<TextCase> text_cases() {
    std::array<std::string_view, 2> two{};
    const std::size_t count = split_blanks(" a \t b\fc\v", two);
    return {
        {"trim takes blanks from both ends", std::string(trim(" \t\f\va b\v\f\t ")), "a b"},
        {"trim keeps a CR, which is no blank", std::string(trim(" a\r")), "a\r"},
        {"strip_comment cuts at the first bang and trims", std::string(strip_comment(" 14 1 0 ! x ! y")), "14 1 0"},
        {"strip_comment of a comment line", std::string(strip_comment("! x")), ""},
        {"lowered changes ASCII capitals only", lowered("MHz \xC3\x84"), "mhz \xC3\x84"},
        {"split_blanks counts every token", std::to_string(count), "3"},
        {"split_blanks stores the first", std::string(two[0]) + "|" + std::string(two[1]), "a|b"},
    };
}

class SweepLineText : public ::testing::TestWithParam<TextCase> {};
TEST_P(SweepLineText, AsExpected) { EXPECT_EQ(GetParam().got, GetParam().expected); }
INSTANTIATE_TEST_SUITE_P(Helpers, SweepLineText, ::testing::ValuesIn(text_cases()), ByLabel());

}  // namespace
}  // namespace hairpin::sweep::testing
