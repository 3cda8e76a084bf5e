// The run (analysis/sweep_run.cpp) with inputs opened by the test: the
// result, or one data error naming the file as messages do, with its line.
#include "sweep/analysis/sweep_run.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

namespace hairpin::sweep {
namespace {

// Five points from 13.8 to 14.6 MHz, Z RI normalised to 50 ohms. The point at 14.2 MHz is 0.44 and
// -0.5, so 50 times that is 22 - j25 ohms; the first test expects exactly those values at F.
const std::string sweep_text =
    "# MHz Z RI R 50\n"
    "13.8 0.4 -1.2\n"
    "14.0 0.42 -0.8\n"
    "14.2 0.44 -0.5\n"
    "14.4 0.46 -0.2\n"
    "14.6 0.48 0.1\n";

// Inputs by name; "-" among them is standard input. A name not there cannot
// be read.
struct Inputs {
    // The text each name would read; a name absent here makes the opener fail.
    std::map<std::string, std::string> texts;
    // One stream per opened name. A std::map keeps each element in place, so the pointer handed to
    // the run stays valid while later names are added.
    std::map<std::string, std::istringstream> streams;
    // Every name asked for, in order, including those that failed; the tests compare this with the
    // inputs the run should open.
    std::vector<std::string> opened;
    // Acts as the run's opener: a stream over the named text, or a failure message.
    Expected<std::istream*, std::string> operator()(const std::string& path) {
        opened.push_back(path);
        const auto text = texts.find(path);
        // The run prints this message after "cannot be read: ", as the expected errors show.
        if (text == texts.end()) return Failure<std::string>("No such file or directory");
        return &streams.emplace(path, text->second).first->second;
    }
};

// Sets the input and all three frequency fields to the same 14.2 MHz, so the run sees one design
// frequency whichever field it reads.
RunOptions at_14_2(std::string input) {
    RunOptions o;
    o.input = std::move(input);
    o.frequency_mhz = 14.2;
    o.frequency_hz = 14.2e6;
    o.Freq = 14.2f;
    return o;
}

// Each row runs through the test's opener. The test compares the error text, the names opened and,
// on success, the result.
TEST(SweepRun, TheResultOrOneDataError) {
    struct Row {
        const char* label;
        std::map<std::string, std::string> texts;
        RunOptions options;
        std::string error;  // DataError::text(); empty: a result
    } rows[] = {
        {"a sweep from a file", {{"s.s1p", sweep_text}}, at_14_2("s.s1p"), ""},
        {"from standard input", {{"-", sweep_text}}, at_14_2("-"), ""},
        {"a file that cannot be read", {}, at_14_2("gone.s1p"), "gone.s1p: cannot be read: No such file or directory"},
        {"an error with its line, standard input named", {{"-", "# MHz Z RI R 50\n14 0.4\n"}}, at_14_2("-"),
         "(standard input):2: expected 3 numbers, found 2"},
        {"F outside the sweep", {{"s.s1p", "# MHz Z RI R 50\n13 0.4 -1\n13.5 0.4 -1\n"}}, at_14_2("s.s1p"),
         "s.s1p: the design frequency 14.2 MHz is outside the sweep (13 to 13.5 MHz)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // A new Inputs for each row, so opened starts empty and no stream carries over from an
        // earlier row.
        Inputs inputs{row.texts, {}, {}};
        const Expected<SweepResult, DataError> result =
            run_analysis(row.options, [&inputs](const std::string& path) { return inputs(path); });
        // The empty string stands for success, so one comparison covers both outcomes.
        EXPECT_EQ(result.has_value() ? std::string() : result.error().text(), row.error);
        // Exactly one open, whether it failed, gave bad data or succeeded.
        EXPECT_EQ(inputs.opened, std::vector<std::string>{row.options.input});
        // The result fields below exist only on success.
        if (!result) continue;
        EXPECT_EQ(result->input_name, row.options.input);
        EXPECT_EQ(result->sweep_points, 5u);
        EXPECT_EQ(result->inputs.at_f.r_ohm, 22.0);
        EXPECT_EQ(result->inputs.at_f.x_ohm, -25.0);
    }
}

// The second sweep is opened through the same opener, after the first.
TEST(SweepRun, TheAfterSweepThroughTheSameOpener) {
    // Only s.s1p exists, so opening the second sweep fails.
    Inputs inputs{{{"s.s1p", sweep_text}}, {}, {}};
    RunOptions o = at_14_2("s.s1p");
    o.element_length = Length{10.0, LengthUnit::m};
    o.after = "t.s1p";
    o.changed_by_m = -0.05;
    const auto result = run_analysis(o, [&inputs](const std::string& path) { return inputs(path); });
    // Asserted, because error() may be read only when there is no value.
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().text(), "t.s1p: cannot be read: No such file or directory");
    // The first sweep is opened before the second, and each only once.
    EXPECT_EQ(inputs.opened, (std::vector<std::string>{"s.s1p", "t.s1p"}));
}

}  // namespace
}  // namespace hairpin::sweep
