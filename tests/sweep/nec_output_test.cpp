// The NEC-2 output reader (nec_output.cpp): the outputs of the project's own
// decks as nec2c printed them (tests/sweep/fixtures/nec/, made by
// make_nec_fixtures.py), variants of them edited by hand, and small texts in
// nec2c's layout for what no run prints; every error with its line and
// message. --source's text is read by parse_nec_source, tested here too.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "sweep_reader_testing.h"

namespace hairpin::sweep::testing {
namespace {

// ---------------------------------------------------------------- texts

// The banner as nec2c opens its output with.
const std::string banner =
    "\n\n\n                               __________________________________________\n"
    "                              |                                          |\n"
    "                              |  NUMERICAL ELECTROMAGNETICS CODE (nec2c) |\n"
    "                              |   Translated to 'C' in Double Precision  |\n"
    "                              |__________________________________________|\n\n";

const std::string frequency_heading = "                               --------- FREQUENCY --------\n";
const std::string table_heading =
    "                        --------- ANTENNA INPUT PARAMETERS ---------\n"
    "  TAG   SEG       VOLTAGE (VOLTS)         CURRENT (AMPS)         IMPEDANCE (OHMS)        ADMITTANCE (MHOS)     "
    "POWER\n"
    "  No:   No:     REAL      IMAGINARY     REAL      IMAGINARY     REAL      IMAGINARY    REAL       IMAGINARY   "
    "(WATTS)\n";

// A row of the table: the source, its impedance, and the other columns as
// a run prints them.
std::string row(const std::string& tag, const std::string& seg, const std::string& r, const std::string& x) {
    return "    " + tag + "    " + seg + "  1.0000E+00  0.0000E+00  1.1341E-02  6.4243E-03  " + r + " " + x +
           "  1.1341E-02  6.4243E-03  5.6706E-03\n";
}

// A FREQUENCY block (11 lines before its table's heading when the table
// follows), with the table's rows, or no table when `rows` is empty.
std::string block(const std::string& mhz, const std::string& rows) {
    std::string text = frequency_heading + "                                FREQUENCY : " + mhz +
                       " MHz\n                                WAVELENGTH: 2.1568E+01 Mtr\n\n"
                       "                            -------- ANTENNA ENVIRONMENT --------\n"
                       "                            FREE SPACE\n\n\n";
    if (!rows.empty()) text += table_heading + rows + "\n\n";
    return text;
}

// ---------------------------------------------------------------- reading

struct Source {
    const char* text = nullptr;  // --source, or none
};

// The text, or the fixture of fixtures/nec named after '@'.
SweepReadResult read_nec(const std::string& text, Source source) {
    SweepReadOptions options;
    if (source.text) {
        options.source = parse_nec_source(source.text);
        EXPECT_TRUE(options.source) << source.text;
    }
    if (!text.empty() && text.front() == '@') {
        std::ifstream file(std::string(SWEEP_FIXTURES_DIR) + "/nec/" + text.substr(1), std::ios::binary);
        EXPECT_TRUE(file) << text;
        return read_sweep(file, options);
    }
    std::istringstream input(text);
    return read_sweep(input, options);
}

struct PointAt {
    std::size_t index;
    double frequency_hz, r_ohm, x_ohm;
};

struct NecCase {
    std::string label;
    std::string text;  // '@' and a fixture's name, or the file itself
    Source source;
    std::size_t count;            // points read
    std::vector<PointAt> points;  // some of them, exactly as printed
};
void PrintTo(const NecCase& c, std::ostream* out) { *out << c.label; }

const std::string dipole_rows = row("1", "11", "6.6754E+01", "-3.7813E+01");

const std::vector<NecCase> read_cases = {
    {"one source: the Yagi's 9 blocks",
     "@yagi_20m.out",
     {},
     9,
     {{0, 13.9e6, 29.303, -53.221}, {4, 14.2e6, 23.352, -31.261}, {8, 14.5e6, 14.693, -0.81817}}},
    {"one source named by --source", "@yagi_20m.out", {"2:32"}, 9, {{4, 14.2e6, 23.352, -31.261}}},
    {"CR LF line ends", "@yagi_20m_crlf.out", {}, 9, {{0, 13.9e6, 29.303, -53.221}, {8, 14.5e6, 14.693, -0.81817}}},
    {"two sources, --source the first",
     "@two_sources.out",
     {"1:11"},
     5,
     {{0, 14.0e6, 26.492, -16.904}, {4, 14.4e6, -6.2807, 29.517}}},
    {"two sources, --source the second (its segment counted over the structure)",
     "@two_sources.out",
     {"2:32"},
     5,
     {{0, 14.0e6, -15.261, -41.003}, {2, 14.2e6, 5.2532, -12.446}}},
    {"E-notation with negative exponents: a frequency below 1 MHz, a small impedance",
     banner + block("5.0000E-01", row("1", "11", "4.2500E-01", "-7.5000E-03")) +
         block("5.2500E-01", row("1", "11", "5.0000E-01", "-1.2500E-04")),
     {},
     2,
     {{0, 500000.0, 0.425, -0.0075}, {1, 525000.0, 0.5, -0.000125}}},
    {"frequency read as printed, moved to hertz once", banner + block("1.4175E+01", dipole_rows), {}, 1,
     {{0, 14175000.0, 66.754, -37.813}}},
    {"a block right after the rows, no blank line between",
     banner + frequency_heading + "  FREQUENCY : 1.4000E+01 MHz\n" + table_heading + dipole_rows + frequency_heading +
         "  FREQUENCY : 1.4100E+01 MHz\n" + table_heading + row("1", "11", "6.8000E+01", "-3.0000E+01"),
     {},
     2,
     {{0, 14e6, 66.754, -37.813}, {1, 14.1e6, 68.0, -30.0}}},
    {"headings between spaced dashes, 'FREQUENCY=' and 'MHZ'",
     banner + "                    - - - - - - FREQUENCY - - - - - -\n\n"
              "                         FREQUENCY= 1.4200E+01 MHZ\n\n"
              "                    - - - ANTENNA INPUT PARAMETERS - - -\n\n"
              "  TAG   SEG.   VOLTAGE (VOLTS)   CURRENT (AMPS)   IMPEDANCE (OHMS)   ADMITTANCE (MHOS)   POWER\n"
              "  NO.   NO.    REAL   IMAG.      REAL   IMAG.     REAL   IMAG.       REAL   IMAG.      (WATTS)\n" +
         row("1", "11", "2.2000E+01", "-8.4000E+00"),
     {},
     1,
     {{0, 14.2e6, 22.0, -8.4}}},
    {"a comment of the deck that reads like a heading is no block",
     banner + "                               ---------------- COMMENTS ----------------\n"
              "                               FREQUENCY sweep of a dipole\n" +
         block("1.4000E+01", dipole_rows),
     {},
     1,
     {{0, 14e6, 66.754, -37.813}}},
};

class NecOutputReads : public ::testing::TestWithParam<NecCase> {};

TEST_P(NecOutputReads, EveryBlockOnePoint) {
    const NecCase& c = GetParam();
    const SweepReadResult result = read_nec(c.text, c.source);
    ASSERT_TRUE(result.has_value()) << "line " << result.error().line << ": " << result.error().message;
    EXPECT_EQ(result->format, SweepFormat::nec_output);
    EXPECT_EQ(result->reference_ohm, 50.0);
    ASSERT_EQ(result->points.size(), c.count);
    for (const PointAt& p : c.points) {
        const SweepPoint& read = result->points[p.index];
        EXPECT_EQ(read.frequency_hz, p.frequency_hz) << "point " << p.index;
        EXPECT_EQ(read.r_ohm, p.r_ohm) << "point " << p.index;
        EXPECT_EQ(read.x_ohm, p.x_ohm) << "point " << p.index;
    }
}
INSTANTIATE_TEST_SUITE_P(Outputs, NecOutputReads, ::testing::ValuesIn(read_cases), ByLabel());

// ---------------------------------------------------------------- errors

struct NecErrorCase {
    std::string label;
    std::string text;
    Source source;
    std::size_t line;
    std::string message;
};
void PrintTo(const NecErrorCase& c, std::ostream* out) { *out << c.label; }

// The lines of banner + block(...) + ...: the banner is lines 1 to 9; a
// block of one row 14 lines, the first (10 to 23) its heading on line 10,
// its frequency on 11, its table's heading on 18 and its row on 21; the
// second's frequency on 25, its table's heading on 32 and row on 35; the
// third's frequency on 39.
const std::vector<NecErrorCase> error_cases = {
    {"two sources, no --source", "@two_sources.out", {}, 109,
     "2 sources in the ANTENNA INPUT PARAMETERS table (TAG:SEG 1:11, 2:32): choose one with --source TAG:SEG"},
    {"--source absent from the block", "@two_sources.out", {"2:11"}, 109,
     "no source 2:11 in the ANTENNA INPUT PARAMETERS table at 14 MHz (TAG:SEG 1:11, 2:32)"},
    {"one source, --source naming another", "@yagi_20m.out", {"2:11"}, 130,
     "no source 2:11 in the ANTENNA INPUT PARAMETERS table at 13.9 MHz (TAG:SEG 2:32)"},
    {"--source absent from a later block only",
     banner + block("1.4000E+01", dipole_rows + row("1", "12", "7.0000E+01", "-3.0000E+01")) +
         block("1.4100E+01", dipole_rows),
     {"1:12"}, 33, "no source 1:12 in the ANTENNA INPUT PARAMETERS table at 14.1 MHz (TAG:SEG 1:11)"},
    {"more sources than a message lists",
     banner + block("1.4000E+01", row("1", "1", "1E1", "0") + row("1", "2", "1E1", "0") + row("1", "3", "1E1", "0") +
                                      row("1", "4", "1E1", "0") + row("1", "5", "1E1", "0") +
                                      row("1", "6", "1E1", "0") + row("1", "7", "1E1", "0") +
                                      row("1", "8", "1E1", "0") + row("1", "9", "1E1", "0")),
     {}, 18,
     "9 sources in the ANTENNA INPUT PARAMETERS table (TAG:SEG 1:1, 1:2, 1:3, 1:4, 1:5, 1:6, 1:7, 1:8, ...): "
     "choose one with --source TAG:SEG"},
    {"the source changes between blocks, no --source",
     banner + block("1.4000E+01", dipole_rows) + block("1.4100E+01", row("1", "10", "7.0000E+01", "-3.0000E+01")),
     {}, 35, "the source is 1:10 here and 1:11 in the blocks before: one source's points make a sweep"},
    {"duplicate frequency: steps finer than the digits printed", "@fine_step.out", {}, 128,
     "frequency 14.2 MHz printed twice, on lines 66 and 128: one point per frequency"},
    {"duplicate frequency, the blocks apart by another",
     banner + block("1.4000E+01", dipole_rows) + block("1.4100E+01", dipole_rows) + block("1.4100E+01", dipole_rows),
     {}, 39, "frequency 14.1 MHz printed twice, on lines 25 and 39: one point per frequency"},
    {"frequencies decrease", banner + block("1.4100E+01", dipole_rows) + block("1.4000E+01", dipole_rows), {}, 25,
     "frequencies must increase: 14000000 Hz follows 14100000 Hz"},
    {"no FREQUENCY block: nec2c stopped on a bad deck", "@bad_tag.out", {}, 0,
     "no FREQUENCY block: the run ended before its first frequency (its last line: 'NO SEGMENT HAS AN ITAG OF 7')"},
    {"no FREQUENCY block: the banner alone", banner, {}, 0,
     "no FREQUENCY block: the run ended before its first frequency (its last line: "
     "'|_______________________________________...')"},
    {"a block without the table, another after it", "@bad_no_table.out", {}, 319,
     "the FREQUENCY block of 14.05 MHz has no ANTENNA INPUT PARAMETERS table before the next block (line 417)"},
    {"truncated file: the last block before its table", "@bad_truncated.out", {}, 423,
     "the FREQUENCY block of 14.125 MHz has no ANTENNA INPUT PARAMETERS table: the output ends first (cut short, or "
     "the run failed)"},
    {"truncated file: cut in a row",
     banner + block("1.4000E+01", dipole_rows).substr(0, block("1.4000E+01", dipole_rows).find("  6.4243E-03")), {},
     21, "expected 11 fields in a row of the ANTENNA INPUT PARAMETERS table (TAG, SEG, voltage, current, impedance, "
         "admittance, power), found 5"},
    {"truncated file: the frequency heading last", banner + frequency_heading, {}, 10,
     "the FREQUENCY heading ends the file: its frequency is missing"},
    {"a table without a row", banner + block("1.4000E+01", "") + table_heading + "\n", {}, 18,
     "the ANTENNA INPUT PARAMETERS table has no row"},
    {"a table without a row, the segments' currents after it",
     banner + block("1.4000E+01", "") + table_heading + "\n\n" +
         "                           -------- CURRENTS AND LOCATION --------\n"
         "                                  DISTANCES IN WAVELENGTHS\n\n"
         "   SEG  TAG    COORDINATES OF SEGM CENTER     SEGM    ------------- CURRENT (AMPS) -------------\n"
         "     1    1    0.0000    0.0000   -0.2252   0.02252  1.0230E-03  4.9461E-04  1.1363E-03   25.804\n",
     {}, 18, "the ANTENNA INPUT PARAMETERS table has no row"},
    {"a second table in one block: a second XQ at the same frequency", "@xq_twice.out", {}, 132,
     "a second ANTENNA INPUT PARAMETERS table at 14 MHz (the first on line 85): one point per frequency"},
    {"a table before any block", banner + table_heading + dipole_rows, {}, 10,
     "an ANTENNA INPUT PARAMETERS table before any FREQUENCY block"},
    {"no frequency under the heading", banner + frequency_heading + "  WAVELENGTH: 2.1568E+01 Mtr\n", {}, 11,
     "expected 'FREQUENCY : <number> MHz' under the FREQUENCY heading, found 'WAVELENGTH: 2.1568E+01 Mtr'"},
    {"a frequency in another unit", banner + frequency_heading + "  FREQUENCY : 1.4000E+07 Hz\n", {}, 11,
     "expected 'FREQUENCY : <number> MHz' under the FREQUENCY heading, found 'FREQUENCY : 1.4000E+07 Hz'"},
    {"a malformed frequency", banner + block("1.4O00E+01", dipole_rows), {}, 11, "malformed number '1.4O00E+01'"},
    {"a negative frequency", banner + block("-1.4000E+01", dipole_rows), {}, 11, "negative frequency '-1.4000E+01'"},
    {"a malformed impedance", banner + block("1.4000E+01", row("1", "11", "6.6754E+0x", "-3.7813E+01")), {}, 21,
     "malformed number '6.6754E+0x'"},
    {"an impedance that is not finite", banner + block("1.4000E+01", row("1", "11", "NAN", "-3.7813E+01")), {}, 21,
     "not a finite number 'NAN'"},
    {"a malformed segment", banner + block("1.4000E+01", row("1", "1x", "6.6754E+01", "-3.7813E+01")), {}, 21,
     "malformed segment number '1x'"},
    {"a row of tag -1: the row is named, not the heading",
     banner + block("1.4000E+01", row("-1", "11", "6.6754E+01", "-3.7813E+01")), {}, 21,
     "tag -1 in a row of the ANTENNA INPUT PARAMETERS table: a tag is 0 (a wire without one) or more"},
    {"a row of tag -1 after a good one",
     banner + block("1.4000E+01", dipole_rows + row("-1", "12", "6.6754E+01", "-3.7813E+01")), {}, 22,
     "tag -1 in a row of the ANTENNA INPUT PARAMETERS table: a tag is 0 (a wire without one) or more"},
    {"a frequency beyond any antenna's", banner + block("1.4600E+300", dipole_rows), {}, 11,
     "frequency '1.4600E+300' MHz is none an antenna is modelled at (above 0, at most 1000000 MHz)"},
    {"a frequency just above 1 THz", banner + block("1.0001E+06", dipole_rows), {}, 11,
     "frequency '1.0001E+06' MHz is none an antenna is modelled at (above 0, at most 1000000 MHz)"},
    {"a frequency of 0", banner + block("0.0000E+00", dipole_rows), {}, 11,
     "frequency '0.0000E+00' MHz is none an antenna is modelled at (above 0, at most 1000000 MHz)"},
};

class NecOutputRefuses : public ::testing::TestWithParam<NecErrorCase> {};

TEST_P(NecOutputRefuses, EachErrorWithItsLine) {
    const NecErrorCase& c = GetParam();
    const SweepReadResult result = read_nec(c.text, c.source);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().line, c.line);
    EXPECT_EQ(result.error().message, c.message);
}
INSTANTIATE_TEST_SUITE_P(Errors, NecOutputRefuses, ::testing::ValuesIn(error_cases), ByLabel());

// ---------------------------------------------------------------- --source

TEST(NecSource, TextOfTagAndSegment) {
    struct Row {
        const char* label;
        const char* text;
        std::optional<NecSource> source;
    } rows[] = {
        {"tag and segment", "1:11", NecSource{1, 11}},
        {"tag 0, a wire without a tag", "0:3", NecSource{0, 3}},
        {"large numbers", "1000:65000", NecSource{1000, 65000}},
        {"segment 0", "1:0", std::nullopt},
        {"no segment", "1", std::nullopt},
        {"empty segment", "1:", std::nullopt},
        {"empty tag", ":11", std::nullopt},
        {"letters", "a:3", std::nullopt},
        {"a blank before", " 1:11", std::nullopt},
        {"a tail", "1:11x", std::nullopt},
        {"negative tag", "-1:2", std::nullopt},
        {"negative segment", "1:-2", std::nullopt},
        {"a sign", "+1:2", std::nullopt},
        {"beyond int", "1:99999999999", std::nullopt},
        {"two colons", "1:2:3", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(parse_nec_source(row.text), row.source);
        if (row.source) {
            EXPECT_EQ(nec_source_text(*row.source), row.text);
        }
    }
}

}  // namespace
}  // namespace hairpin::sweep::testing
