// Input lines: the bytes of standard input up to a line feed, without the LF
// and without one CR directly before it.
//
// Nothing after the LF that ends a line is taken from standard input, so the
// next reader of the handle (a command run at the pause, or the next read)
// starts exactly on the next line:
//   console    one read call per line, as much as the buffer has room for;
//   disk file  calls of 256 bytes (more once the buffer has grown), and the
//              file position set back to the byte after the LF;
//   pipe       one byte per call.
// A last line without LF is still a line, from a file and from a pipe alike.
// A line holding only Ctrl-Z (code 26) is end of input. The line buffer
// starts at 256 bytes and doubles as needed up to max_line_length; a longer
// line is "too long" and ends the run.
#pragma once

#include <cstddef>
#include <string_view>

namespace hairpin {

// The upper bound of one input line, so that memory stays bounded for any
// input: 32 MiB.
inline constexpr std::size_t max_line_length = std::size_t{32} << 20;

struct LineResult {
    enum class Status { line, end_of_input, failed, too_long };
    Status status;
    std::string_view text;  // valid until the next call
};

// Where the value reader takes its lines from.
class LineSource {
public:
    virtual LineResult next_line() = 0;

protected:
    ~LineSource() = default;
};

}  // namespace hairpin
