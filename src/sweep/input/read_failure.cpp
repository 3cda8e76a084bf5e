/*
 * Builds the messages that every sweep format shares, so that each one is worded in a single
 * place.
 */
#include "sweep/input/read_failure.h"

#include "sweep/input/sweep_lines.h"
#include "sweep/numbers/shown_text.h"

namespace hairpin::sweep {

std::string quoted_field(std::string_view field) { return quoted(field, 40); }

ReadFailure line_too_long(std::size_t line) {
    return {line, "line longer than " + std::to_string(max_sweep_line_length) + " characters"};
}

}  // namespace hairpin::sweep
