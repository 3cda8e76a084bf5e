/*
 * Checks the exact bytes and the exact split into write calls that the output channel produces, by
 * pointing the channel's write hook at a recorder that keeps one string per call. List lines begin
 * with a blank, end in CR LF, and are cut into continuation lines at 80 columns. A prompt is held
 * back until the next line joins it, or until a flush on the channel's own line state releases it
 * as it stands. A flush on a separate line state leaves the channel's open prompt untouched.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/output.h"

namespace hairpin {
namespace {

// Every write call the channel makes, in order.
std::vector<std::string> writes;

// Builds each string from pointer and count, so the exact byte count is kept; one entry per call
// lets the tests check how output is split, not only what it says.
void record_write(const char* bytes, std::size_t count) { writes.emplace_back(bytes, count); }

class OutputRecords : public ::testing::Test {
protected:
    // The recorded writes live in a global that outlives each fixture, so they must be cleared
    // before every test or one test's output would leak into the next.
    void SetUp() override {
        writes.clear();
        // The hook must be set before any write, since a write made earlier would go to the
        // channel's default target and not be recorded.
        channel.write = record_write;
    }
    // A fresh channel per test, so every test starts with no open prompt and an empty line.
    OutputChannel channel;
    // Standard input as a console shares the channel's line state; a file
    // or a pipe has a state of its own that is never open.
    ConsoleLineState file_state;
};

// Reals show seven significant digits with blanks around them (50 gives 50.00000, 2 gives
// 2.000000), and a text is set directly after the leading blank or a preceding item.
TEST_F(OutputRecords, ListLinesStartWithABlankAndJoinRealsToTexts) {
    // An empty list still writes a line, holding only the leading blank.
    list_write(channel, {});
    list_write(channel, {"in ohms, is + ", 50.0f});
    list_write(channel, {"Xa required for perfect match ", -25.0f});
    list_write(channel, {2.0f});
    list_write(channel, {1.0f, 2.0f});
    list_write(channel, {1.0f, "x"});
    const std::vector<std::string> expected = {
        " \r\n",
        " in ohms, is +    50.00000    \r\n",
        " Xa required for perfect match   -25.00000    \r\n",
        "   2.000000    \r\n",
        "   1.000000       2.000000    \r\n",
        "   1.000000     x\r\n",
    };
    // Each list_write here ends in exactly one write call holding a whole line.
    EXPECT_EQ(writes, expected);
}

// A line holds at most 80 characters, the leading blank included, so 79 of the text; the rest goes
// to continuation lines that again start with a blank. For example, 200 characters split as 79, 79
// and 42.
TEST_F(OutputRecords, LongTextsRunOnInContinuationLines) {
    list_write(channel, {"Next you can Try another case (1), Design a matching  loop (2) or Quit (any other number)"});
    // Exactly 79 characters fill one line with no empty continuation line after it.
    list_write(channel, {std::string(79, 'a')});
    list_write(channel, {std::string(80, 'b')});
    list_write(channel, {std::string(200, 'c')});
    const std::vector<std::string> expected = {
        " Next you can Try another case (1), Design a matching  loop (2) or Quit (any oth\r\n",
        " er number)\r\n",
        " " + std::string(79, 'a') + "\r\n",
        " " + std::string(79, 'b') + "\r\n",
        " b\r\n",
        " " + std::string(79, 'c') + "\r\n",
        " " + std::string(79, 'c') + "\r\n",
        " " + std::string(42, 'c') + "\r\n",
    };
    EXPECT_EQ(writes, expected);
}

// A real is never split. Here the blank plus 70 characters is 71 columns, and the 15-column real
// field would reach 86, so the whole field starts a new line.
TEST_F(OutputRecords, RealsThatDoNotFitStartAContinuationLine) {
    list_write(channel, {std::string(70, 't'), 1.0f});
    const std::vector<std::string> expected = {
        " " + std::string(70, 't') + "\r\n",
        "   1.000000    \r\n",
    };
    EXPECT_EQ(writes, expected);
}

// A read from a file never flushes the channel's prompt, so the next prompt or line joins the open
// one. An empty list then only ends that line with CR LF and adds no blank, while a non-empty list
// still adds its leading blank after the prompt.
TEST_F(OutputRecords, PromptsFromAFileContinueIntoTheNextLine) {
    prompt_write(channel, "Freq (MHz)? ");
    flush_open_prompt(file_state);  // a read from a file releases nothing
    prompt_write(channel, "Feed line impedance (FLI) in ohms ?   ");
    flush_open_prompt(file_state);
    list_write(channel, {});
    prompt_write(channel, "Antenna feed point resistance (ohms)? Ra   Must be < FLI   ");
    line_write(channel, "Ra > FLI not allowed");
    prompt_write(channel, "Hairpin Loop wire diameter, d (inches or cm)?  ");
    prompt_write(channel, "Hairpin Loop spacing, S (inches or cm)?       ");
    list_write(channel, {});
    prompt_write(channel, "Q? ");
    list_write(channel, {"text", 1.0f});
    const std::vector<std::string> expected = {
        "Freq (MHz)? Feed line impedance (FLI) in ohms ?   \r\n",
        "Antenna feed point resistance (ohms)? Ra   Must be < FLI   Ra > FLI not allowed\r\n",
        "Hairpin Loop wire diameter, d (inches or cm)?  Hairpin Loop spacing, S (inches or cm)?       \r\n",
        "Q?  text   1.000000    \r\n",
    };
    EXPECT_EQ(writes, expected);
    // Two prompts of 47 and 46 characters plus CR LF give 95 bytes, which shows that prompt lines
    // are never cut at 80 columns.
    EXPECT_EQ(writes[2].size(), 93u + 2u);
}

// On a console, the prompt is written as it stands with no CR LF only when a flush releases it.
// After that the line counts as finished, so the empty list starts a fresh line with its blank.
TEST_F(OutputRecords, AConsoleReadReleasesThePromptWithoutLineEnd) {
    prompt_write(channel, "Freq (MHz)? ");
    EXPECT_TRUE(writes.empty());
    flush_open_prompt(channel.line_state);
    flush_open_prompt(channel.line_state);  // nothing left to release
    list_write(channel, {});
    line_write(channel, "Ra > FLI not allowed");
    const std::vector<std::string> expected = {"Freq (MHz)? ", " \r\n", "Ra > FLI not allowed\r\n"};
    EXPECT_EQ(writes, expected);
}

}  // namespace
}  // namespace hairpin
