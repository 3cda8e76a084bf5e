// The options as one JSON object (cli/web_options.cpp), the WebAssembly
// entry's: every key reaches its own field of OptionTexts, and what is not
// an option's text is refused with its reason, never by an exception.
#include "sweep/cli/web_options.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "expected_testing.h"
#include "sweep/cli/options.h"

namespace hairpin::sweep {
namespace {

// Sets every key at once, each to a distinct value, so a key routed to the wrong field shows up as
// a mismatch.
TEST(WebOptions, EveryKeyReachesItsField) {
    // Keys are the long options' names without their dashes. Every value is a JSON string except
    // quiet, which is a JSON boolean.
    const WebOptions web = read_web_options(R"({
        "frequency": "14.2", "line": "75", "wire": "2mm", "spacing": "25 mm", "velocity-factor": "0.95",
        "model": "stub", "limit": "2.5", "band": "14-14.35", "through": "1.66m", "through-vf": "0.8",
        "through-z0": "52", "through-loss": "0.3", "element-length": "10.2m", "after": "after.s1p",
        "changed-by": "-5cm", "source": "2:32", "quiet": true,
        "csv": "out.csv", "json": "-", "s1p": "out.s1p", "svg": "out.svg", "nec": "out.nec"})");
    ASSERT_EQ(error_of(web), "");
    const OptionTexts& t = *web;
    // The input file has no key (see RefusedWithTheirReason), so it stays empty.
    EXPECT_EQ(t.input, "");
    EXPECT_EQ(t.frequency, "14.2");
    EXPECT_EQ(t.line, "75");
    EXPECT_EQ(t.wire, "2mm");
    EXPECT_EQ(t.spacing, "25 mm");
    EXPECT_EQ(t.velocity_factor, "0.95");
    EXPECT_EQ(t.model, "stub");
    EXPECT_EQ(t.limit, "2.5");
    EXPECT_EQ(t.band, "14-14.35");
    EXPECT_EQ(t.through, "1.66m");
    EXPECT_EQ(t.through_vf, "0.8");
    EXPECT_EQ(t.through_z0, "52");
    EXPECT_EQ(t.through_loss, "0.3");
    EXPECT_EQ(t.element_length, "10.2m");
    EXPECT_EQ(t.after, "after.s1p");
    EXPECT_EQ(t.changed_by, "-5cm");
    EXPECT_EQ(t.source, "2:32");
    EXPECT_TRUE(t.quiet);
    // Outputs are checked by index through output_kinds, so each option's path must land in its
    // own slot. For example, "--csv" gives substr(2) = "csv" and so "out.csv", while "--json" was
    // given "-".
    for (std::size_t i = 0; i < output_count; ++i) {
        const std::string_view option = output_kinds()[i].option;
        SCOPED_TRACE(std::string(option));
        const std::string expected = option == "--json" ? "-" : "out." + std::string(option.substr(2));
        EXPECT_EQ(t.outputs[i], expected);
    }
}

// The command line's own list of long options (its help text), so that an
// option added there and not here is found.
TEST(WebOptions, EveryLongOptionOfTheCommandLineIsAKey) {
    const char* argv[] = {"hairpin-sweep", "--help"};
    const std::string help = parse_command_line(2, argv, "test").out;
    std::set<std::string> keys;
    // Takes each "--" in the help and the run of lower-case letters, digits and dashes after it as
    // a key, so "--through-vf" gives "through-vf". A "--" followed by anything else yields
    // nothing, because end stays at at + 2.
    for (std::size_t at = help.find("--"); at != std::string::npos; at = help.find("--", at + 2)) {
        std::size_t end = at + 2;
        while (end < help.size() && ((help[end] >= 'a' && help[end] <= 'z') || (help[end] >= '0' && help[end] <= '9') ||
                                     help[end] == '-')) {
            ++end;
        }
        if (end > at + 2) keys.insert(help.substr(at + 2, end - at - 2));
    }
    // help and version are left out; the test does not expect them as keys.
    keys.erase("help");
    keys.erase("version");
    // Guards against a help text the scan no longer parses. If no keys were found, the loop below
    // would pass without checking anything.
    ASSERT_GE(keys.size(), 20u) << help;
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        // Only the value's JSON type matters here. "x" is no valid frequency, yet it must be
        // taken, because reading the object does not check the texts.
        const std::string value = key == "quiet" ? "true" : "\"x\"";
        EXPECT_EQ(error_of(read_web_options("{\"" + key + "\": " + value + "}")), "");
    }
}

TEST(WebOptions, LeftOutOrNullIsNotGiven) {
    // A null value is taken as if the key were left out, and quiet false as not given.
    const WebOptions web = read_web_options(R"({"frequency": "7.1", "line": null, "quiet": false})");
    ASSERT_EQ(error_of(web), "");
    EXPECT_EQ(web->frequency, "7.1");
    EXPECT_EQ(web->line, "");
    EXPECT_FALSE(web->quiet);
    for (const std::string& path : web->outputs) EXPECT_EQ(path, "");
    // check_options then says what the command line says.
    OptionTexts texts = *read_web_options("{}");
    texts.input = "sweep.s1p";
    EXPECT_EQ(error_of(check_options(texts)), "--frequency (MHz) is required");
}

// Every refusal comes back as a message through error_of. A repeated key is refused even when its
// first value, "abc", would be bad, and the repeat is what gets reported. Empty values get the
// command line's wording with the dashes, and an escaped control byte in a key is shown as \x01.
TEST(WebOptions, RefusedWithTheirReason) {
    struct Row {
        const char* label;
        const char* json;
        const char* error;
    } rows[] = {
        {"not JSON", "{", "the options are not a JSON object: the text is not JSON"},
        {"empty text", "", "the options are not a JSON object: the text is not JSON"},
        {"an array", R"(["14.2"])", "the options are not a JSON object: give {\"frequency\": \"14.2\", ...}"},
        {"a number for a text", R"({"frequency": 14.2})", "frequency: give the value as a JSON string, e.g. \"14.2\""},
        {"a boolean for a text", R"({"wire": true})", "wire: give the value as a JSON string, e.g. \"14.2\""},
        {"an unknown key", R"({"frequncy": "14.2"})", "frequncy: no such option"},
        {"the key with its dashes", R"({"--frequency": "14.2"})", "--frequency: no such option"},
        {"the input as a key", R"({"input": "s.s1p"})", "input: no such option"},
        {"quiet as a text", R"({"quiet": "yes"})", "quiet: give true or false"},
        {"a key given twice, as a repeated option",
         R"({"frequency": "abc", "frequency": "14.2"})", "frequency: given more than once"},
        {"a flag given twice", R"({"quiet": true, "wire": "2mm", "quiet": false})", "quiet: given more than once"},
        {"an empty path, as on the command line", R"({"csv": ""})", "--csv needs a file name"},
        {"an empty value", R"({"line": ""})", "--line needs a value"},
        {"a control byte in a key, escaped", R"({"\u0001x": "1"})", "\\x01x: no such option"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(error_of(read_web_options(row.json)), row.error);
    }
}

}  // namespace
}  // namespace hairpin::sweep
