// Arbitrary bytes as a sweep file, read by read_sweep.
//
// Checked on every input, beside what sweep_checks.h checks of every read:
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
#include "sweep_checks.h"

namespace {

using sweep_fuzz::check;
using sweep_fuzz::read_text;
using sweep_fuzz::require;
using hairpin::sweep::SweepReadResult;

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
        sweep_fuzz::require_same(read_text(crlf), result);
    }
    return 0;
}
