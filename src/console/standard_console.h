// The run's console on the standard handles: standard output through its
// channel, standard input connected on the first read as its kind requires.
// The ends are the real ones: a failed read is the severe report for unit 5,
// "CONIN$" (exit status 0xC0000000 + its number), a math error the math
// report (status 3), stop the normal end (status 0).
//
// main() holds the one StandardConsole of the run and passes it on:
//   hairpin::StandardConsole console;
//   hairpin::run_session(console);
#pragma once

#include <optional>

#include "console/console.h"
#include "console/standard_input.h"

namespace hairpin {

class StandardConsole final : public Console {
public:
    StandardConsole();

    void run_command(std::string_view line) override;
    [[noreturn]] void input_failed(std::uint16_t message) override;
    [[noreturn]] void math_error(MathErrorKind kind, const char* routine) override;
    [[noreturn]] void stop() override;

protected:
    OutputChannel& output() override { return output_; }
    InputChannel input() override;

private:
    OutputChannel output_;
    // Standard input: empty until the first read. A console shares the
    // output channel's line state, so that its reads release open prompts;
    // a file or a pipe has a state of its own, which is never open.
    std::optional<StandardInputLines> input_lines_;
    ConsoleLineState input_own_state_;
    ConsoleLineState* input_line_state_ = nullptr;
};

}  // namespace hairpin
