// Runs the real program with standard input from a disk file, a pipe or a
// pseudo-terminal and collects everything it writes.
//
// The program is the binary the build made, or HAIRPIN_TEST_BINARY from the
// environment; HAIRPIN_TEST_LAUNCHER, when set, is put in front of it (for
// example "wine" for the Windows build).
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace hairpin::test {

enum class InputMode { disk_file, pipe, terminal };

const char* mode_name(InputMode mode);

struct RunOptions {
    // Standard input is this path, opened for reading, instead of the input
    // text ("/dev/null", "/dev/zero", a directory); the mode and the input
    // are then not used.
    std::string input_path;
    // Standard error joins standard output (the same pipe).
    bool merge_error_into_output = false;
    // Standard output goes to this path instead of a pipe ("/dev/full").
    std::string output_path;
    // Standard output is a pipe whose reading end is already closed.
    bool output_reader_closed = false;
    // Called once the program has written `wait_for_output` to standard
    // output (or at once when empty), with its process id.
    std::string wait_for_output;
    std::function<void(int pid)> after_output;
    // In terminal mode the input is followed by end of input (Ctrl-D).
    bool terminal_end_of_input = true;
    std::chrono::milliseconds time_limit{20000};
};

struct RunResult {
    std::string output;  // standard output
    std::string error;   // standard error
    int exit_status = -1;  // -1 when ended by a signal
    int signal = 0;
    bool timed_out = false;
    // The child's high-water resident size. Linux keeps the mark across
    // exec, so it also counts what the forked child held of this process
    // before exec: keep this process small when the figure matters.
    long peak_resident_kib = 0;

    // The first line of standard error with its line end.
    std::string first_error_line() const;
};

RunResult run_hairpin(const std::string& input, InputMode mode, const RunOptions& options = {});

// The program's path or launcher words.
std::vector<std::string> program_command();

}  // namespace hairpin::test
