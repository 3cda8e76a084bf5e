/*
 * Splits a byte source into lines at LF, CRLF or a lone CR, reading 64 KiB chunks. A line that
 * fits inside a chunk is handed out as a view into that chunk, and one that spans chunks is handed
 * out from an assembled copy. A returned view is valid only until the next call. skip_lf_ carries
 * a CR across a chunk's end, and next_lf_ caches the chunk's next LF so that the chunk is not
 * scanned again for each line.
 */
#include "sweep/input/sweep_lines.h"

#include <cstring>

namespace hairpin::sweep {
namespace {

constexpr std::size_t chunk_size = std::size_t{1} << 16;

}  // namespace

SweepLines::SweepLines(ByteSource& input) : input_(input), chunk_(chunk_size) {}

SweepLines::SweepLines(std::istream& input)
    : stream_(std::make_unique<StreamSource>(input)), input_(*stream_), chunk_(chunk_size) {}

std::optional<std::string_view> SweepLines::next() {
    if (too_long_) return std::nullopt;  // the rest of that line is no line
    assembled_.clear();
    bool in_assembled = false;
    for (;;) {
        if (position_ == filled_ && !refill()) {
            // When input ends with a piece already assembled, the last line had no terminator and
            // is returned as it is.
            if (!in_assembled) return std::nullopt;
            return finish(assembled_);
        }
        // The previous line ended in a CR, so an LF right after it, even one at the start of a new
        // chunk, belongs to that line end.
        if (skip_lf_) {
            skip_lf_ = false;
            if (chunk_[position_] == '\n') {
                ++position_;
                continue;
            }
        }
        // The line ends at the first CR or LF: the chunk's next LF, found
        // once and kept until passed, then a CR before it by memchr, which
        // looks no further than this line.
        const char* begin = chunk_.data() + position_;
        const char* end = chunk_.data() + filled_;
        if (next_lf_ < position_) {
            const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', filled_ - position_));
            next_lf_ = lf ? static_cast<std::size_t>(lf - chunk_.data()) : filled_;
        }
        const char* limit = chunk_.data() + next_lf_;
        const auto* cr = static_cast<const char*>(std::memchr(begin, '\r', static_cast<std::size_t>(limit - begin)));
        const char* stop = cr ? cr : limit;
        const std::size_t length = static_cast<std::size_t>(stop - begin);
        // The limit applies to the whole line, including the pieces taken from earlier chunks, and
        // the line that is too long is still counted.
        if (assembled_.size() + length > max_sweep_line_length) {
            too_long_ = true;
            ++number_;
            return std::nullopt;
        }
        // No CR or LF is left in this chunk, so the piece is kept and the line continues in the
        // next chunk.
        if (stop == end) {
            assembled_.append(begin, length);
            in_assembled = true;
            position_ = filled_;
            continue;
        }
        skip_lf_ = (*stop == '\r');
        position_ = static_cast<std::size_t>(stop - chunk_.data()) + 1;
        // A line found whole within the chunk is returned without being copied.
        if (!in_assembled) return finish(std::string_view(begin, length));
        assembled_.append(begin, length);
        return finish(assembled_);
    }
}

bool SweepLines::refill() {
    // A short read is not the end: only 0 is (or a failure).
    filled_ = input_.read(chunk_.data(), chunk_.size());
    position_ = 0;
    next_lf_ = 0;
    if (filled_ == 0) return false;
    const auto* lf = static_cast<const char*>(std::memchr(chunk_.data(), '\n', filled_));
    next_lf_ = lf ? static_cast<std::size_t>(lf - chunk_.data()) : filled_;
    return true;
}

std::string_view SweepLines::finish(std::string_view line) {
    ++number_;
    // The UTF-8 byte-order mark is dropped only from the start of the first line.
    if (number_ == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
    return line;
}

bool is_blank_character(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

std::string_view trim(std::string_view text) {
    while (!text.empty() && is_blank_character(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank_character(text.back())) text.remove_suffix(1);
    return text;
}

// Everything from the first '!' onwards is a comment; a line holding only a comment comes out
// empty.
std::string_view strip_comment(std::string_view line) {
    const auto bang = line.find('!');
    if (bang != std::string_view::npos) line = line.substr(0, bang);
    return trim(line);
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowered(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = lower(c);
    return result;
}

}  // namespace hairpin::sweep
