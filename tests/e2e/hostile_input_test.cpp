// The real program under input that no user types: standard input that is a
// directory or a device, lines far beyond the line buffer's bound, binary
// garbage, huge runs of blanks or line ends, CR-only and Ctrl-Z lines, and
// quoted texts spread over many lines. Every run must end with the report or
// the normal end that its input calls for, never by a signal or a time-out,
// and stay within a bounded memory size: the line buffer holds at most
// max_line_length (32 MiB) bytes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "console/line_input.h"
#include "process_runner.h"

namespace hairpin::test {
namespace {

const std::string banner =
    " Hairpin Match Design\r\n"
    "  by the hairpin project, version 2026-12-12\r\n"
    " \r\n";
const std::string frequency_prompt = "Freq (MHz)? ";
const std::string example_case = "14.2\n50\n25\n-30\n";
const std::string quit = "3\n";

const std::string end_of_file = "dorvex: severe (24): end-of-file during read, unit 5, file CONIN$\r\r\n";
const std::string syntax_error = "dorvex: severe (59): list-directed I/O syntax error, unit 5, file CONIN$\r\r\n";
const std::string conversion_error = "dorvex: severe (64): input conversion error, unit 5, file CONIN$\r\r\n";
const std::string too_long = "dorvex: severe (22): input record too long, unit 5, file CONIN$\r\r\n";
const std::string read_error = "dorvex: severe (39): error during read, unit 5, file CONIN$\r\r\n";

// The program may end long before it has read all of a large input; the
// runner's next write then fails, and must not end this test by SIGPIPE.
const bool broken_pipes_ignored = [] {
    signal(SIGPIPE, SIG_IGN);
    return true;
}();

constexpr std::size_t mebibyte = std::size_t{1} << 20;
constexpr std::size_t line_bound = max_line_length;
static_assert(line_bound == 32 * mebibyte, "the resident bound below counts on it");
// A run holds one line buffer of at most 32 MiB; while it doubles, the old
// half lives next to the new one: 64 MiB at most, and 36 MiB more for the
// program and its run-time (natively a run peaks near 51 MiB; with the
// sanitizers, whose quarantine keeps the freed halves, near 91 MiB).
constexpr long resident_bound_kib = (2 * 32 + 36) * 1024;

void expect_clean_end(const RunResult& result, const std::string& what) {
    EXPECT_FALSE(result.timed_out) << what << ": hung";
    EXPECT_EQ(result.signal, 0) << what << ": killed by a signal";
    EXPECT_GT(result.peak_resident_kib, 0) << what;
    EXPECT_LT(result.peak_resident_kib, resident_bound_kib) << what << ": memory not bounded";
}

// The program writes only its own ASCII texts: whatever comes in never
// reaches standard output, and every line there ends in CR LF (a released
// prompt at the very end has none).
void expect_only_program_text(const std::string& output, const std::string& what) {
    for (std::size_t at = 0; at < output.size(); ++at) {
        const unsigned char c = static_cast<unsigned char>(output[at]);
        const bool line_end = c == '\r' && at + 1 < output.size() && output[at + 1] == '\n';
        const bool after_cr = c == '\n' && at > 0 && output[at - 1] == '\r';
        ASSERT_TRUE((c >= 32 && c < 127) || line_end || after_cr)
            << what << ": byte " << static_cast<int>(c) << " at " << at;
    }
}

// --- Standard input that is not a stream of lines -----------------------

struct PathCase {
    const char* what;
    std::string path;
    std::string output;  // all of standard output
    std::string error_line;
    int status;
};

TEST(HostileInput, StandardInputThatIsADirectoryOrADevice) {
    const std::string directory = std::filesystem::temp_directory_path().string();
    const PathCase cases[] = {
        // Not a character device: no prompt is released; the read call fails.
        {"a directory", directory, banner, read_error, 39},
        // The null device counts as a console: the prompt is released, then
        // the first read finds the end of input.
        {"/dev/null", "/dev/null", banner + frequency_prompt, end_of_file, 24},
        // NUL bytes without end: the line buffer stops growing at its bound.
        {"/dev/zero", "/dev/zero", banner + frequency_prompt, too_long, 22},
    };
    for (const PathCase& c : cases) {
        RunOptions options;
        options.input_path = c.path;
        const RunResult result = run_hairpin("", InputMode::disk_file, options);
        expect_clean_end(result, c.what);
        EXPECT_EQ(result.output, c.output) << c.what;
        EXPECT_EQ(result.first_error_line(), c.error_line) << c.what;
        EXPECT_EQ(result.exit_status, c.status) << c.what;
        std::printf("%s: peak resident %ld KiB\n", c.what, result.peak_resident_kib);
    }
}

// --- Lines at and beyond the bound --------------------------------------

// Large inputs are written piece by piece straight into a file or a named
// pipe, so that this process stays small while it forks the program: the
// peak resident size of a child counts what it held before exec.
struct Piece {
    std::string text;
    std::size_t repeat;
};

void write_pieces(int descriptor, const std::vector<Piece>& pieces) {
    for (const Piece& piece : pieces) {
        std::string chunk;
        const std::size_t per_chunk = std::max<std::size_t>(1, mebibyte / piece.text.size());
        for (std::size_t index = 0; index < std::min(per_chunk, piece.repeat); ++index) chunk += piece.text;
        for (std::size_t left = piece.repeat; left > 0;) {
            const std::size_t count = std::min(per_chunk, left);
            const std::size_t bytes = count * piece.text.size();
            for (std::size_t written = 0; written < bytes;) {
                const ssize_t result = write(descriptor, chunk.data() + written, bytes - written);
                if (result <= 0) return;  // the program has stopped reading
                written += static_cast<std::size_t>(result);
            }
            left -= count;
        }
    }
}

RunResult run_streamed(const std::vector<Piece>& pieces, InputMode mode) {
    RunOptions options;
    options.time_limit = std::chrono::milliseconds(180000);
    char directory[] = "/tmp/hairpin-hostile-XXXXXX";
    if (mkdtemp(directory) == nullptr) throw std::runtime_error("mkdtemp");
    options.input_path = std::string(directory) + "/input";
    RunResult result;
    if (mode == InputMode::pipe) {
        if (mkfifo(options.input_path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo");
        // The writer's open waits for the program's end to be opened.
        std::thread writer([&] {
            const int descriptor = open(options.input_path.c_str(), O_WRONLY);
            if (descriptor < 0) return;
            write_pieces(descriptor, pieces);
            close(descriptor);
        });
        result = run_hairpin("", mode, options);
        writer.join();
    } else {
        const int descriptor = open(options.input_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (descriptor < 0) throw std::runtime_error("open");
        write_pieces(descriptor, pieces);
        close(descriptor);
        result = run_hairpin("", mode, options);
    }
    unlink(options.input_path.c_str());
    rmdir(directory);
    return result;
}

TEST(HostileInput, ALineBeyondTheBoundIsReport22WithBoundedMemory) {
    struct LongLine {
        const char* what;
        std::vector<Piece> input;
        InputMode mode;
    };
    const LongLine cases[] = {
        {"100 MB of digits in a file", {{"7", 100 * 1000 * 1000}, {"\n", 1}}, InputMode::disk_file},
        {"100 MB without a line end in a file", {{" ", 100 * 1000 * 1000}}, InputMode::disk_file},
        // The buffer fills before the LF comes.
        {"a line of exactly 32 MiB in a file", {{" ", line_bound - 4}, {"14.2\n", 1}}, InputMode::disk_file},
        // Read one byte per call, as a pipe is.
        {"a line of exactly 32 MiB through a pipe", {{"1", line_bound}, {"\n", 1}}, InputMode::pipe},
    };
    for (const LongLine& c : cases) {
        const RunResult result = run_streamed(c.input, c.mode);
        expect_clean_end(result, c.what);
        EXPECT_EQ(result.output, banner) << c.what;
        EXPECT_EQ(result.first_error_line(), too_long) << c.what;
        EXPECT_EQ(result.exit_status, 22) << c.what;
        std::printf("%s: peak resident %ld KiB\n", c.what, result.peak_resident_kib);
    }
}

TEST(HostileInput, TheLongestLineWithinTheBoundStillStoresItsValue) {
    // The buffer holds the line and its LF: 32 MiB - 1 characters fit.
    const RunResult plain = run_hairpin(example_case + quit, InputMode::disk_file);
    const RunResult padded = run_streamed({{" ", line_bound - 1 - 4}, {example_case + quit, 1}}, InputMode::disk_file);
    expect_clean_end(padded, "a line of 32 MiB - 1 characters");
    EXPECT_EQ(padded.exit_status, 0);
    EXPECT_EQ(padded.error, "");
    EXPECT_EQ(padded.output, plain.output);
    std::printf("the longest line: peak resident %ld KiB\n", padded.peak_resident_kib);
}

TEST(HostileInput, AMillionBlanksBeforeTheValueAreSkipped) {
    const std::string blanks(1000 * 1000, ' ');
    const std::string tabs_and_blanks = std::string(500 * 1000, '\t') + std::string(500 * 1000, ' ');
    for (InputMode mode : {InputMode::disk_file, InputMode::pipe}) {
        const RunResult plain = run_hairpin(example_case + quit, mode);
        ASSERT_EQ(plain.exit_status, 0);
        for (const std::string& padding : {blanks, tabs_and_blanks}) {
            const RunResult padded = run_hairpin(padding + example_case + padding + quit, mode);
            expect_clean_end(padded, mode_name(mode));
            EXPECT_EQ(padded.output, plain.output) << mode_name(mode);
            EXPECT_EQ(padded.error, "") << mode_name(mode);
            EXPECT_EQ(padded.exit_status, 0) << mode_name(mode);
        }
        // A million empty lines are passed over the same way.
        const RunResult empty_lines = run_hairpin(std::string(1000 * 1000, '\n') + example_case + quit, mode);
        expect_clean_end(empty_lines, mode_name(mode));
        EXPECT_EQ(empty_lines.output, plain.output) << mode_name(mode);
        EXPECT_EQ(empty_lines.exit_status, 0) << mode_name(mode);
    }
}

// --- Values spread over lines ----------------------------------------------

TEST(HostileInput, APairOverSeveralLinesStoresItsFirstNumber) {
    // The first number of a pair is kept while the lines after it are read:
    // each must give exactly the run with the number on its own.
    const std::string rest = "50\n25\n-30\n" + quit;
    const std::string pairs[] = {
        "(1.5\n,2)\n",
        "(\n1.5\n,\n2\n)\n",
        "(123456.789e-3" + std::string(300, ' ') + "\n" + std::string(1000, '\n') + ", 2e5)\n",
        "( 1.5 ,\n 2 )\n",
    };
    for (InputMode mode : {InputMode::disk_file, InputMode::pipe, InputMode::terminal}) {
        const RunResult plain = run_hairpin("1.5\n" + rest, mode);
        const RunResult long_number = run_hairpin("123.456789\n" + rest, mode);
        ASSERT_EQ(plain.exit_status, 0);
        for (const std::string& pair : pairs) {
            const std::string what = "pair " + pair.substr(0, 12) + " from a " + mode_name(mode);
            const RunResult result = run_hairpin(pair + rest, mode);
            expect_clean_end(result, what);
            EXPECT_EQ(result.exit_status, 0) << what;
            const RunResult& expected = pair.find("123456") != std::string::npos ? long_number : plain;
            if (mode != InputMode::terminal) {
                EXPECT_EQ(result.output, expected.output) << what;
            } else {
                // A terminal releases one prompt per read; the report is the same.
                const std::string report = " Without changing Xa";
                EXPECT_EQ(result.output.substr(result.output.find(report)),
                          expected.output.substr(expected.output.find(report)))
                    << what;
            }
        }
    }
}

// --- Line ends that are not LF -------------------------------------------

struct LineEndCase {
    const char* what;
    std::string input;
    InputMode mode;
    std::string error_line;  // empty: the normal end
    int status;
};

TEST(HostileInput, CarriageReturnsAndControlZOnlyEndWhatTheyShould) {
    const LineEndCase cases[] = {
        // CR alone ends no line: the whole input is one token with CRs in it.
        {"CR-only lines from a file", "14.2\r50\r25\r-30\r3\r", InputMode::disk_file, syntax_error, 59},
        {"CR-only lines through a pipe", "14.2\r50\r25\r-30\r3\r\n", InputMode::pipe, syntax_error, 59},
        // A terminal turns each CR into a line end itself.
        {"CR-only lines at a terminal", "14.2\r50\r25\r-30\r3\r", InputMode::terminal, "", 0},
        {"CR CR LF keeps one CR in the line", "14.2\r\r\n", InputMode::disk_file, syntax_error, 59},
        {"Ctrl-Z line", "\x1a\n", InputMode::disk_file, end_of_file, 24},
        {"Ctrl-Z line through a pipe", "\x1a\n", InputMode::pipe, end_of_file, 24},
        {"Ctrl-Z line with CR LF", "14.2\n\x1a\r\n50\n", InputMode::disk_file, end_of_file, 24},
        {"Ctrl-Z line ends input though more follows", "14.2\n50\n\x1a\n25\n-30\n3\n", InputMode::pipe, end_of_file,
         24},
        {"Ctrl-Z in front of a value", "\x1a" "14.2\n", InputMode::disk_file, syntax_error, 59},
        {"two Ctrl-Z", "\x1a\x1a\n", InputMode::pipe, syntax_error, 59},
        {"a blank and Ctrl-Z", " \x1a\n", InputMode::disk_file, syntax_error, 59},
        {"Ctrl-Z after the value is dropped with the rest of the line", "14.2 \x1a\n50\n25\n-30\n3\n",
         InputMode::pipe, "", 0},
    };
    for (const LineEndCase& c : cases) {
        const RunResult result = run_hairpin(c.input, c.mode);
        expect_clean_end(result, c.what);
        expect_only_program_text(result.output, c.what);
        EXPECT_EQ(result.first_error_line(), c.error_line) << c.what;
        EXPECT_EQ(result.exit_status, c.status) << c.what;
        if (c.status == 0) {
            EXPECT_NE(result.output.find(" Without changing Xa, the SWR"), std::string::npos) << c.what;
        }
    }
}

// --- Quoted texts over many lines ------------------------------------------

// A quoted text of `length` characters in lines of `per_line`.
std::string quoted_over_lines(char first, std::size_t length, std::size_t per_line) {
    std::string text = "'";
    for (std::size_t at = 0; at < length; ++at) {
        if (at > 0 && at % per_line == 0) text += '\n';
        text += at == 0 ? first : static_cast<char>('a' + at % 26);
    }
    return text + "'\n";
}

TEST(HostileInput, QuotedTextsOverManyLines) {
    // The menu prompt reaches standard output only when a later line
    // continues it, that is when its answer was read.
    const std::string answered = "1 Another ,2 Design or other Quit? \r\n";
    struct QuotedCase {
        const char* what;
        std::string input;
        std::string error_line;  // empty: the normal end
        int status;
        bool menu_answered;
    };
    const QuotedCase cases[] = {
        // For a real, quoted text is error 64 once it has all been read.
        {"2049 characters for a real", quoted_over_lines('7', 2049, 20), conversion_error, 64, false},
        {"2050 characters for a real", quoted_over_lines('7', 2050, 20), syntax_error, 59, false},
        // For an answer the first character is stored: '1' starts a new case.
        {"2049 characters as the menu answer", example_case + quoted_over_lines('1', 2049, 7), end_of_file, 24, true},
        {"2050 characters as the menu answer", example_case + quoted_over_lines('1', 2050, 7), syntax_error, 59, false},
        // Line ends inside the marks add nothing, however many there are.
        {"a million line ends in a quoted answer", example_case + "'" + std::string(1000 * 1000, '\n') + "1'\n",
         end_of_file, 24, true},
        {"an unclosed quote runs to the end of input", example_case + "'1" + std::string(100 * 1000, '\n'),
         end_of_file, 24, false},
        // Doubled marks over line ends: the answer is a mark, which quits
        // (and the menu prompt is dropped).
        {"doubled marks over line ends", example_case + "'''\n''\n'\n", "", 0, false},
    };
    for (InputMode mode : {InputMode::disk_file, InputMode::pipe}) {
        for (const QuotedCase& c : cases) {
            const std::string what = std::string(c.what) + " from a " + mode_name(mode);
            const RunResult result = run_hairpin(c.input, mode);
            expect_clean_end(result, what);
            EXPECT_EQ(result.first_error_line(), c.error_line) << what;
            EXPECT_EQ(result.exit_status, c.status) << what;
            EXPECT_EQ(result.output.find(answered) != std::string::npos, c.menu_answered) << what;
        }
    }
}

// --- Binary garbage ----------------------------------------------------------

// What a run may end with: its first line of standard error and the status
// that goes with it.
struct Ending {
    std::string first_line;
    int status;
};

bool is_expected_ending(const RunResult& result) {
    if (result.error.empty()) return result.exit_status == 0;
    const Ending endings[] = {
        {end_of_file, 24},
        {syntax_error, 59},
        {conversion_error, 64},
        {too_long, 22},
    };
    for (const Ending& ending : endings) {
        if (result.first_error_line() == ending.first_line) return result.exit_status == ending.status;
    }
    // Values that pass the checks may still leave a square root without a
    // real result: the math error report.
    return result.exit_status == 3 && result.error.find("run-time error M620") != std::string::npos;
}

TEST(HostileInput, BinaryGarbageEndsWithAReportNeverACrashOrAHang) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 random(seed);
        // Mostly bytes of every value, with line ends now and then so that
        // several reads happen, and printable stretches so that some values
        // are read.
        std::string garbage;
        const std::size_t size = 1 + random() % 200000;
        while (garbage.size() < size) {
            switch (random() % 8) {
                case 0: garbage += '\n'; break;
                case 1: garbage += std::to_string(static_cast<int>(random() % 2000) - 1000); break;
                case 2: garbage += ' '; break;
                default: garbage += static_cast<char>(random() % 256); break;
            }
        }
        // A terminal turns ^C, ^\\ and ^Z into signals the moment they are
        // written, possibly before the program has taken over its console
        // events (the event tests wait for the banner); they are left out.
        std::string typed = garbage;
        for (char& c : typed) {
            if (c == '\x03' || c == '\x1c' || c == '\x1a') c = '.';
        }
        for (InputMode mode : {InputMode::disk_file, InputMode::pipe, InputMode::terminal}) {
            const std::string what = "seed " + std::to_string(seed) + " from a " + mode_name(mode);
            const RunResult result = run_hairpin(mode == InputMode::terminal ? typed : garbage, mode);
            expect_clean_end(result, what);
            // The seeds are chosen so that no run reaches the pause, where a
            // line would go to the command interpreter.
            ASSERT_EQ(result.output.find("Pause"), std::string::npos) << what;
            expect_only_program_text(result.output, what);
            EXPECT_TRUE(is_expected_ending(result))
                << what << ": status " << result.exit_status << ", " << result.first_error_line();
        }
    }
}

}  // namespace
}  // namespace hairpin::test
