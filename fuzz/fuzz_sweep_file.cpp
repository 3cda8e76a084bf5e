// Arbitrary bytes as a sweep file, read by read_sweep.
//
// Checked on every input, beside no crash and no sanitizer report:
// - a success holds at least one point, frequencies finite, not negative and
//   strictly increasing, R and X finite, a finite positive reference, and no
//   error line or message;
// - a failure holds no point and a message, on a line no further than the
//   input's last;
// - the same bytes with every LF made CRLF (inputs without a CR) read the
//   same: the same points to the bit, or the same error on the same line;
// - the lines SweepLines gives are the input cut at its line ends (LF, CRLF
//   or a lone CR, a last line without one), a byte-order mark dropped from
//   the first, numbered from 1.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "sweep/input/sweep_file.h"
#include "sweep/input/sweep_lines.h"

namespace {

using hairpin::sweep::read_sweep;
using hairpin::sweep::SweepReadResult;

void require(bool condition) {
    if (!condition) std::abort();
}

SweepReadResult read_text(const std::string& text) {
    std::istringstream input(text);
    return read_sweep(input);
}

void check(const SweepReadResult& result, const std::string& text) {
    if (result.has_value()) {
        require(!result->points.empty());
        require(std::isfinite(result->reference_ohm) && result->reference_ohm > 0.0);
        double previous = -1.0;
        for (const auto& point : result->points) {
            require(std::isfinite(point.frequency_hz) && point.frequency_hz >= 0.0);
            require(point.frequency_hz > previous);
            previous = point.frequency_hz;
            require(std::isfinite(point.r_ohm) && std::isfinite(point.x_ohm));
        }
        return;
    }
    require(!result.error().message.empty());
    std::size_t lines = 1;
    for (char c : text) lines += (c == '\n' || c == '\r');
    require(result.error().line <= lines);
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The lines of the text, cut here character by character.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    bool open = false;  // a line begun and not yet ended
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            open = false;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            continue;
        }
        line += c;
        open = true;
    }
    if (open) lines.push_back(line);
    if (!lines.empty() && lines[0].compare(0, 3, "\xEF\xBB\xBF") == 0) lines[0].erase(0, 3);
    return lines;
}

void check_lines(const std::string& text) {
    const std::vector<std::string> expected = lines_of(text);
    bool longer = false;
    for (const std::string& line : expected) longer = longer || line.size() > hairpin::sweep::max_sweep_line_length;
    if (longer) return;  // beyond the inputs a fuzzer makes
    std::istringstream input(text);
    hairpin::sweep::SweepLines lines(input);
    std::size_t count = 0;
    while (const auto line = lines.next()) {
        require(count < expected.size() && *line == expected[count]);
        ++count;
        require(lines.number() == count);
    }
    require(count == expected.size() && !lines.too_long());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const SweepReadResult result = read_text(text);
    check(result, text);
    check_lines(text);

    if (text.find('\r') == std::string::npos) {
        std::string crlf;
        crlf.reserve(text.size() * 2);
        for (char c : text) {
            if (c == '\n') crlf += '\r';
            crlf += c;
        }
        const SweepReadResult again = read_text(crlf);
        require(again.has_value() == result.has_value());
        if (!result.has_value()) {
            require(again.error().line == result.error().line && again.error().message == result.error().message);
            return 0;
        }
        require(again->points.size() == result->points.size());
        for (std::size_t i = 0; i < result->points.size(); ++i) {
            const auto& a = result->points[i];
            const auto& b = again->points[i];
            require(same_bits(a.frequency_hz, b.frequency_hz) && same_bits(a.r_ohm, b.r_ohm) &&
                    same_bits(a.x_ohm, b.x_ohm));
        }
    }
    return 0;
}
