// A user's text as messages show it (numbers/shown_text.cpp): cut after so
// many characters, control bytes and bytes that are not UTF-8 escaped.
#include "sweep/numbers/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace hairpin::sweep {
namespace {

// Each row gives a case's name, the user's text, the most characters kept and the expected result.
// "..." is added only when something was cut. Control bytes and bytes outside valid UTF-8 are
// written as \xNN. Valid UTF-8 sequences are kept whole, including the overlong, surrogate and
// above-U+10FFFF forms, which are rejected and escaped byte by byte.
TEST(ShownText, CutAndEscaped) {
    struct Row {
        const char* label;
        std::string text;
        // The limit counts characters, not bytes. With a limit of 2, the three two-byte characters
        // of the "characters counted" row keep four bytes. Each escaped byte also counts as one
        // character: three control bytes give "\x01\x02...".
        std::size_t most;
        std::string shown;
    } rows[] = {
        {"plain", "14.2", 80, "14.2"},
        {"empty", "", 80, ""},
        {"NUL and a line end", std::string("a\0b\n", 4), 80, "a\\x00b\\x0a"},
        {"DEL and escape", "\x7f\x1b[1m", 80, "\\x7f\\x1b[1m"},
        {"UTF-8 kept whole", "caf\xc3\xa9 \xe2\x89\xa4 \xf0\x9f\x93\xa1", 80, "caf\xc3\xa9 \xe2\x89\xa4 \xf0\x9f\x93\xa1"},
        {"a byte that starts nothing", "a\xff", 80, "a\\xff"},
        {"a lead byte without its follower", "\xc3(", 80, "\\xc3("},
        {"an overlong form", "\xc0\xaf", 80, "\\xc0\\xaf"},
        {"a surrogate", "\xed\xa0\x80", 80, "\\xed\\xa0\\x80"},
        {"above U+10FFFF", "\xf4\x90\x80\x80", 80, "\\xf4\\x90\\x80\\x80"},
        {"a character cut short at the end", "\xe2\x89", 80, "\\xe2\\x89"},
        {"exactly the most", std::string(80, '1'), 80, std::string(80, '1')},
        {"one over", std::string(81, '1'), 80, std::string(80, '1') + "..."},
        {"120 KB", std::string(120000, '7'), 80, std::string(80, '7') + "..."},
        {"characters counted, not bytes", "\xc3\xa9\xc3\xa9\xc3\xa9", 2, "\xc3\xa9\xc3\xa9..."},
        {"an escaped byte counts once", "\x01\x02\x03", 2, "\\x01\\x02..."},
    };
    // An empty text stays empty. A text of exactly the limit (80 ones) keeps all 80 with no "...".
    // One more character, or 120000, cuts to 80 and adds "...".
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(shown(row.text, row.most), row.shown);
        // quoted must be the shown text between single quotes, with the same cut and escapes, so
        // the two functions give the same text for any row.
        EXPECT_EQ(quoted(row.text, row.most), "'" + row.shown + "'");
    }
}

}  // namespace
}  // namespace hairpin::sweep
