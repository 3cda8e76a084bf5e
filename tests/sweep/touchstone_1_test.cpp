// The Touchstone 1.x reader (touchstone_1.cpp, with the option line and the
// data sets of touchstone_data.cpp): every variant it reads, the impedance
// computed here independently with std::complex from the file's own numbers;
// every error with its line and message; the version 1 fixtures of
// make_fixtures.py against the model they were made from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sweep_reader_testing.h"

namespace hairpin::sweep::testing {
namespace {

const std::vector<ValidCase> valid_cases = {
    {"v1 S RI in MHz, R 50", "# MHz S RI R 50\n14.0 0.2 -0.1\n14.2 0.1 0.05\n", SweepFormat::touchstone_1, 50,
     {{14.0e6, from_s(ri(0.2, -0.1), 50)}, {14.2e6, from_s(ri(0.1, 0.05), 50)}}},
    {"v1 S MA in kHz", "# kHz S MA R 50\n14000 0.5 30\n", SweepFormat::touchstone_1, 50,
     {{14.0e6, from_s(ma(0.5, 30), 50)}}},
    {"v1 S DB in Hz, R 75", "# Hz S DB R 75\n14000000 -6 -45\n", SweepFormat::touchstone_1, 75,
     {{14.0e6, from_s(db(-6, -45), 75)}}},
    {"v1 S RI in GHz", "# GHz S RI R 50\n0.0142 -0.3 0.4\n", SweepFormat::touchstone_1, 50,
     {{14.2e6, from_s(ri(-0.3, 0.4), 50)}}},
    {"v1 no option line: GHz S MA R 50", "0.0142 0.3 60\n", SweepFormat::touchstone_1, 50,
     {{14.2e6, from_s(ma(0.3, 60), 50)}}},
    {"v1 empty option line: the defaults", "#\n0.0142 0.3 60\n", SweepFormat::touchstone_1, 50,
     {{14.2e6, from_s(ma(0.3, 60), 50)}}},
    {"v1 Z RI normalised to R 50", "# Hz Z RI R 50\n1e6 0.5 -0.2\n", SweepFormat::touchstone_1, 50,
     {{1e6, 50.0 * ri(0.5, -0.2)}}},
    {"v1 Z MA normalised to R 75", "# MHz Z MA R 75\n14 0.4 -20\n", SweepFormat::touchstone_1, 75,
     {{14e6, 75.0 * ma(0.4, -20)}}},
    {"v1 Y RI normalised to R 50", "# MHz Y RI R 50\n14 0.8 0.4\n", SweepFormat::touchstone_1, 50,
     {{14e6, from_y(ri(0.8, 0.4) / 50.0)}}},
    {"v1 Y DB, option line in any order and case", "# r 75 db Y mhz\n14 3 10\n", SweepFormat::touchstone_1, 75,
     {{14e6, from_y(db(3, 10) / 75.0)}}},
    {"v1 comments everywhere", "! made by hand\n# MHz S RI R 50 ! options\n! data\n14 0.2 -0.1 ! one\n! end\n",
     SweepFormat::touchstone_1, 50, {{14e6, from_s(ri(0.2, -0.1), 50)}}},
    {"v1 pair on the line after its frequency", "# MHz S RI R 50\n14\n  0.2 -0.1\n14.1 0.3 0.1\n",
     SweepFormat::touchstone_1, 50, {{14e6, from_s(ri(0.2, -0.1), 50)}, {14.1e6, from_s(ri(0.3, 0.1), 50)}}},
    {"v1 CRLF and a byte-order mark", "\xEF\xBB\xBF# MHz S RI R 50\r\n14 0.2 -0.1\r\n14.1 0.3 0.1\r\n",
     SweepFormat::touchstone_1, 50, {{14e6, from_s(ri(0.2, -0.1), 50)}, {14.1e6, from_s(ri(0.3, 0.1), 50)}}},
    {"v1 lone CR line ends, no final end", "# MHz S RI R 50\r14 0.2 -0.1\r14.1 0.3 0.1", SweepFormat::touchstone_1,
     50, {{14e6, from_s(ri(0.2, -0.1), 50)}, {14.1e6, from_s(ri(0.3, 0.1), 50)}}},
    {"v1 signs, exponents, tabs", "#\tMHz\tS RI R 5E1\n+1.4E+01\t+2.0e-01   -1E-1\n.1415e2 -.25 +0.\n",
     SweepFormat::touchstone_1, 50, {{14e6, from_s(ri(0.2, -0.1), 50)}, {14.15e6, from_s(ri(-0.25, 0), 50)}}},
    {"v1 second option line ignored", "# MHz S RI R 50\n# Hz Z MA R 75\n14 0.2 -0.1\n", SweepFormat::touchstone_1, 50,
     {{14e6, from_s(ri(0.2, -0.1), 50)}}},
    {"v1 S of magnitude 1 off the real axis", "# MHz S RI R 50\n14 0 1\n", SweepFormat::touchstone_1, 50,
     {{14e6, from_s(ri(0, 1), 50)}}},
};

// Runs expect_read once for each row of valid_cases.
class Touchstone1Reads : public ::testing::TestWithParam<ValidCase> {};
TEST_P(Touchstone1Reads, EveryVariant) { expect_read(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Variants, Touchstone1Reads, ::testing::ValuesIn(valid_cases), ByLabel());

// A frequency in its unit is the double nearest the value in hertz, where
// multiplying by the unit's power of ten would be a rounding off.
struct UnitCase {
    // Printed by PrintTo to name a failing case.
    std::string label;
    // The unit as written in the option line.
    std::string unit;
    // The frequency as written in the data line.
    std::string text;
    // Compared with ==, so the result must be this exact double, not merely close to it.
    double hertz;
};
// Prints the label, so gtest names a failing parameter by it rather than by the struct's bytes.
void PrintTo(const UnitCase& c, std::ostream* out) { *out << c.label; }

// For example, 1.4213e4 kHz must come out as 14213000 Hz, and a value already in Hz must come out
// unchanged.
const std::vector<UnitCase> unit_cases = {
    {"MHz, 0.3 * 1e6 is not 300000 exactly in doubles", "MHz", "0.3", 300000.0},
    {"kHz with an exponent", "kHz", "1.4213e4", 14213000.0},
    {"GHz, many digits", "GHz", "0.014213450001", 14213450.001},
    {"Hz as written", "Hz", "14213450.25", 14213450.25},
};

class Touchstone1Frequency : public ::testing::TestWithParam<UnitCase> {};
// Only the unit and the frequency change between cases; the pair 0.1 0.1 at R 50 stays fixed.
TEST_P(Touchstone1Frequency, InItsUnitRoundedOnce) {
    const UnitCase& c = GetParam();
    const auto result = read_text("# " + c.unit + " S RI R 50\n" + c.text + " 0.1 0.1\n");
    // Asserted, so points[0] is read only after a successful read; the reader's message is shown
    // on failure.
    ASSERT_TRUE(result.has_value()) << result.error().message;
    EXPECT_EQ(result->points[0].frequency_hz, c.hertz);
}
INSTANTIATE_TEST_SUITE_P(Units, Touchstone1Frequency, ::testing::ValuesIn(unit_cases), ByLabel());

const std::vector<ErrorCase> error_cases = {
    {"v1 two numbers", "# MHz S RI R 50\n14.0 0.2\n", 2, "expected 3 numbers, found 2"},
    {"v1 four numbers", "# MHz S RI R 50\n14 0.2 0.1\n14.1 0.2 0.1 0.3\n", 3, "expected 3 numbers, found 4"},
    {"v1 a frequency alone at the end", "# MHz S RI R 50\n14 0.2 0.1\n14.1\n", 3, "expected 3 numbers, found 1"},
    {"v1 a frequency alone, then three numbers", "# MHz S RI R 50\n14\n0.2 0.1 0.3\n", 2,
     "expected 3 numbers, found 1 (and 3 on line 3)"},
    {"v1 a malformed frequency alone", "# MHz S RI R 50\n14x\n0.2 0.1\n", 2, "malformed number '14x'"},
    {"v1 2-port data", "# MHz S RI R 50\n14 0.1 0.2 0.9 0 0.9 0 0.1 0.2\n", 2,
     "expected 3 numbers, found 9, as in 2-port data: only 1-port sweeps are read"},
    {"v1 H parameters", "! x\n# MHz H RI R 50\n", 2, "H parameters are 2-port data: only 1-port S, Z or Y sweeps are read"},
    {"v1 G parameters", "# g MHz\n", 1, "G parameters are 2-port data: only 1-port S, Z or Y sweeps are read"},
    {"v1 malformed number", "# MHz S RI R 50\n14 0.2x 0.1\n", 2, "malformed number '0.2x'"},
    {"v1 decimal comma", "# MHz S RI R 50\n14 0,2 0.1\n", 2, "malformed number '0,2'"},
    {"v1 sign alone", "# MHz S RI R 50\n14 - 0.1\n", 2, "malformed number '-'"},
    {"v1 two signs", "# MHz S RI R 50\n14 +-1 0.1\n", 2, "malformed number '+-1'"},
    {"v1 NaN", "# MHz S RI R 50\n14 nan 0.1\n", 2, "not a finite number 'nan'"},
    {"v1 infinity", "# MHz S RI R 50\n14 0.1 -inf\n", 2, "not a finite number '-inf'"},
    {"v1 overflow", "# MHz S RI R 50\n14 1e400 0.1\n", 2, "number out of range '1e400'"},
    {"v1 frequency overflows in its unit", "# GHz S RI R 50\n1e300 0.1 0.1\n", 2, "frequency out of range '1e300'"},
    {"v1 negative frequency", "# MHz S RI R 50\n-14 0.1 0.1\n", 2, "negative frequency '-14'"},
    {"v1 frequencies decrease", "# MHz S RI R 50\n14.1 0.1 0\n14 0.1 0\n", 3,
     "frequencies must increase: 14000000 Hz follows 14100000 Hz"},
    {"v1 frequency repeated", "# MHz S RI R 50\n14 0.1 0\n14 0.1 0\n", 3,
     "frequencies must increase: 14000000 Hz follows 14000000 Hz"},
    {"v1 frequencies of a fraction of a hertz decrease", "# Hz S RI R 50\n2.5e-7 0.1 0\n1e-7 0.1 0\n", 3,
     "frequencies must increase: 0.0000001 Hz follows 0.00000025 Hz"},
    {"v1 frequencies beyond 1e15 Hz decrease", "# GHz S RI R 50\n1e11 0.1 0\n1e10 0.1 0\n", 3,
     "frequencies must increase: 1e+19 Hz follows 1e+20 Hz"},
    {"v1 S = 1: open circuit", "# MHz S RI R 50\n14 0.1 0\n14.1 1 0\n", 3,
     "S = 1: an open circuit, whose impedance is infinite"},
    {"v1 S = 1 in MA", "# MHz S MA R 50\n14 1 0\n", 2, "S = 1: an open circuit, whose impedance is infinite"},
    {"v1 Y = 0: open circuit", "# MHz Y RI R 50\n14 0 0\n", 2, "Y = 0: an open circuit, whose impedance is infinite"},
    {"v1 impedance overflows", "# MHz Z RI R 50\n14 1e307 0\n", 2,
     "the impedance is not finite (out of range near an open circuit)"},
    {"v1 unknown option", "# MHz S RI Q 50\n", 1, "unknown field 'Q' in the option line"},
    {"v1 R without value", "# MHz S RI R\n", 1, "R without its resistance in the option line"},
    {"v1 R of zero", "# MHz S RI R 0\n", 1, "the reference resistance must be positive, not '0'"},
    {"v1 R malformed", "# MHz S RI R 5O\n", 1, "malformed number '5O' after R in the option line"},
    {"v1 two units", "# MHz GHz S RI R 50\n", 1, "two frequency units in the option line"},
    {"v1 two parameters", "# MHz S Z\n", 1, "two parameter types in the option line"},
    {"v1 two data formats", "# MHz RI MA\n", 1, "two data formats in the option line"},
    {"v1 two references", "# MHz R 50 R 75\n", 1, "two reference resistances in the option line"},
    {"v1 seventeen fields in the option line", "# a b c d e f g h i j k l m n o p q\n", 1,
     "too many fields in the option line"},
    {"v1 option line after data", "14 0.1 0\n# MHz S RI R 50\n", 2, "option line after the data"},
    {"v1 keyword", "# MHz S RI R 50\n[Network Data]\n", 2,
     "keyword '[Network Data]' in a version 1 file (2.0 begins with [Version] 2.0)"},
    {"v1 option line only", "# MHz S RI R 50\n", 0, "no data: the sweep is empty"},
    {"v1 line over 1 MiB inside the data", "# MHz S RI R 50\n14 0.1 0\n" + std::string((1u << 20) + 1, '1') + "\n", 3,
     "line longer than 1048576 characters"},
};

// Runs expect_refused once for each row of error_cases.
class Touchstone1Refuses : public ::testing::TestWithParam<ErrorCase> {};
TEST_P(Touchstone1Refuses, EachErrorWithItsLine) { expect_refused(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Errors, Touchstone1Refuses, ::testing::ValuesIn(error_cases), ByLabel());

// Each row gives a fixture file, its format, its reference resistance and its number of points;
// expect_model checks the file against the model it was made from.
const std::vector<FixtureCase> fixtures = {
    {"s_ri_mhz_r50.s1p", SweepFormat::touchstone_1, 50, 101},
    {"s_ma_khz_r50.s1p", SweepFormat::touchstone_1, 50, 81},
    {"s_db_hz_r75.s1p", SweepFormat::touchstone_1, 75, 51},
    {"s_ri_ghz_r75.s1p", SweepFormat::touchstone_1, 75, 41},
    {"s_ma_defaults.s1p", SweepFormat::touchstone_1, 50, 41},
    {"s_ri_mhz_r50_mixed.s1p", SweepFormat::touchstone_1, 50, 101},
    {"z_ri_mhz_r50.s1p", SweepFormat::touchstone_1, 50, 101},
    {"z_ri_hz_r75.s1p", SweepFormat::touchstone_1, 75, 51},
    {"y_ri_mhz_r50.s1p", SweepFormat::touchstone_1, 50, 101},
};

// Runs expect_model once for each fixture.
class Touchstone1Fixture : public ::testing::TestWithParam<FixtureCase> {};
TEST_P(Touchstone1Fixture, GivesTheModel) { expect_model(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Fixtures, Touchstone1Fixture, ::testing::ValuesIn(fixtures), ByLabel());

// These rows reuse ErrorCase: the label is the fixture's file name and the text is empty, because
// the file is read from disk. The line numbers are those of the fixture files, 0 again for the
// empty sweep.
const std::vector<ErrorCase> malformed_fixtures = {
    {"bad_count.s1p", "", 8, "expected 3 numbers, found 2"},
    {"bad_number.s1p", "", 9, "malformed number '-0.2x5'"},
    {"bad_order.s1p", "", 10, "frequencies must increase: 13800000 Hz follows 13840000 Hz"},
    {"bad_nan.s1p", "", 11, "not a finite number 'nan'"},
    {"bad_open.s1p", "", 12, "S = 1: an open circuit, whose impedance is infinite"},
    {"bad_2port.s2p", "", 2, "expected 3 numbers, found 9, as in 2-port data: only 1-port sweeps are read"},
    {"bad_h.s2p", "", 1, "H parameters are 2-port data: only 1-port S, Z or Y sweeps are read"},
    {"bad_empty.s1p", "", 0, "no data: the sweep is empty"},
};

// Runs expect_fixture_refused once for each malformed fixture.
class Touchstone1MalformedFixture : public ::testing::TestWithParam<ErrorCase> {};
TEST_P(Touchstone1MalformedFixture, FailsAtItsLine) { expect_fixture_refused(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Fixtures, Touchstone1MalformedFixture, ::testing::ValuesIn(malformed_fixtures), ByLabel());

}  // namespace
}  // namespace hairpin::sweep::testing
