// The console as the dialogue sees it: the three record operations, the two
// value reads, the pause's prompt and line, and the ends of the run. The
// dialogue holds no channel and no handle of its own; everything it writes,
// reads or ends goes through the Console it is given.
//
// The record operations and the reads are the same code for every console:
// they build records in an OutputChannel (output.h) and read values from a
// LineSource (value_input.h). What differs is where the bytes come from and
// go to, and what happens at an end:
//   StandardConsole     standard input and output; a failed read ends the run
//                       with its severe report for unit 5, "CONIN$"; a math
//                       error with its report and status 3; stop with status 0
//   a test's console    memory on both sides; every end throws, so that a test
//                       can run the whole dialogue in its own process
//
// Examples, from a file (no prompt is released by a read):
//   console.prompt_write("Freq (MHz)? "); console.read_real(Freq);   [line "14.2"]
//     Freq = 14.2, nothing written yet
//   console.pause_line()   writes "dorvex Pause - Enter command<CR> or <CR> to
//                          continue.\n" in one write and returns the next
//                          line ("" for an empty one)
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "console/line_input.h"
#include "console/output.h"
#include "numeric/checked_math.h"

namespace hairpin {

// Where the reads take their lines, and whose open prompt they release first
// (the output channel's when the input is a console; a state that is never
// open otherwise).
struct InputChannel {
    LineSource& lines;
    ConsoleLineState& line_state;
};

class Console {
public:
    void list_write(std::initializer_list<OutputItem> items = {}) { hairpin::list_write(output(), items); }
    void prompt_write(std::string_view text) { hairpin::prompt_write(output(), text); }
    void line_write(std::string_view text) { hairpin::line_write(output(), text); }

    // One value each: stored, or the variable left as it was for a null
    // value; a read that fails ends the run through input_failed.
    void read_real(float& variable);
    void read_answer(char& variable);

    // The pause: its prompt straight to the output in one write, outside the
    // records, then exactly one line, so that the lines after it still reach
    // the reads. A line that cannot be had ends the run through input_failed.
    std::string_view pause_line();

    // Hands a line typed at the pause to the command interpreter and waits for
    // it; its result is of no interest.
    virtual void run_command(std::string_view line) = 0;

    // The ends of the run. None returns.
    [[noreturn]] virtual void input_failed(std::uint16_t message) = 0;
    [[noreturn]] virtual void math_error(MathErrorKind kind, const char* routine) = 0;
    [[noreturn]] virtual void stop() = 0;

protected:
    ~Console() = default;

    virtual OutputChannel& output() = 0;
    // Connected on the first read.
    virtual InputChannel input() = 0;
};

}  // namespace hairpin
