/*
 * Carries out the reads and the pause shared by every console. Each read first releases the input
 * channel's open prompt, then parses one value from the channel's lines and stores it; a failure
 * goes to input_failed, which does not return.
 */
#include "console/console.h"

#include <algorithm>
#include <array>

#include "console/report.h"
#include "console/value_input.h"

namespace hairpin {
namespace {

// Built at compile time as the runtime name then the rest, with no terminating null, so that one
// write sends exactly the prompt.
constexpr auto pause_prompt = [] {
    constexpr std::string_view rest = " Pause - Enter command<CR> or <CR> to continue.\n";
    std::array<char, runtime_name.size() + rest.size()> text{};
    std::copy(rest.begin(), rest.end(), std::copy(runtime_name.begin(), runtime_name.end(), text.begin()));
    return text;
}();

template <typename Value>
void store(Console& console, const ValueRead<Value>& read, Value& variable) {
    if (read.status == ReadStatus::failed) {
        console.input_failed(read.error);
        // Keeps the call above a call rather than a jump, so that the
        // report's listing still shows the read that failed.
        asm volatile("");
    }
    // A null read, neither failed nor stored, leaves the variable as it was.
    if (read.status == ReadStatus::stored) variable = read.value;
}

}  // namespace

void Console::read_real(float& variable) {
    const InputChannel channel = input();
    flush_open_prompt(channel.line_state);
    store(*this, parse_real(channel.lines), variable);
}

void Console::read_answer(char& variable) {
    const InputChannel channel = input();
    flush_open_prompt(channel.line_state);
    store(*this, parse_answer(channel.lines), variable);
}

std::string_view Console::pause_line() {
    OutputChannel& channel = output();
    channel.write(pause_prompt.data(), pause_prompt.size());
    const LineResult line = input().lines.next_line();
    // Any status but a line ends the run there, so only a real line's text is returned.
    if (line.status != LineResult::Status::line) input_failed(line_failure_message(line.status));
    return line.text;
}

}  // namespace hairpin
