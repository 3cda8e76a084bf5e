// A user's text as a message shows it: at most `most` characters, then
// "...", every control byte and every byte that is not part of UTF-8
// written as \xNN, so that a message is one readable line however long or
// binary the value was. Every message that repeats an option's value, a
// file's field or a path goes through here.
//
// Examples:
//   shown("14.2", 80)                  -> "14.2"
//   shown("14\n2", 80)                 -> "14\x0a2"
//   shown("a\xff", 80)                 -> "a\xff" (the text \ x f f)
//   shown("caf\xc3\xa9", 80)           -> "café" (whole UTF-8 characters kept)
//   shown(std::string(120000, '1'), 80) -> 80 ones and "..."
//   quoted("0.2x", 40)                 -> "'0.2x'"
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace hairpin::sweep {

// The most of an option's value a message shows.
inline constexpr std::size_t shown_value_length = 80;

std::string shown(std::string_view text, std::size_t most);
// shown() between single quotes.
std::string quoted(std::string_view text, std::size_t most);

}  // namespace hairpin::sweep
