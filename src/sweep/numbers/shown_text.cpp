#include "sweep/numbers/shown_text.h"

namespace hairpin::sweep {
namespace {

// The length of the UTF-8 character at the start of `text`, or 0 when its
// first byte does not start a whole, well-formed one (overlong forms,
// surrogates and values above U+10FFFF are not UTF-8).
std::size_t utf8_length(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xbf;  // the second byte's range
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0) low = 0xa0;
        if (lead == 0xed) high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0) low = 0x90;
        if (lead == 0xf4) high = 0x8f;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xbf) return 0;
    }
    return length;
}

void append_escaped(std::string& out, unsigned char c) {
    constexpr char digits[] = "0123456789abcdef";
    out += "\\x";
    out += digits[c >> 4];
    out += digits[c & 0xf];
}

}  // namespace

std::string shown(std::string_view text, std::size_t most) {
    std::string out;
    std::size_t characters = 0, i = 0;
    for (; i < text.size() && characters < most; ++characters) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7f) {
                append_escaped(out, c);
            } else {
                out += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        const std::size_t length = utf8_length(text.substr(i));
        if (length == 0) {
            append_escaped(out, c);
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    if (i < text.size()) out += "...";
    return out;
}

std::string quoted(std::string_view text, std::size_t most) {
    // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on a
    // literal + std::string chain.
    std::string out = "'";
    out.append(shown(text, most));
    out.append("'");
    return out;
}

}  // namespace hairpin::sweep
