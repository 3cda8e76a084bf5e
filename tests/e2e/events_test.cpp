// The ends of a run that do not come from the dialogue: console events,
// processor exceptions, failed writes, and the line end that a report on the
// same handle owes to a released prompt.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <string>

#include "process_runner.h"

namespace hairpin::test {
namespace {

const std::string example_case = "14.2\n50\n25\n-30\n";
const std::string banner_end = "version 2026-12-12\r\n \r\n";

RunResult run_with_signal(int signal_number, InputMode mode, const std::string& input = "") {
    RunOptions options;
    options.wait_for_output = banner_end;
    options.terminal_end_of_input = false;
    options.after_output = [signal_number](int pid) {
        usleep(100000);  // the program is now waiting for the frequency
        kill(pid, signal_number);
    };
    if (mode == InputMode::pipe && input.empty()) {
        // Keep the pipe open so that the read waits: feed nothing and end
        // only through the signal.
        options.time_limit = std::chrono::milliseconds(10000);
    }
    return run_hairpin(input, mode, options);
}

struct EventCase {
    int signal_number;
    const char* report;
    int status;
};

const EventCase event_cases[] = {
    {SIGINT, "dorvex: error (200): program aborting due to control-C event\r\r\n", 0},
    {SIGQUIT, "dorvex: error (200): program aborting due to control-BREAK event\r\r\n", 1},
    {SIGHUP, "dorvex: error (200): program aborting due to window-CLOSE event\r\r\n", 2},
};

TEST(ConsoleEvents, EachEventWritesOneLineAndEndsWithItsNumber) {
    for (const EventCase& c : event_cases) {
        const RunResult result = run_with_signal(c.signal_number, InputMode::terminal);
        ASSERT_FALSE(result.timed_out);
        EXPECT_EQ(result.signal, 0);
        EXPECT_EQ(result.error, c.report) << "no listing in the error class";
        EXPECT_EQ(result.exit_status, c.status);
        EXPECT_EQ(result.output.substr(result.output.size() - 12), "Freq (MHz)? ") << "the released prompt";
    }
}

TEST(ConsoleEvents, EventsInQuickSuccessionEndTheRunExactlyOnce) {
    for (int round = 0; round < 5; ++round) {
        RunOptions options;
        options.wait_for_output = banner_end;
        options.terminal_end_of_input = false;
        options.after_output = [](int pid) {
            usleep(50000);
            kill(pid, SIGINT);
            kill(pid, SIGQUIT);
            kill(pid, SIGHUP);
        };
        const RunResult result = run_hairpin("", InputMode::terminal, options);
        ASSERT_FALSE(result.timed_out);
        const std::string first = result.first_error_line();
        EXPECT_EQ(result.error, first) << "one report line only";
        ASSERT_GE(result.exit_status, 0);
        ASSERT_LE(result.exit_status, 2);
        EXPECT_EQ(first, event_cases[result.exit_status].report) << "the line and the status of the same event";
    }
}

TEST(ConsoleEvents, ControlCAtTheTerminalEndsTheRunDuringAPauseCommand) {
    RunOptions options;
    options.wait_for_output = "pause-started";
    options.terminal_end_of_input = false;
    // The terminal's interrupt character reaches the whole foreground group:
    // the command and the program.
    RunResult result;
    options.after_output = [](int) {};
    const std::string input = example_case + "2\necho pause-started; sleep 5\n";
    result = run_hairpin(input, InputMode::terminal, [&] {
        RunOptions with_interrupt = options;
        with_interrupt.after_output = [](int pid) {
            usleep(200000);
            kill(-pid, SIGINT);  // the terminal's process group, as Ctrl-C does
        };
        return with_interrupt;
    }());
    ASSERT_FALSE(result.timed_out);
    EXPECT_EQ(result.error, "dorvex: error (200): program aborting due to control-C event\r\r\n");
    EXPECT_EQ(result.exit_status, 0);
}

// The signal state a command starts with, read from its own status file.
unsigned long long status_mask(const std::string& output, const std::string& field) {
    const std::size_t at = output.find(field + ":\t");
    if (at == std::string::npos) return ~0ull;
    return std::stoull(output.substr(at + field.size() + 2, 16), nullptr, 16);
}

TEST(PauseCommands, RunWithTheDefaultSignalStateWhateverTheProgramSet) {
    // The program blocks the console signals and ignores SIGPIPE for itself;
    // a command must see none of that, so that a pipeline in it still ends
    // on SIGPIPE and Ctrl-C reaches it. (The C library's two reserved signals
    // above 31 are its own business and not looked at.)
    const std::string input = example_case + "2\ngrep -E '^Sig(Blk|Ign)' /proc/self/status\n\n0.1\n1\nN\n";
    const RunResult result = run_hairpin(input, InputMode::pipe);
    EXPECT_EQ(status_mask(result.output, "SigBlk"), 0u) << result.output;
    EXPECT_EQ(status_mask(result.output, "SigIgn") & 0x7FFFFFFFull, 0u) << result.output;
    EXPECT_NE(result.output.find("   18.30965    "), std::string::npos) << "the lines after the pause still reached the reads";
    EXPECT_EQ(result.exit_status, 0);
}

TEST(ProcessorExceptions, AFaultIsASevereReportWithItsListing) {
    const RunResult violation = run_with_signal(SIGSEGV, InputMode::terminal);
    ASSERT_FALSE(violation.timed_out);
    EXPECT_EQ(violation.first_error_line(), "dorvex: severe (157): Program Exception - access violation\r\r\n");
    EXPECT_NE(violation.error.find("\r\r\nImage              PC        Routine            Line        Source             \r\n"),
              std::string::npos);
    EXPECT_EQ(violation.exit_status, 157);

    const RunResult other = run_with_signal(SIGFPE, InputMode::terminal);
    EXPECT_EQ(other.first_error_line(), "dorvex: severe (172): Program Exception - exception code = 0x2b4 (692)\r\r\n");
    EXPECT_EQ(other.exit_status, 172);

    const RunResult trap = run_with_signal(SIGTRAP, InputMode::terminal);
    EXPECT_EQ(trap.first_error_line(), "dorvex: severe (159): Program Exception - breakpoint\r\r\n");
    EXPECT_EQ(trap.exit_status, 159);
}

TEST(ProcessorExceptions, OtherSignalsKeepTheirDefaultAction) {
    const RunResult result = run_with_signal(SIGTERM, InputMode::terminal);
    EXPECT_EQ(result.signal, SIGTERM);
    EXPECT_EQ(result.error, "");
}

TEST(Reports, TheListingNamesTheReportRoutineFirst) {
    const RunResult result = run_hairpin("abc\n", InputMode::pipe);
    const std::string listing = result.error.substr(result.first_error_line().size());
    EXPECT_EQ(listing.rfind("Image              PC        Routine            Line        Source             \r\n", 0), 0u);
    const std::string first_frame = listing.substr(listing.find('\n') + 1, 80);
    EXPECT_EQ(first_frame.substr(0, 19), "hairpin            ");
    EXPECT_EQ(first_frame.substr(29, 19), "fatal_report       ") << first_frame;
    EXPECT_NE(listing.find("read_real"), std::string::npos);
    EXPECT_EQ(result.exit_status, 59);
}

TEST(Reports, AReportOnTheSameHandleCompletesAReleasedPrompt) {
    RunOptions merged;
    merged.merge_error_into_output = true;
    const RunResult result = run_hairpin("14.2\n", InputMode::terminal, merged);
    const std::string expected_tail =
        "Freq (MHz)? Feed line impedance (FLI) in ohms ?   \n"
        "dorvex: severe (24): end-of-file during read, unit 5, file CONIN$\r\r\n";
    ASSERT_NE(result.output.find(expected_tail), std::string::npos) << result.output;
    EXPECT_EQ(result.exit_status, 24);

    // From a file nothing was released, so nothing is completed.
    const RunResult from_file = run_hairpin("14.2\n", InputMode::disk_file, merged);
    EXPECT_NE(from_file.output.find(" \r\ndorvex: severe (24)"), std::string::npos) << from_file.output;
}

TEST(WriteFailures, ALostReaderOrAFullDiskIsReport38) {
    RunOptions closed;
    closed.output_reader_closed = true;
    const RunResult broken_pipe = run_hairpin(example_case + "3\n", InputMode::pipe, closed);
    EXPECT_EQ(broken_pipe.signal, 0) << "must not die of SIGPIPE";
    EXPECT_EQ(broken_pipe.first_error_line(), "dorvex: severe (38): error during write, unit -1, file CONOUT$\r\r\n");
    EXPECT_EQ(broken_pipe.exit_status, 38);

    RunOptions full;
    full.output_path = "/dev/full";
    const RunResult disk_full = run_hairpin(example_case + "3\n", InputMode::disk_file, full);
    EXPECT_EQ(disk_full.first_error_line(), "dorvex: severe (38): error during write, unit -1, file CONOUT$\r\r\n");
    EXPECT_EQ(disk_full.exit_status, 38);
}

}  // namespace
}  // namespace hairpin::test
