// The CSV reader (csv_sweep.cpp): the headers and delimiters it takes, every
// error with its line and message, and the CSV fixtures of make_fixtures.py
// against their model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sweep_reader_testing.h"

namespace hairpin::sweep::testing {
namespace {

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

const std::vector<FixtureCase> fixtures = {
    {"csv_comma_mhz.csv", SweepFormat::csv, 50, 101},
    {"csv_semicolon_hz.csv", SweepFormat::csv, 50, 51},
    {"csv_tab_khz.csv", SweepFormat::csv, 50, 81},
};

class CsvFixture : public ::testing::TestWithParam<FixtureCase> {};
TEST_P(CsvFixture, GivesTheModel) { expect_model(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Fixtures, CsvFixture, ::testing::ValuesIn(fixtures), ByLabel());

const std::vector<ErrorCase> malformed_fixtures = {
    {"bad_csv_no_x.csv", "", 1, "no reactance column (e.g. \"X\") in the header"},
    {"bad_csv_no_unit.csv", "", 1, "the frequency column names no unit (Hz, kHz, MHz or GHz)"},
};

class CsvMalformedFixture : public ::testing::TestWithParam<ErrorCase> {};
TEST_P(CsvMalformedFixture, FailsAtItsLine) { expect_fixture_refused(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Fixtures, CsvMalformedFixture, ::testing::ValuesIn(malformed_fixtures), ByLabel());

}  // namespace
}  // namespace hairpin::sweep::testing
