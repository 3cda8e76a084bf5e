#include "sweep/input/read_failure.h"

#include <algorithm>

#include "sweep/input/sweep_lines.h"

namespace hairpin::sweep {

std::string quoted_field(std::string_view field) {
    constexpr std::size_t shown = 40;
    // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on a
    // literal + std::string chain.
    std::string text = "'";
    text.append(field.substr(0, std::min(field.size(), shown)));
    if (field.size() > shown) text.append("...");
    text.append("'");
    return text;
}

ReadFailure line_too_long(std::size_t line) {
    return {line, "line longer than " + std::to_string(max_sweep_line_length) + " characters"};
}

}  // namespace hairpin::sweep
