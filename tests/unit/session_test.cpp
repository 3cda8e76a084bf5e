// The dialogue in this process, on a console held in memory: standard input
// is a string, standard output a string, and every end of the run throws
// RunEnded instead of ending the process. Reads behave as they do from a disk
// file (no prompt is released by a read), so each golden transcript's
// NAME.out must come out byte for byte, and the end must be the one that
// NAME.status records: 0 for stop, 3 for a math error, the report number for
// a failed read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "session/session.h"
#include "../e2e/transcript_files.h"

namespace hairpin {
namespace {

namespace fs = std::filesystem;

struct RunEnded {
    int status;  // as the process would end: 0, 3, or the read's report number
};

// The lines of a string: each up to an LF, without it and without one CR
// before it; a last line without LF is still a line; a line holding only
// Ctrl-Z ends the input.
class MemoryLines final : public LineSource {
public:
    explicit MemoryLines(std::string text) : text_(std::move(text)) {}

    LineResult next_line() override {
        if (at_ >= text_.size()) return {LineResult::Status::end_of_input, {}};
        std::size_t end = text_.find('\n', at_);
        const std::size_t next = end == std::string::npos ? text_.size() : end + 1;
        if (end == std::string::npos) end = text_.size();
        std::string_view line(text_.data() + at_, end - at_);
        if (end < text_.size() && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        at_ = next;
        if (line == "\x1A") return {LineResult::Status::end_of_input, {}};
        return {LineResult::Status::line, line};
    }

private:
    std::string text_;
    std::size_t at_ = 0;
};

std::string* captured_output = nullptr;
void capture(const char* bytes, std::size_t count) { captured_output->append(bytes, count); }

class MemoryConsole final : public Console {
public:
    explicit MemoryConsole(std::string input) : lines_(std::move(input)) {
        output_.write = capture;
        captured_output = &written;
    }

    void run_command(std::string_view line) override { commands.emplace_back(line); }
    [[noreturn]] void input_failed(std::uint16_t message) override { throw RunEnded{message}; }
    [[noreturn]] void math_error(MathErrorKind, const char*) override { throw RunEnded{3}; }
    [[noreturn]] void stop() override { throw RunEnded{0}; }

    std::string written;
    std::vector<std::string> commands;

protected:
    OutputChannel& output() override { return output_; }
    InputChannel input() override { return {lines_, own_state_}; }

private:
    OutputChannel output_;
    MemoryLines lines_;
    ConsoleLineState own_state_;
};

struct SessionRun {
    std::string output;
    int status = -1;
    std::vector<std::string> commands;
};

SessionRun run_in_memory(const std::string& input) {
    MemoryConsole console(input);
    SessionRun run;
    try {
        run_session(console);
    } catch (const RunEnded& end) {
        run.status = end.status;
    }
    run.output = console.written;
    run.commands = console.commands;
    return run;
}

using test::read_file;
using test::transcript_names;
using test::transcripts;

class SessionInMemory : public ::testing::TestWithParam<std::string> {};

TEST_P(SessionInMemory, WritesTheTranscriptAndEndsAsRecorded) {
    const std::string& name = GetParam();
    const SessionRun run = run_in_memory(read_file(transcripts / (name + ".in")));
    // A command run at the pause writes to standard output itself, which
    // this console does not do; the commands it was handed are checked below.
    if (run.commands.empty()) {
        EXPECT_EQ(run.output, read_file(transcripts / (name + ".out")));
    }
    EXPECT_EQ(run.status, std::stoi(read_file(transcripts / (name + ".status"))));
}

INSTANTIATE_TEST_SUITE_P(Transcripts, SessionInMemory, ::testing::ValuesIn(transcript_names()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(SessionOnAMemoryConsole, HandsEachNonEmptyPauseLineToTheCommandInterpreter) {
    const SessionRun run = run_in_memory("14.2\n50\n25\n-30\n2\necho one\n   \n\n0.1\n1\nN\n");
    EXPECT_EQ(run.commands, (std::vector<std::string>{"echo one", "   "}));
    EXPECT_EQ(run.status, 0);
    // The pause prompt once for each line read at the pause, each on a line
    // of its own; the design then goes on as usual.
    std::size_t prompts = 0;
    for (std::size_t at = run.output.find("dorvex Pause"); at != std::string::npos;
         at = run.output.find("dorvex Pause", at + 1)) {
        ++prompts;
    }
    EXPECT_EQ(prompts, 3u);
    EXPECT_NE(run.output.find(" Required HP loop length(inches or cm):    18.30965    \r\n"), std::string::npos);
}

TEST(SessionOnAMemoryConsole, QuantitiesCarryOverFromOneCaseToTheNext) {
    // The second case answers every value with a null value: the first
    // case's values stand, so its report is written again.
    const SessionRun run = run_in_memory("14.2\n50\n25\n-30\n1\n,\n,\n,\n,\n3\n");
    const std::string line = " Without changing Xa, the SWR available is  1:   1.220998    \r\n";
    const std::size_t first = run.output.find(line);
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(run.output.find(line, first + 1), std::string::npos);
    EXPECT_EQ(run.status, 0);
}

TEST(SessionOnAMemoryConsole, EachRunStartsFromZero) {
    // Two sessions in one process: the second one's null resistance is the
    // starting zero, not the first session's 25, so it ends in the math error.
    EXPECT_EQ(run_in_memory("14.2\n50\n25\n-30\n3\n").status, 0);
    EXPECT_EQ(run_in_memory("14.2\n50\n,\n-30\n").status, 3);
}

}  // namespace
}  // namespace hairpin
