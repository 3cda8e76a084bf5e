// A reader's failure: the 1-based line it was found on (0 when none
// applies) and its message, without file name or line. The messages every
// format shares are built here, each in one place.
//   quoted_field("0.2x")   -> "'0.2x'" (cut after 40 characters, "...", as shown_text.h shows a text)
//   line_too_long(7)       -> {7, "line longer than 1048576 characters"}
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace hairpin::sweep {

struct ReadFailure {
    std::size_t line = 0;
    std::string message;
};

// A field of the file as a message shows it.
std::string quoted_field(std::string_view field);

// The line SweepLines found over max_sweep_line_length.
ReadFailure line_too_long(std::size_t line);

}  // namespace hairpin::sweep
