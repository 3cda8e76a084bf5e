#include "console/console.h"

#include <algorithm>
#include <array>

#include "console/report.h"
#include "console/standard_input.h"
#include "console/value_input.h"
#include "platform/platform.h"

namespace hairpin {
namespace {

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
    if (read.status == ReadStatus::stored) variable = read.value;
}

// Standard input, connected on the first read: a console shares the
// standard-output channel's line state, so that its reads release open
// prompts; a file or a pipe gets a state of its own, which is never open.
struct StandardInputChannel {
    explicit StandardInputChannel(platform::InputKind kind)
        : lines(kind),
          line_state(kind == platform::InputKind::console ? &standard_output().line_state : &own_state) {}
    StandardInputLines lines;
    ConsoleLineState own_state;
    ConsoleLineState* line_state;
};

}  // namespace

// Named outside the anonymous namespace, so that a report's listing names
// its routines.
class StandardConsole final : public Console {
public:
    void run_command(std::string_view line) override { platform::run_command_line(line.data(), line.size()); }
    [[noreturn]] void input_failed(std::uint16_t message) override { input_failure(message); }
    [[noreturn]] void math_error(MathErrorKind kind, const char* routine) override { math_error_report(kind, routine); }
    [[noreturn]] void stop() override { stop_run(); }

protected:
    OutputChannel& output() override { return standard_output(); }
    InputChannel input() override {
        static StandardInputChannel channel(platform::standard_input_kind());
        return {channel.lines, *channel.line_state};
    }
};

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
    if (line.status != LineResult::Status::line) input_failed(line_failure_message(line.status));
    return line.text;
}

Console& standard_console() {
    static StandardConsole console;
    return console;
}

}  // namespace hairpin
