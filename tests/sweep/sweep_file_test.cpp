// read_sweep and its table of formats (sweep_file.cpp): which reader the
// first significant line chooses, what fails before any reader, and what a
// failure leaves in the result, and --source refused for the formats that
// have no sources. Each format's own cases are in its test
// (touchstone_1_test.cpp, touchstone_2_test.cpp, csv_sweep_test.cpp,
// nec_output_test.cpp).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "sweep_reader_testing.h"

namespace hairpin::sweep::testing {
namespace {

// A file that reads, and the format its first significant line tells.
struct FirstLineCase {
    std::string label;
    std::string text;
    SweepFormat format;
};
void PrintTo(const FirstLineCase& c, std::ostream* out) { *out << c.label; }

const std::string v2_rest =
    "# MHz S RI R 50\n[Number of Ports] 1\n[Number of Frequencies] 1\n[Network Data]\n14 0.2 -0.1\n[End]\n";

// A NEC-2 block of one source at 14 MHz, as nec2c prints it.
const std::string nec_block =
    "  --------- FREQUENCY --------\n  FREQUENCY : 1.4000E+01 MHz\n"
    "  --------- ANTENNA INPUT PARAMETERS ---------\n  TAG   SEG  VOLTAGE ...\n  No:   No:  REAL ...\n"
    "    1    11  1.0000E+00  0.0000E+00  1.1341E-02  6.4243E-03  6.6754E+01 -3.7813E+01  1.1341E-02  6.4243E-03 "
    " 5.6706E-03\n";

const std::vector<FirstLineCase> first_lines = {
    {"the rule over NEC-2's banner, after blank lines",
     "\n\n   __________\n  |  NUMERICAL ELECTROMAGNETICS CODE (nec2c) |\n" + nec_block, SweepFormat::nec_output},
    {"NEC-2's banner first", "   NUMERICAL ELECTROMAGNETICS CODE\n" + nec_block, SweepFormat::nec_output},
    {"keyword", "[Version] 2.0\n" + v2_rest, SweepFormat::touchstone_2},
    {"keyword after comments, blanks before it and a comment after", "! a\n\n  [Version] 2.0 ! x\n" + v2_rest,
     SweepFormat::touchstone_2},
    {"header with commas", "Frequency (MHz),R,X\n14,25,-30\n", SweepFormat::csv},
    {"header with semicolons", "Freq [Hz];R;X\n14000000;25;-30\n", SweepFormat::csv},
    {"header with tabs and letters", "freq_khz\tR\tX\n14000\t25\t-30\n", SweepFormat::csv},
    {"a comma anywhere in a header, even after a bang", "Frequency (MHz)\tR\tX\t! note, b\n14\t25\t-30\t1\n",
     SweepFormat::csv},
    {"option line", "# MHz S RI R 50\n14 0.2 -0.1\n", SweepFormat::touchstone_1},
    {"option line with a comma in its comment", "# MHz S RI R 50 ! made, by hand\n14 0.2 -0.1\n",
     SweepFormat::touchstone_1},
    {"data with tabs and exponents, no letter but e", "1.4e7\t0.2E-1\t-0.1\n", SweepFormat::touchstone_1},
    {"data", "0.0142 0.3 60\n", SweepFormat::touchstone_1},
};

class SweepFileFormatTable : public ::testing::TestWithParam<FirstLineCase> {};

TEST_P(SweepFileFormatTable, FirstLineChoosesTheReader) {
    const FirstLineCase& c = GetParam();
    const SweepReadResult result = read_text(c.text);
    ASSERT_TRUE(result.has_value()) << "line " << result.error().line << ": " << result.error().message;
    EXPECT_EQ(result->format, c.format);
}
INSTANTIATE_TEST_SUITE_P(FirstLines, SweepFileFormatTable, ::testing::ValuesIn(first_lines), ByLabel());

const std::vector<ErrorCase> error_cases = {
    {"empty input", "", 0, "no data: the sweep is empty"},
    {"comments only", "! nothing\n\n!\n", 0, "no data: the sweep is empty"},
    {"line over 1 MiB", "# MHz S RI R 50\n! " + std::string(1u << 20, 'x') + "\n14 0.1 0\n", 2,
     "line longer than 1048576 characters"},
    {"line over 1 MiB before the first significant line", "!\n" + std::string((1u << 20) + 1, ' ') + "\n", 2,
     "line longer than 1048576 characters"},
};

class SweepFileRefuses : public ::testing::TestWithParam<ErrorCase> {};
TEST_P(SweepFileRefuses, EachErrorWithItsLine) { expect_refused(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Errors, SweepFileRefuses, ::testing::ValuesIn(error_cases), ByLabel());

// --source chooses among NEC-2 output's sources; for a file of another
// format it is an error, so that a file taken for another is not read.
TEST(SweepFile, SourceOnlyForNecOutput) {
    struct Row {
        const char* label;
        std::string text;
        const char* message;
    } rows[] = {
        {"CSV", "Frequency (MHz),R,X\n14,25,-30\n",
         "--source 1:11 chooses a source of NEC-2 output, and this file is CSV"},
        {"Touchstone 1.x", "# MHz S RI R 50\n14 0.2 -0.1\n",
         "--source 1:11 chooses a source of NEC-2 output, and this file is Touchstone 1.x"},
        {"Touchstone 2.0", "[Version] 2.0\n" + v2_rest,
         "--source 1:11 chooses a source of NEC-2 output, and this file is Touchstone 2.0"},
    };
    SweepReadOptions options;
    options.source = NecSource{1, 11};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        std::istringstream input(row.text);
        const SweepReadResult result = read_sweep(input, options);
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().line, 0u);
        EXPECT_EQ(result.error().message, row.message);
        }
    std::istringstream nec("_______________\n" + nec_block);
    EXPECT_TRUE(read_sweep(nec, options).has_value());
}

// A failure after points were read keeps none of them: the result is the
// error alone.
TEST(SweepFile, FailureKeepsNoPoint) {
    std::string text = "# Hz S RI R 50\n";
    for (int i = 1; i <= 1000; ++i) text += std::to_string(i) + " 0.1 0\n";
    text += "1 0.1 0\n";
    const SweepReadResult result = read_text(text);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().line, 1002u);
}

}  // namespace
}  // namespace hairpin::sweep::testing
