#include "console/standard_console.h"

#include "console/report.h"
#include "platform/platform.h"

namespace hairpin {

StandardConsole::StandardConsole() { output_.write = write_standard_line; }

InputChannel StandardConsole::input() {
    if (!input_lines_) {
        const platform::InputKind kind = platform::standard_input_kind();
        input_lines_.emplace(kind);
        input_line_state_ = kind == platform::InputKind::console ? &output_.line_state : &input_own_state_;
    }
    return {*input_lines_, *input_line_state_};
}

void StandardConsole::run_command(std::string_view line) { platform::run_command_line(line.data(), line.size()); }
void StandardConsole::input_failed(std::uint16_t message) { input_failure(message); }
void StandardConsole::math_error(MathErrorKind kind, const char* routine) { math_error_report(kind, routine); }
void StandardConsole::stop() { stop_run(); }

}  // namespace hairpin
