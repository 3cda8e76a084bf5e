// The sweep file as lines (sweep_lines.cpp): line ends, the byte-order
// mark, the length limit, lines across the 64 KiB chunks; and the text of a
// line (trim, comments, blanks).
#include "sweep/input/sweep_lines.h"

#include "sweep/input/byte_source.h"
#include "sweep/input/sweep_file.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// A source that gives its text in pieces of `piece` bytes, then fails with
// `failure` instead of ending (a disk that fails, a connection reset).
class FailingSource : public ByteSource {
public:
    FailingSource(std::string text, std::size_t piece, std::string failure)
        : text_(std::move(text)), piece_(piece), planned_(std::move(failure)) {}
    std::size_t read(char* buffer, std::size_t size) override {
        if (given_ == text_.size()) {
            failure_ = planned_;
            return 0;
        }
        const std::size_t count = std::min({size, piece_, text_.size() - given_});
        text_.copy(buffer, count, given_);
        given_ += count;
        return count;
    }
    const std::string& failure() const override { return failure_; }

private:
    std::string text_;
    std::size_t piece_, given_ = 0;
    std::string planned_, failure_;
};

// A read that fails is an error whatever was read before it: a whole
// sweep's first half, a point cut inside a number, nothing at all; short
// reads (a pipe's) are no end. The reader's own view of the cut text (a
// number too few, a sweep that ends early) gives way to the read error.
TEST(SweepLines, AFailedReadIsAnErrorNotTheEnd) {
    std::string sweep = "# MHz Z RI R 50\n";
    for (int i = 0; i < 4000; ++i) sweep += std::to_string(13.8 + i * 0.0002) + " 21.5 -21.104\n";
    struct Row {
        const char* label;
        std::string text;
        std::size_t piece;
        std::string failure;  // empty: the source ends
        std::string message;  // read_sweep's; empty: read whole
        std::size_t points;
    } rows[] = {
        {"whole, in short reads", sweep, 7, "", "", 4000},
        {"failing after whole lines", sweep.substr(0, 70000 - 70000 % 20), 4096, "Connection reset by peer",
         "cannot be read: Connection reset by peer", 0},
        {"failing inside a number", sweep.substr(0, sweep.find("-21.104") + 3), 65536, "Input/output error",
         "cannot be read: Input/output error", 0},
        {"failing at once", "", 1, "Is a directory", "cannot be read: Is a directory", 0},
        {"failing after the option line", "# MHz Z RI R 50\n", 3, "Input/output error",
         "cannot be read: Input/output error", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        FailingSource lines_source(row.text, row.piece, row.failure);
        SweepLines lines(lines_source);
        std::string joined;
        while (const auto line = lines.next()) (joined += *line) += '\n';
        EXPECT_EQ(lines.read_failure(), row.failure);
        const bool cut = !row.text.empty() && row.text.back() != '\n';
        EXPECT_TRUE(joined == row.text + (cut ? "\n" : "")) << "the lines are all the text read";

        FailingSource sweep_source(row.text, row.piece, row.failure);
        const SweepReadResult read = read_sweep(sweep_source);
        EXPECT_EQ(read.has_value(), row.message.empty());
        if (!read.has_value()) {
            EXPECT_EQ(read.error().message, row.message);
            EXPECT_EQ(read.error().line, 0u);
        }
        EXPECT_EQ(read.has_value() ? read->points.size() : 0u, row.points);
    }
}

// Bare CR line ends cost what LF ends cost: the chunk's next LF is not
// looked for again at every CR. Counted, not timed: the lines of a CR-only
// text come out the same as those of the LF text (bench/sweep_lines_bench
// gives the times).
TEST(SweepLines, CrOnlyLinesAreTheLfLines) {
    std::string lf, cr;
    for (int i = 0; i < 200000; ++i) {
        const std::string line = std::to_string(i) + " 0.25 -0.125";
        lf += line + "\n";
        cr += line + "\r";
    }
    std::istringstream lf_input(lf), cr_input(cr);
    SweepLines lf_lines(lf_input), cr_lines(cr_input);
    std::size_t count = 0;
    while (const auto line = lf_lines.next()) {
        const auto other = cr_lines.next();
        ASSERT_TRUE(other.has_value());
        ASSERT_TRUE(*other == *line) << "line " << count + 1;
        ++count;
    }
    EXPECT_FALSE(cr_lines.next().has_value());
    EXPECT_EQ(count, 200000u);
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
