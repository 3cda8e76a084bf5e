/*
 * Drives parse_real and parse_answer from scripted lines and checks one of three outcomes for each
 * input: a stored value, an unchanged variable (a null value), or a failure with a report number.
 * The real cases compare exact float bit patterns. The answer cases compare the single character
 * stored. ScriptedLines counts the lines handed out, so a test can prove that the parser reads no
 * further than its value needs.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "console/value_input.h"

namespace hairpin {
namespace {

// Lines handed out in order, then end of input; counts what was taken.
class ScriptedLines final : public LineSource {
public:
    explicit ScriptedLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    // Returns a view into the stored vector, so the ScriptedLines must outlive the read. Once the
    // lines run out, every later call reports end of input.
    LineResult next_line() override {
        if (taken_ >= lines_.size()) return {LineResult::Status::end_of_input, {}};
        return {LineResult::Status::line, lines_[taken_++]};
    }
    // The number of lines handed out so far.
    std::size_t taken() const { return taken_; }

private:
    std::vector<std::string> lines_;
    std::size_t taken_ = 0;
};

// This marker is checked before stored_bits is used as bits, so a case cannot expect a real whose
// bits equal it.
constexpr std::uint32_t unchanged = 0xFFFFFFFF;  // marker: the variable stays

struct RealCase {
    std::vector<std::string> lines;
    std::uint32_t stored_bits;  // or `unchanged`, or ignored on error
    std::uint16_t error;        // 0 for success
};

// Comparing bits instead of floats tells -0 from 0 and checks subnormal results exactly.
std::uint32_t bits_of(float value) { return std::bit_cast<std::uint32_t>(value); }

// A value ends at a blank, comma or slash, and the rest of its line is ignored. Blank lines before
// it are skipped. A comma or slash alone, or a repeat count not followed directly by a value,
// leaves the variable unchanged. The failures fall into three groups: texts that are not numbers
// give 59, numbers out of range or badly placed signs, dots and quotes give 64, and input that
// runs out, even inside an open pair or quote, gives 24.
const RealCase real_cases[] = {
    {{"14.2"}, 0x41633333, 0},
    {{"14.2 50"}, 0x41633333, 0},
    {{"14.2,50"}, 0x41633333, 0},
    {{"14.2/"}, 0x41633333, 0},
    {{"14.2 abc"}, 0x41633333, 0},
    {{"", "  \t ", "\t14.2"}, 0x41633333, 0},
    {{","}, unchanged, 0},
    {{"  ,14.2"}, unchanged, 0},
    {{"/"}, unchanged, 0},
    {{"3*14.2"}, 0x41633333, 0},
    {{"3*"}, unchanged, 0},
    {{"3* 14.2"}, unchanged, 0},
    {{"3*,"}, unchanged, 0},
    {{"+3*2"}, 0x40000000, 0},
    {{"T"}, 0xBF800000, 0},
    {{"true"}, 0xBF800000, 0},
    {{".t."}, 0xBF800000, 0},
    {{"tan"}, 0xBF800000, 0},
    {{"F"}, 0x00000000, 0},
    {{"foo"}, 0x00000000, 0},
    {{".f"}, 0x00000000, 0},
    {{"1e"}, 0x3F800000, 0},
    {{"1d2"}, 0x42C80000, 0},
    {{"1q2"}, 0x42C80000, 0},
    {{"1E+2"}, 0x42C80000, 0},
    {{"1+2"}, 0x42C80000, 0},
    {{"1.5-3"}, bits_of(0.0015f), 0},
    {{"5."}, 0x40A00000, 0},
    {{"-.5"}, 0xBF000000, 0},
    {{"-0"}, 0x80000000, 0},
    {{"1e-50"}, 0x00000000, 0},
    {{"-1e-50"}, 0x80000000, 0},
    {{"1e-40"}, bits_of(1e-40f), 0},
    {{"1e-9999999"}, 0x00000000, 0},
    {{"-1e-0000000000005"}, bits_of(-1e-5f), 0},
    {{"(1.5, 2)"}, 0x3FC00000, 0},
    {{"( 1.5 ,", "", "  -2.5e3 ) rest"}, 0x3FC00000, 0},
    {{"3*(1.5,2)"}, 0x3FC00000, 0},
    {{"3.4028235e38"}, 0x7F7FFFFF, 0},
    // Errors.
    {{"14.2abc"}, 0, 59},
    {{"abc"}, 0, 59},
    {{"Infinity"}, 0, 59},
    {{"NaN"}, 0, 59},
    {{"1.2.3"}, 0, 59},
    {{"--5"}, 0, 59},
    {{"e5"}, 0, 59},
    {{"."}, 0, 59},
    {{"+"}, 0, 59},
    {{"1-"}, 0, 59},
    {{"1e+"}, 0, 59},
    {{")"}, 0, 59},
    {{"(1.5)"}, 0, 59},
    {{"(1.5, )"}, 0, 59},
    {{"(1.5, 2x)"}, 0, 59},
    {{"(1.5, 2e+3)"}, 0, 59},
    {{"1e2.5"}, 0, 64},
    {{"1.5e3+2"}, 0, 64},
    {{".-5"}, 0, 64},
    {{"3.5e38"}, 0, 64},
    {{"-1e40"}, 0, 64},
    {{"1e9999999"}, 0, 64},
    {{"'7'"}, 0, 64},
    {{"\"7\""}, 0, 64},
    {{"1.5*"}, 0, 64},
    {{"(1e40, 2)"}, 0, 64},
    {{}, 0, 24},
    {{"", "   "}, 0, 24},
    {{"(1.5,"}, 0, 24},
    {{"'unclosed", "still open"}, 0, 24},
};

// Each case gets a fresh line source. The ASSERT ends the whole loop at the first case that was
// not stored, since its bits would mean nothing.
TEST(ReadReal, StoresLeavesOrFailsAsItsTextSays) {
    for (const RealCase& c : real_cases) {
        ScriptedLines lines(c.lines);
        const RealRead read = parse_real(lines);
        const std::string where = c.lines.empty() ? "(no lines)" : c.lines.front();
        if (c.error != 0) {
            EXPECT_EQ(read.status, ReadStatus::failed) << where;
            EXPECT_EQ(read.error, c.error) << where;
        } else if (c.stored_bits == unchanged) {
            EXPECT_EQ(read.status, ReadStatus::unchanged) << where;
        } else {
            ASSERT_EQ(read.status, ReadStatus::stored) << where << " error " << read.error;
            EXPECT_EQ(bits_of(read.value), c.stored_bits) << where << " gave " << read.value;
        }
    }
}

// The blank line is skipped and the value comes from the second line, while the unread 50 never
// causes a third line to be taken. An open quote pulls in the next line to close, and only then is
// the text refused.
TEST(ReadReal, TakesNoLineBeyondTheValue) {
    ScriptedLines value_then_more({"", "14.2 50", "next"});
    parse_real(value_then_more);
    EXPECT_EQ(value_then_more.taken(), 2u);

    ScriptedLines quoted_over_lines({"'one", "two'", "next"});
    EXPECT_EQ(parse_real(quoted_over_lines).error, 64);
    EXPECT_EQ(quoted_over_lines.taken(), 2u);
}

// A quoted text of exactly max_text_length characters is read whole and then refused with 64,
// while one more character gives 59 instead.
TEST(ReadReal, TextLongerThanItsBufferIsASyntaxError) {
    ScriptedLines longest({"'" + std::string(max_text_length, 'x') + "'"});
    EXPECT_EQ(parse_real(longest).error, 64);  // read whole, then refused as text
    ScriptedLines too_long({"'" + std::string(max_text_length + 1, 'x') + "'"});
    EXPECT_EQ(parse_real(too_long).error, 59);
}

struct AnswerCase {
    std::vector<std::string> lines;
    int stored;  // character code, -1 unchanged
    std::uint16_t error;
};

// An answer stores the first character of its text. Quoted text may use either quote sign, an
// empty quote gives a blank, and a doubled quote inside gives one quote. A quote open across lines
// skips the line break, so "'" followed by "x'" gives x. Signs, dots, parentheses and T are stored
// as plain characters here, and a repeat count before unquoted text fails.
const AnswerCase answer_cases[] = {
    {{"yes"}, 'y', 0},
    {{"  Yes please"}, 'Y', 0},
    {{"'no'"}, 'n', 0},
    {{"\"no\""}, 'n', 0},
    {{"''"}, ' ', 0},
    {{"''''"}, '\'', 0},
    {{"2,3"}, '2', 0},
    {{"1*"}, -1, 0},
    {{"2*'y'"}, 'y', 0},
    {{"12* 'y'"}, -1, 0},
    {{","}, -1, 0},
    {{"/"}, -1, 0},
    {{"", "\t", "1"}, '1', 0},
    {{"(x"}, '(', 0},
    {{")"}, ')', 0},
    {{"T"}, 'T', 0},
    {{".t."}, '.', 0},
    {{"-5"}, '-', 0},
    {{"'multi", "line'"}, 'm', 0},
    {{"'", "x'"}, 'x', 0},
    {{"2*y"}, 0, 59},
    {{std::string(max_text_length + 1, 'y')}, 0, 59},
    {{}, 0, 24},
    {{"'never closed"}, 0, 24},
};

// For each case, the stored character is compared with the table's code after a cast to char.
TEST(ReadAnswer, StoresTheFirstCharacterOfItsText) {
    for (const AnswerCase& c : answer_cases) {
        ScriptedLines lines(c.lines);
        const AnswerRead read = parse_answer(lines);
        const std::string where = c.lines.empty() ? "(no lines)" : c.lines.front();
        if (c.error != 0) {
            EXPECT_EQ(read.status, ReadStatus::failed) << where;
            EXPECT_EQ(read.error, c.error) << where;
        } else if (c.stored < 0) {
            EXPECT_EQ(read.status, ReadStatus::unchanged) << where;
        } else {
            ASSERT_EQ(read.status, ReadStatus::stored) << where;
            EXPECT_EQ(read.value, static_cast<char>(c.stored)) << where;
        }
    }
}

// Unquoted text of exactly max_text_length characters is accepted. The table shows that one more
// character fails.
TEST(ReadAnswer, LongestUnquotedTextIsAccepted) {
    ScriptedLines lines({std::string(max_text_length, 'n')});
    const AnswerRead read = parse_answer(lines);
    ASSERT_EQ(read.status, ReadStatus::stored);
    EXPECT_EQ(read.value, 'n');
}

// A failure of the line source is passed on as its report number.
class FailingLines final : public LineSource {
public:
    // Returns the same status on every call, so the parser never receives a line.
    explicit FailingLines(LineResult::Status status) : status_(status) {}
    LineResult next_line() override { return {status_, {}}; }

private:
    LineResult::Status status_;
};

// The line source's failed status becomes report 39 and too_long becomes 22, passed out as the
// read's error.
TEST(ReadReal, LineFailuresBecomeTheirReports) {
    FailingLines failed(LineResult::Status::failed);
    EXPECT_EQ(parse_real(failed).error, 39);
    FailingLines too_long(LineResult::Status::too_long);
    EXPECT_EQ(parse_answer(too_long).error, 22);
}

}  // namespace
}  // namespace hairpin
