// Arbitrary bytes as standard input, read by real and answer reads in an
// arbitrary order until the input is used up.
//
// Input: the first 8 bytes choose, bit by bit, whether each read is a real
// or an answer read; the rest are the lines (split at LF, one CR before the
// LF removed, a line of Ctrl-Z alone is end of input). A line that begins
// with the bytes FF FE stands for a failed read call and FF FD for a line
// beyond the length bound, so that those paths are taken too.
//
// Every line is handed over in a heap block of exactly its length, freed
// when the next line is asked for: a read past the end of a line or a look
// back at an earlier line is an AddressSanitizer report.
//
// Checked after every read: it took at least one line; a failure carries
// one of the five input report numbers, and exactly when the line source
// failed during the read it carries that failure's number; a stored real is
// finite; a stored answer is a blank or a byte of the lines the read took.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "console/line_input.h"
#include "console/value_input.h"

namespace {

using hairpin::LineResult;

class FuzzLines final : public hairpin::LineSource {
public:
    FuzzLines(const std::uint8_t* data, std::size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}

    LineResult next_line() override {
        ++taken_;
        line_.reset();
        if (rest_.empty()) return failure(LineResult::Status::end_of_input);
        const std::size_t end = rest_.find('\n');
        std::string_view line = rest_.substr(0, end);
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
        if (end != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line == "\x1a") return failure(LineResult::Status::end_of_input);
        if (line.size() >= 2 && line[0] == '\xff' && line[1] == '\xfe') return failure(LineResult::Status::failed);
        if (line.size() >= 2 && line[0] == '\xff' && line[1] == '\xfd') return failure(LineResult::Status::too_long);
        line_ = std::make_unique<char[]>(line.size());
        std::memcpy(line_.get(), line.data(), line.size());
        seen_.append(line);
        return {LineResult::Status::line, std::string_view(line_.get(), line.size())};
    }

    bool used_up() const { return rest_.empty(); }

    // What the current read has met: lines, failures.
    void start_read() {
        taken_ = 0;
        source_failure_ = 0;
        seen_.clear();
    }
    std::size_t taken() const { return taken_; }
    std::uint16_t source_failure() const { return source_failure_; }
    const std::string& seen() const { return seen_; }

private:
    LineResult failure(LineResult::Status status) {
        switch (status) {
            case LineResult::Status::end_of_input: source_failure_ = 24; break;
            case LineResult::Status::failed: source_failure_ = 39; break;
            case LineResult::Status::too_long: source_failure_ = 22; break;
            case LineResult::Status::line: break;
        }
        return {status, {}};
    }

    std::string_view rest_;
    std::unique_ptr<char[]> line_;
    std::size_t taken_ = 0;
    std::uint16_t source_failure_ = 0;
    std::string seen_;
};

void require(bool condition) {
    if (!condition) std::abort();
}

bool is_report_number(std::uint16_t number) {
    return number == 24 || number == 59 || number == 64 || number == 22 || number == 39;
}

void check_failure(hairpin::ReadStatus status, std::uint16_t error, const FuzzLines& lines) {
    if (status == hairpin::ReadStatus::failed) {
        require(is_report_number(error));
        // A failure of the source ends the read with its own number.
        if (lines.source_failure() != 0) require(error == lines.source_failure());
    } else {
        require(lines.source_failure() == 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint64_t choices = 0;
    const std::size_t choice_bytes = size < 8 ? size : 8;
    for (std::size_t index = 0; index < choice_bytes; ++index) choices = choices << 8 | data[index];
    FuzzLines lines(data + choice_bytes, size - choice_bytes);

    // Each read takes at least one line, so this ends.
    for (unsigned read = 0; !lines.used_up(); ++read) {
        lines.start_read();
        if ((choices >> (read % 64) & 1) == 0) {
            const hairpin::RealRead result = hairpin::parse_real(lines);
            require(lines.taken() >= 1);
            check_failure(result.status, result.error, lines);
            if (result.status == hairpin::ReadStatus::stored) require(std::isfinite(result.value));
        } else {
            const hairpin::AnswerRead result = hairpin::parse_answer(lines);
            require(lines.taken() >= 1);
            check_failure(result.status, result.error, lines);
            if (result.status == hairpin::ReadStatus::stored) {
                require(result.value == ' ' || lines.seen().find(result.value) != std::string::npos);
            }
        }
    }
    return 0;
}
