// The CSV reader (csv_sweep.cpp): the headers and delimiters it takes, every
// error with its line and message, and the CSV fixtures of make_fixtures.py
// against their model.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sweep_reader_testing.h"

namespace hairpin::sweep::testing {
namespace {

// Each variant must read to exactly the listed points. Columns are found by their header names
// wherever they sit, and extra ones such as |Z| and SWR are skipped. The unit named in the
// frequency header scales the values: 14 MHz, 14000 kHz, 14000000 Hz and 0.014 GHz all give 14e6
// Hz. In the last row the header has three semicolons and two commas, so semicolons delimit and
// the commas in "R, ohm" and "X, ohm" stay part of the names.
const std::vector<ValidCase> valid_cases = {
    {"CSV comma, MHz", "Frequency (MHz),R,X\n14,25,-30\n14.1,26,-20\n", SweepFormat::csv, 50,
     {{14e6, ri(25, -30)}, {14.1e6, ri(26, -20)}}},
    {"CSV semicolon, Hz in brackets, extra columns", "Freq [Hz];|Z|;Rs;Xs;SWR\n14000000;39;25;-30;2.5\n",
     SweepFormat::csv, 50, {{14e6, ri(25, -30)}}},
    {"CSV tab, kHz, units on R, jX", "freq_khz\tR (ohm)\tjX\n14000\t25\t-30\n", SweepFormat::csv, 50,
     {{14e6, ri(25, -30)}}},
    {"CSV quoted header, X before R, GHz, CRLF, blank lines",
     "\"Frequency in GHz\",\"X\",\"R\"\r\n\r\n0.014,-30,25\r\n\r\n", SweepFormat::csv, 50, {{14e6, ri(25, -30)}}},
    {"CSV Z real and Z imag in ohms", "Frequency [kHz];Z real (ohm);Z imag (ohm)\n14000;25;-30\n", SweepFormat::csv, 50,
     {{14e6, ri(25, -30)}}},
    {"CSV Re(Z) and Im(Z), spaces around fields", "F (MHz), Re(Z) , Im(Z)\n 14 , 25 , -30 \n", SweepFormat::csv, 50,
     {{14e6, ri(25, -30)}}},
    {"CSV header and rows after a byte-order mark", "\xEF\xBB\xBF" "Frequency(Hz),Resistance,Reactance\n14e6,25,-30\n",
     SweepFormat::csv, 50, {{14e6, ri(25, -30)}}},
    {"CSV the most frequent delimiter: semicolons over a comma in a name",
     "Frequency (MHz);R, ohm;X, ohm;SWR\n14;25;-30;2\n", SweepFormat::csv, 50, {{14e6, ri(25, -30)}}},
};

class CsvReads : public ::testing::TestWithParam<ValidCase> {};
// expect_read, ByLabel and the case types come from the shared reader test header; each case
// becomes one instance.
TEST_P(CsvReads, EveryVariant) { expect_read(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Variants, CsvReads, ::testing::ValuesIn(valid_cases), ByLabel());

const std::vector<ErrorCase> error_cases = {
    {"CSV no X column", "Frequency (MHz),R,Z\n14,25,30\n", 1, "no reactance column (e.g. \"X\") in the header"},
    {"CSV no R column", "Frequency (MHz),|Z|,X\n14,25,30\n", 1, "no resistance column (e.g. \"R\") in the header"},
    {"CSV S11's real and imaginary parts are no impedance", "Freq (Hz),Real,Imag\n14e6,0.2,0.1\n", 1,
     "no resistance column (e.g. \"R\") in the header"},
    {"CSV no frequency column", "Time,R,X\n14,25,30\n", 1, "no frequency column (e.g. \"Frequency (MHz)\") in the header"},
    {"CSV frequency without unit", "Frequency,R,X\n14,25,30\n", 1,
     "the frequency column names no unit (Hz, kHz, MHz or GHz)"},
    {"CSV short row", "Frequency (MHz),R,X\n14,25,30\n14.1,25\n", 3, "expected 3 fields, found 2"},
    {"CSV decimal comma with semicolons", "Frequency (MHz);R;X\n14,1;25;30\n", 2, "malformed number '14,1'"},
    {"CSV empty field", "Frequency (MHz),R,X\n14,,30\n", 2, "malformed number ''"},
    {"CSV header only", "Frequency (MHz),R,X\n", 0, "no data: the sweep is empty"},
    {"CSV frequencies decrease", "Freq (Hz),R,X\n2,25,30\n1,25,30\n", 3, "frequencies must increase: 1 Hz follows 2 Hz"},
    {"CSV negative frequency", "Freq (Hz),R,X\n-2,25,30\n", 2, "negative frequency '-2'"},
    {"CSV line over 1 MiB", "Freq (Hz),R,X\n2,25,30\n" + std::string((1u << 20) + 1, ',') + "\n", 3,
     "line longer than 1048576 characters"},
};

class CsvRefuses : public ::testing::TestWithParam<ErrorCase> {};
TEST_P(CsvRefuses, EachErrorWithItsLine) { expect_refused(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Errors, CsvRefuses, ::testing::ValuesIn(error_cases), ByLabel());

// Fixture file names, the format each must be read as, and the number of points each must give.
const std::vector<FixtureCase> fixtures = {
    {"csv_comma_mhz.csv", SweepFormat::csv, 50, 101},
    {"csv_semicolon_hz.csv", SweepFormat::csv, 50, 51},
    {"csv_tab_khz.csv", SweepFormat::csv, 50, 81},
};

class CsvFixture : public ::testing::TestWithParam<FixtureCase> {};
TEST_P(CsvFixture, GivesTheModel) { expect_model(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Fixtures, CsvFixture, ::testing::ValuesIn(fixtures), ByLabel());

// The text is empty because each case names a fixture file; only the line and message are
// compared.
const std::vector<ErrorCase> malformed_fixtures = {
    {"bad_csv_no_x.csv", "", 1, "no reactance column (e.g. \"X\") in the header"},
    {"bad_csv_no_unit.csv", "", 1, "the frequency column names no unit (Hz, kHz, MHz or GHz)"},
};

class CsvMalformedFixture : public ::testing::TestWithParam<ErrorCase> {};
TEST_P(CsvMalformedFixture, FailsAtItsLine) { expect_fixture_refused(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Fixtures, CsvMalformedFixture, ::testing::ValuesIn(malformed_fixtures), ByLabel());

// A frequency column without a unit, read with the design frequency told:
// the unit of Hz, kHz and MHz that puts F inside the sweep, each row's
// decimal scaled once in it, and the warning naming it; none or several:
// the error on the header's line.
TEST(CsvUnitlessColumn, TakesTheUnitThatHoldsF) {
    // The two halves of each refusal message; the text between them says which units were tried.
    const std::string lead = "the frequency column names no unit, and ";
    const std::string name_it = ": name the unit in the header (e.g. \"Frequency (MHz)\")";
    // In the "two hold F" row, read as kHz the rows span 14 Hz to 14.2 MHz, and read as MHz they
    // span 14 kHz to 14200 MHz. Both readings hold 14.2 MHz, while as Hz they span only 0.014 to
    // 14200 Hz, so the unit is ambiguous and the file is refused.
    struct Row {
        const char* label;
        std::string text;
        double design_hz;
        std::vector<double> frequencies;  // empty: refused
        std::string message;              // the warning, or the error
    } rows[] = {
        {"MHz", "frequency,R,X\n14,25,-30\n14.35,26,-20\n", 14.2e6, {14e6, 14.35e6},
         "the frequency column names no unit: taken as MHz, which puts the design frequency 14.2 MHz inside the "
         "sweep (14 to 14.35 MHz); name the unit in the header (e.g. \"Frequency (MHz)\") to be sure"},
        {"kHz, semicolons", "Freq;R;X\n14000;25;-30\n14350;26;-20\n", 14.35e6, {14e6, 14.35e6},
         "the frequency column names no unit: taken as kHz, which puts the design frequency 14.35 MHz inside the "
         "sweep (14 to 14.35 MHz); name the unit in the header (e.g. \"Frequency (MHz)\") to be sure"},
        {"Hz, F the first row", "frequency,R,X\n14000000,25,-30\n14350000,26,-20\n", 14e6, {14e6, 14.35e6},
         "the frequency column names no unit: taken as Hz, which puts the design frequency 14 MHz inside the sweep "
         "(14 to 14.35 MHz); name the unit in the header (e.g. \"Frequency (MHz)\") to be sure"},
        // 14000.001 times 1000 in doubles is 14000000.999999998: the
        // decimal is scaled once, as with a named unit.
        {"kHz decimals scaled once", "frequency,R,X\n14000.001,25,-30\n14350.0001,26,-20\n", 14.2e6,
         {14000001.0, 14350000.1},
         "the frequency column names no unit: taken as kHz, which puts the design frequency 14.2 MHz inside the "
         "sweep (14.000001 to 14.35 MHz); name the unit in the header (e.g. \"Frequency (MHz)\") to be sure"},
        {"none holds F", "frequency,R,X\n14,25,-30\n14.35,26,-20\n", 20e6, {},
         lead + "read as Hz, kHz or MHz the sweep does not hold the design frequency 20 MHz" + name_it},
        {"two hold F", "frequency,R,X\n0.014,25,-30\n14200,26,-20\n", 14.2e6, {},
         lead + "read as kHz or as MHz the sweep holds the design frequency 14.2 MHz" + name_it},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        std::istringstream in(row.text);
        SweepReadOptions options;
        options.design_hz = row.design_hz;
        const SweepReadResult result = read_sweep(in, options);
        // Refused rows must fail on the header's line with the exact message.
        if (row.frequencies.empty()) {
            ASSERT_FALSE(result.has_value());
            EXPECT_EQ(result.error().line, 1u);
            EXPECT_EQ(result.error().message, row.message);
            continue;
        }
        ASSERT_TRUE(result.has_value()) << result.error().message;
        ASSERT_EQ(result->points.size(), row.frequencies.size());
        for (std::size_t i = 0; i < row.frequencies.size(); ++i) {
            // Exact equality: each scaled decimal must land on the very double the row lists.
            EXPECT_EQ(result->points[i].frequency_hz, row.frequencies[i]) << i;
        }
        // R is read as written, untouched by the frequency unit.
        EXPECT_EQ(result->points[0].r_ohm, 25.0);
        // The warning must be the only one, and it names the unit taken.
        EXPECT_EQ(result->warnings, std::vector<std::string>{row.message});
    }
}

// The unitless fixtures of make_fixtures.py, in MHz and in Hz, read with F
// give the model as the fixtures with a unit do; a header with a unit gives
// no warning with F told.
TEST(CsvUnitlessColumn, FixturesGiveTheModel) {
    // Two unitless fixtures and one with MHz in its header, each read with F = 14.2 MHz and each
    // expected to span 13.8 to 14.6 MHz in even steps.
    for (const char* name : {"bad_csv_no_unit.csv", "csv_comma_unitless_hz.csv", "csv_comma_mhz.csv"}) {
        SCOPED_TRACE(name);
        // Binary mode hands the file's bytes to the reader without newline translation.
        std::ifstream file(std::string(SWEEP_FIXTURES_DIR) + "/" + name, std::ios::binary);
        SweepReadOptions options;
        options.design_hz = 14.2e6;
        const SweepReadResult result = read_sweep(file, options);
        ASSERT_TRUE(result.has_value()) << result.error().message;
        ASSERT_EQ(result->points.size(), name == std::string("csv_comma_mhz.csv") ? 101u : 41u);
        // 0.8 MHz over the spacings is 8 kHz for 101 points and 20 kHz for 41; each frequency must
        // equal the rounded Hz value exactly.
        const double step = 0.8e6 / static_cast<double>(result->points.size() - 1);
        for (std::size_t i = 0; i < result->points.size(); ++i) {
            const SweepPoint& p = result->points[i];
            ASSERT_EQ(p.frequency_hz, std::round(13.8e6 + step * static_cast<double>(i))) << i;
            const Complex expected = model(p.frequency_hz);
            EXPECT_LE(std::abs(Complex(p.r_ohm, p.x_ohm) - expected), 1e-9 * std::abs(expected)) << i;
        }
        // Only the unitless files warn; a named unit gives no warning even with F told.
        EXPECT_EQ(result->warnings.size(), name == std::string("csv_comma_mhz.csv") ? 0u : 1u);
    }
}

}  // namespace
}  // namespace hairpin::sweep::testing
