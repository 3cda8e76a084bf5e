// The table of options (cli/option_table.cpp) against what is written
// elsewhere about the options: the manual page's OPTIONS, and the rows'
// own fields (a default the help text states, needs that name options).
#include "sweep/cli/option_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string_view>
#include <sstream>
#include <string>

#include "expected_testing.h"
#include "sweep/cli/sweep_options.h"
#include "sweep/cli/web_options.h"

namespace hairpin::sweep {
namespace {

// The text with every "\-" made `dash` and every font change (\fR, \fP,
// \fB, \fI) left out.
std::string plain(const std::string& text, std::string_view dash) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\\-") == 0) {
            out += dash;
            ++i;
        } else if (text.compare(i, 2, "\\f") == 0 && i + 2 < text.size() &&
                   std::string_view("RPBI").find(text[i + 2]) != std::string_view::npos) {
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A heading line of the OPTIONS section (".B", ".BI" or ".BR", then the
// long option, then its value's name, quoted or not), as name and value;
// false for any other line. (Read by hand: GCC 12 warns, wrongly, inside
// <regex> in the sanitizers' build.)
bool option_heading(const std::string& line, std::string& name, std::string& value) {
    std::size_t p = 0;
    for (const char* macro : {".B ", ".BI ", ".BR "}) {
        if (line.rfind(std::string(macro) + "\\-\\-", 0) == 0) p = std::string(macro).size() + 4;
    }
    if (p == 0) return false;
    const std::size_t start = p;
    while (p < line.size() && ((line[p] >= 'a' && line[p] <= 'z') || (line[p] >= '0' && line[p] <= '9') ||
                               line[p] == '-' || line[p] == '\\')) {
        ++p;
    }
    if (p == start) return false;
    name = plain(line.substr(start, p - start), "-");
    value.clear();
    if (p < line.size() && line[p] == ' ') {
        ++p;
        if (p < line.size() && line[p] == '"') ++p;
        if (p < line.size() && line[p] == ' ') ++p;
        const std::size_t end = line.find('"', p);
        value = plain(line.substr(p, end == std::string::npos ? std::string::npos : end - p), "");
    }
    return true;
}

// The options of the manual page's OPTIONS section, each with its value's
// name ("" for one without a value): the heading lines after .TP or .TQ,
// ".BI \-\-through\-vf " VF"" -> {"through-vf", "VF"}.
std::map<std::string, std::string> manual_options() {
    std::ifstream page(HAIRPIN_SOURCE_DIR "/man/hairpin-sweep.1");
    std::map<std::string, std::string> options;
    std::string line, previous, name, value;
    bool in_options = false;
    while (std::getline(page, line)) {
        if (line.rfind(".SH ", 0) == 0) in_options = line == ".SH OPTIONS";
        if (in_options && (previous == ".TP" || previous == ".TQ") && option_heading(line, name, value)) {
            options[name] = value;
        }
        previous = line;
    }
    return options;
}

TEST(OptionTable, TheManualPageListsEveryOptionWithItsValue) {
    std::map<std::string, std::string> manual = manual_options();
    ASSERT_FALSE(manual.empty());
    for (const OptionRow& row : option_rows()) {
        SCOPED_TRACE(std::string(row.name));
        const auto found = manual.find(std::string(row.name));
        ASSERT_NE(found, manual.end()) << "not in the manual page's OPTIONS";
        std::string value(row.value_name);
        value.erase(std::remove(value.begin(), value.end(), '-'), value.end());
        EXPECT_EQ(found->second, value);
        manual.erase(found);
    }
    // What the page has beyond the table: the parser's own options.
    manual.erase("help");
    manual.erase("version");
    for (const auto& [name, value] : manual) ADD_FAILURE() << "--" << name << " is in the manual page, not in the table";
}

// The long options the README's hairpin-sweep section names: every "--name"
// from its heading to the next "## " heading.
std::set<std::string> readme_options() {
    std::ifstream readme(HAIRPIN_SOURCE_DIR "/README.md");
    std::set<std::string> options;
    std::string line;
    bool inside = false;
    while (std::getline(readme, line)) {
        if (line.rfind("## ", 0) == 0) inside = line.rfind("## hairpin-sweep", 0) == 0;
        if (!inside) continue;
        for (std::size_t at = line.find("--"); at != std::string::npos; at = line.find("--", at + 2)) {
            std::size_t end = at + 2;
            while (end < line.size() && ((line[end] >= 'a' && line[end] <= 'z') || line[end] == '-' ||
                                         (line[end] >= '0' && line[end] <= '9'))) {
                ++end;
            }
            if (end > at + 2 && (at == 0 || line[at - 1] != '-')) options.insert(line.substr(at + 2, end - at - 2));
        }
    }
    return options;
}

TEST(OptionTable, TheReadmeNamesEveryOption) {
    std::set<std::string> readme = readme_options();
    ASSERT_FALSE(readme.empty()) << "README.md has no hairpin-sweep section";
    for (const OptionRow& row : option_rows()) {
        EXPECT_EQ(readme.erase(std::string(row.name)), 1u) << "--" << row.name << " is not in the README";
    }
    for (const std::string& name : readme) ADD_FAILURE() << "--" << name << " is in the README, not in the table";
}

TEST(OptionTable, RowsAreWhole) {
    for (const OptionRow& row : option_rows()) {
        SCOPED_TRACE(std::string(row.name));
        EXPECT_EQ(find_option(row.name), &row) << "one row per name";
        EXPECT_FALSE(row.help.empty());
        EXPECT_EQ(row.kind == ValueKind::flag, row.value_name.empty());
        EXPECT_EQ(row.kind == ValueKind::flag, row.flag != nullptr);
        OptionTexts texts;
        EXPECT_EQ(text_of(texts, row) != nullptr, row.kind != ValueKind::flag);
        if (!row.default_text.empty()) {
            EXPECT_NE(row.help.find("(default " + std::string(row.default_text)), std::string_view::npos) << row.help;
        }
        for (const std::string_view need : row.needs) {
            if (!need.empty()) {
                EXPECT_NE(find_option(need), nullptr) << need;
            }
        }
        if (!row.goes_with.empty()) {
            EXPECT_NE(find_option(row.goes_with), nullptr);
        }
        EXPECT_EQ(row.kind == ValueKind::choice, !row.choices.empty());
    }
    EXPECT_EQ(find_option("frequncy"), nullptr);
}

// The rules of the rows, as both front ends meet them: the command line's
// texts and the JSON entry's give the same error.
TEST(OptionTable, BothFrontEndsKeepTheRowsRules) {
    struct Row {
        const char* label;
        const char* json;
        const char* error;
    } rows[] = {
        {"a number's range", R"({"frequency": "14.2", "through": "1m", "through-loss": "-1"})",
         "--through-loss must be 0 dB or more"},
        {"a range with a top", R"({"frequency": "14.2", "wire": "2mm", "spacing": "25mm", "velocity-factor": "1.5"})",
         "--velocity-factor must be above 0 and at most 1"},
        {"needs", R"({"frequency": "14.2", "through-z0": "75"})", "--through-z0 needs --through"},
        {"an output's needs", R"({"frequency": "14.2", "nec": "out.nec"})", "--nec needs --wire and --spacing"},
        {"an output's needs met", R"({"frequency": "14.2", "wire": "2mm", "spacing": "25mm", "nec": "out.nec"})", ""},
        {"a pair", R"({"frequency": "14.2", "spacing": "25mm"})",
         "--wire and --spacing go together: give both or neither"},
        {"a choice", R"({"frequency": "14.2", "model": "coil"})", "--model: 'coil' is none of coupled, loop, stub and inductor"},
        {"required", R"({"line": "75"})", "--frequency is required"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        WebOptions web = read_web_options(row.json);
        ASSERT_TRUE(web.has_value()) << web.error();
        web->input = "sweep.s1p";
        EXPECT_EQ(error_of(check_options(*web)), row.error);
    }
}

TEST(OptionTable, NumberRules) {
    EXPECT_EQ(number_rule(*find_option("line")), "above 0 ohms");
    EXPECT_EQ(number_rule(*find_option("through-vf")), "above 0 and at most 1");
    EXPECT_EQ(number_rule(*find_option("through-loss")), "0 dB or more");
    EXPECT_EQ(number_rule(*find_option("limit")), "above 1");
}

}  // namespace
}  // namespace hairpin::sweep
