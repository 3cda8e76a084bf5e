#include "session/session.h"

namespace hairpin {

void pause_step(Console& console) {
    for (;;) {
        const std::string_view line = console.pause_line();
        if (line.empty()) return;
        console.run_command(line);
    }
}

}  // namespace hairpin
