#include "console/line_input.h"
#include "console/output.h"
#include "console/platform.h"
#include "console/report.h"
#include "console/value_input.h"
#include "session/session.h"

namespace hairpin {

void pause_step() {
    static constexpr char prompt[] = "dorvex Pause - Enter command<CR> or <CR> to continue.\n";
    for (;;) {
        // Straight to standard output in one write, outside the line records.
        standard_output().write(prompt, sizeof prompt - 1);
        // Exactly one line, so that the lines after it still reach the reads.
        const LineResult line = standard_input_lines().next_line();
        switch (line.status) {
            case LineResult::Status::line: break;
            case LineResult::Status::end_of_input: input_failure(message::end_of_file);
            case LineResult::Status::failed: input_failure(message::read_error);
            case LineResult::Status::too_long: input_failure(message::record_too_long);
        }
        if (line.text.empty()) return;
        platform::run_command_line(line.text.data(), line.text.size());
    }
}

}  // namespace hairpin
