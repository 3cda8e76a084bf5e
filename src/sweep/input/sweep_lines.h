// The sweep file as lines, and the text of a line: what every format's
// reader takes its input through.
//
// SweepLines reads the stream in chunks of 64 KiB and hands out each line
// without its terminator (LF, CRLF or a lone CR), a UTF-8 byte-order mark
// dropped from the first; a line may not exceed max_sweep_line_length
// characters, so that memory stays bounded whatever the input.
//   "a\r\nb\rc\n"     -> "a" (line 1), "b" (2), "c" (3), then nothing
//   "\xEF\xBB\xBFa"   -> "a" (line 1), then nothing
//   "\n"             -> "" (line 1), then nothing;  "" -> nothing at all
// A line longer than the limit ends the lines: next() gives nothing from
// then on, too_long() is true and number() is that line's. A failed read
// ends them too: read_failure() then holds the system's message (a line
// cut by the failure is still given, so the reader's own complaint about it
// must give way to the read error).
// Finding a line's end costs its own length, whatever ends the lines (the
// next LF of a chunk is found once, not once per CR-ended line).
//
// The text of a line: blanks are space, tab, form feed and vertical tab.
//   trim("  a b \t")            -> "a b"
//   strip_comment("14 1 0 ! x") -> "14 1 0"
//   lowered("MHz")              -> "mhz"
//   split_blanks(" a  b c", tokens of 2) -> 3, tokens "a" "b"
#pragma once

#include <array>
#include <cstddef>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sweep/input/byte_source.h"

namespace hairpin::sweep {

inline constexpr std::size_t max_sweep_line_length = std::size_t{1} << 20;

class SweepLines {
public:
    explicit SweepLines(ByteSource& input);
    // A stream's bytes (StreamSource).
    explicit SweepLines(std::istream& input);

    // The next line, or nothing at the end of the stream or at a line over
    // max_sweep_line_length (too_long() tells which). The view lasts until
    // the next call.
    std::optional<std::string_view> next();

    // The 1-based number of the line last given (or found too long); 0
    // before the first.
    std::size_t number() const { return number_; }
    bool too_long() const { return too_long_; }
    // Empty unless reading failed; then the system's message.
    const std::string& read_failure() const { return input_.failure(); }

private:
    bool refill();
    std::string_view finish(std::string_view line);

    std::unique_ptr<StreamSource> stream_;  // when made from a stream
    ByteSource& input_;
    std::vector<char> chunk_;
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
    std::size_t next_lf_ = 0;  // the chunk's first LF at or after position_, or filled_
    bool skip_lf_ = false;
    bool too_long_ = false;
    std::size_t number_ = 0;
    std::string assembled_;
};

bool is_blank_character(char c);
std::string_view trim(std::string_view text);
// The line before its first '!', trimmed.
std::string_view strip_comment(std::string_view line);
char lower(char c);
std::string lowered(std::string_view text);

// Splits on blanks into at most `capacity` tokens; returns how many there
// were in all (more than capacity: only the first capacity are stored).
template <std::size_t capacity>
std::size_t split_blanks(std::string_view text, std::array<std::string_view, capacity>& tokens) {
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_blank_character(text[i])) ++i;
        if (i == text.size()) break;
        const std::size_t start = i;
        while (i < text.size() && !is_blank_character(text[i])) ++i;
        if (count < capacity) tokens[count] = text.substr(start, i - start);
        ++count;
    }
    return count;
}

}  // namespace hairpin::sweep
