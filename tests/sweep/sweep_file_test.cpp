// The sweep reader against tables: every format and variant it reads (the
// impedance computed here independently with std::complex from the file's
// own numbers), every error with its line and message, and the fixtures of
// make_fixtures.py against the model they were made from.
#include "sweep/input/sweep_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using hairpin::sweep::read_sweep;
using hairpin::sweep::SweepFormat;
using hairpin::sweep::SweepReadResult;
using Complex = std::complex<double>;

constexpr double pi = 3.14159265358979323846;

SweepReadResult read_text(const std::string& text) {
    std::istringstream input(text);
    return read_sweep(input);
}

// Independent conversions of one data pair to the impedance, ohms.
Complex ri(double a, double b) { return {a, b}; }
Complex ma(double m, double degrees) { return std::polar(m, degrees * pi / 180.0); }
Complex db(double d, double degrees) { return std::polar(std::pow(10.0, d / 20.0), degrees * pi / 180.0); }
Complex from_s(Complex s, double r0) { return r0 * (1.0 + s) / (1.0 - s); }
Complex from_y(Complex y) { return 1.0 / y; }

struct Expected {
    double frequency_hz;
    Complex z;
};

struct ValidCase {
    const char* label;
    std::string text;
    SweepFormat format;
    double reference;
    std::vector<Expected> points;
};

void expect_close(Complex actual, Complex expected, const std::string& where) {
    const double scale = std::max(1.0, std::abs(expected));
    EXPECT_LE(std::abs(actual - expected), 1e-12 * scale)
        << where << ": read " << actual << ", expected " << expected;
}

const std::vector<ValidCase>& valid_cases() {
    static const std::vector<ValidCase> cases = {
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
        {"v1 lone CR line ends, no final end", "# MHz S RI R 50\r14 0.2 -0.1\r14.1 0.3 0.1",
         SweepFormat::touchstone_1, 50, {{14e6, from_s(ri(0.2, -0.1), 50)}, {14.1e6, from_s(ri(0.3, 0.1), 50)}}},
        {"v1 signs, exponents, tabs", "#\tMHz\tS RI R 5E1\n+1.4E+01\t+2.0e-01   -1E-1\n.1415e2 -.25 +0.\n",
         SweepFormat::touchstone_1, 50, {{14e6, from_s(ri(0.2, -0.1), 50)}, {14.15e6, from_s(ri(-0.25, 0), 50)}}},
        {"v1 second option line ignored", "# MHz S RI R 50\n# Hz Z MA R 75\n14 0.2 -0.1\n", SweepFormat::touchstone_1,
         50, {{14e6, from_s(ri(0.2, -0.1), 50)}}},
        {"v1 S of magnitude 1 off the real axis", "# MHz S RI R 50\n14 0 1\n", SweepFormat::touchstone_1, 50,
         {{14e6, from_s(ri(0, 1), 50)}}},
        {"v2 S RI: [Reference] overrides the option line",
         "[Version] 2.0\n# MHz S RI R 50\n[Number of Ports] 1\n[Number of Frequencies] 1\n[Reference] 75\n"
         "[Network Data]\n14 0.2 -0.1\n[End]\n",
         SweepFormat::touchstone_2, 75, {{14e6, from_s(ri(0.2, -0.1), 75)}}},
        {"v2 Z RI in ohms, not normalised",
         "[Version] 2.0\n# MHz Z RI R 50\n[Number of Ports] 1\n[Number of Frequencies] 1\n[Network Data]\n"
         "14 25 -10\n[End]\n",
         SweepFormat::touchstone_2, 50, {{14e6, ri(25, -10)}}},
        {"v2 Y MA in siemens, not normalised",
         "[Version] 2.0\n# MHz Y MA R 50\n[Number of Ports] 1\n[Number of Frequencies] 1\n[Network Data]\n"
         "14 0.04 15\n[End]\n",
         SweepFormat::touchstone_2, 50, {{14e6, from_y(ma(0.04, 15))}}},
        {"v2 [Reference] on its own line, information, split data, text after [End]",
         "! head\n[version] 2.1\n# khz s db r 50\n[number  of ports] 1\n[Number of Frequencies] 2\n[Reference]\n"
         "75\n[Begin Information]\n[Anything] here 1 2 3\n[End Information]\n[Matrix Format] Full\n[Network Data]\n"
         "14000\n -3 20\n14100 -4 25 ! c\n[End]\nanything at all\n",
         SweepFormat::touchstone_2, 75, {{14e6, from_s(db(-3, 20), 75)}, {14.1e6, from_s(db(-4, 25), 75)}}},
        {"CSV comma, MHz", "Frequency (MHz),R,X\n14,25,-30\n14.1,26,-20\n", SweepFormat::csv, 50,
         {{14e6, ri(25, -30)}, {14.1e6, ri(26, -20)}}},
        {"CSV semicolon, Hz in brackets, extra columns", "Freq [Hz];|Z|;Rs;Xs;SWR\n14000000;39;25;-30;2.5\n",
         SweepFormat::csv, 50, {{14e6, ri(25, -30)}}},
        {"CSV tab, kHz, units on R, jX", "freq_khz\tR (ohm)\tjX\n14000\t25\t-30\n", SweepFormat::csv, 50,
         {{14e6, ri(25, -30)}}},
        {"CSV quoted header, X before R, GHz, CRLF, blank lines",
         "\"Frequency in GHz\",\"X\",\"R\"\r\n\r\n0.014,-30,25\r\n\r\n", SweepFormat::csv, 50, {{14e6, ri(25, -30)}}},
        {"CSV Z real and Z imag in ohms", "Frequency [kHz];Z real (ohm);Z imag (ohm)\n14000;25;-30\n", SweepFormat::csv,
         50, {{14e6, ri(25, -30)}}},
        {"CSV Re(Z) and Im(Z), spaces around fields", "F (MHz), Re(Z) , Im(Z)\n 14 , 25 , -30 \n", SweepFormat::csv,
         50, {{14e6, ri(25, -30)}}},
        {"CSV header and rows after a byte-order mark", "\xEF\xBB\xBF" "Frequency(Hz),Resistance,Reactance\n14e6,25,-30\n",
         SweepFormat::csv, 50, {{14e6, ri(25, -30)}}},
    };
    return cases;
}

TEST(SweepFile, ReadsEveryVariant) {
    for (const ValidCase& c : valid_cases()) {
        SCOPED_TRACE(c.label);
        const SweepReadResult result = read_text(c.text);
        ASSERT_TRUE(result.ok) << "line " << result.line << ": " << result.message;
        EXPECT_EQ(result.sweep.format, c.format);
        EXPECT_EQ(result.sweep.reference_ohm, c.reference);
        ASSERT_EQ(result.sweep.points.size(), c.points.size());
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            const auto& point = result.sweep.points[i];
            EXPECT_EQ(point.frequency_hz, c.points[i].frequency_hz) << "point " << i;
            expect_close({point.r_ohm, point.x_ohm}, c.points[i].z, "point " + std::to_string(i));
        }
    }
}

// A frequency in its unit is the double nearest the value in hertz, where
// multiplying by the unit's power of ten would be a rounding off.
TEST(SweepFile, FrequencyInItsUnitRoundedOnce) {
    struct Case {
        const char* label;
        const char* unit;
        const char* text;
        double hertz;
    };
    const Case cases[] = {
        {"MHz, 0.3 * 1e6 is not 300000 exactly in doubles", "MHz", "0.3", 300000.0},
        {"kHz with an exponent", "kHz", "1.4213e4", 14213000.0},
        {"GHz, many digits", "GHz", "0.014213450001", 14213450.001},
        {"Hz as written", "Hz", "14213450.25", 14213450.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto result = read_text(std::string("# ") + c.unit + " S RI R 50\n" + c.text + " 0.1 0.1\n");
        ASSERT_TRUE(result.ok) << result.message;
        EXPECT_EQ(result.sweep.points[0].frequency_hz, c.hertz);
    }
}

struct ErrorCase {
    const char* label;
    std::string text;
    std::size_t line;
    std::string message;
};

TEST(SweepFile, RejectsEachErrorWithItsLine) {
    const std::string v2_head = "[Version] 2.0\n# MHz S RI R 50\n[Number of Ports] 1\n[Number of Frequencies] 2\n";
    const ErrorCase cases[] = {
        {"v1 two numbers", "# MHz S RI R 50\n14.0 0.2\n", 2, "expected 3 numbers, found 2"},
        {"v1 four numbers", "# MHz S RI R 50\n14 0.2 0.1\n14.1 0.2 0.1 0.3\n", 3, "expected 3 numbers, found 4"},
        {"v1 a frequency alone at the end", "# MHz S RI R 50\n14 0.2 0.1\n14.1\n", 3, "expected 3 numbers, found 1"},
        {"v1 a frequency alone, then three numbers", "# MHz S RI R 50\n14\n0.2 0.1 0.3\n", 2,
         "expected 3 numbers, found 1 (and 3 on line 3)"},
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
        {"v1 S = 1: open circuit", "# MHz S RI R 50\n14 0.1 0\n14.1 1 0\n", 3,
         "S = 1: an open circuit, whose impedance is infinite"},
        {"v1 S = 1 in MA", "# MHz S MA R 50\n14 1 0\n", 2, "S = 1: an open circuit, whose impedance is infinite"},
        {"v1 Y = 0: open circuit", "# MHz Y RI R 50\n14 0 0\n", 2, "Y = 0: an open circuit, whose impedance is infinite"},
        {"v1 impedance overflows", "# MHz Z RI R 50\n14 1e307 0\n", 2,
         "the impedance is not finite (out of range near an open circuit)"},
        {"v1 unknown option", "# MHz S RI Q 50\n", 1, "unknown field 'Q' in the option line"},
        {"v1 R without value", "# MHz S RI R\n", 1, "R without its resistance in the option line"},
        {"v1 R of zero", "# MHz S RI R 0\n", 1, "the reference resistance must be positive, not '0'"},
        {"v1 two units", "# MHz GHz S RI R 50\n", 1, "two frequency units in the option line"},
        {"v1 option line after data", "14 0.1 0\n# MHz S RI R 50\n", 2, "option line after the data"},
        {"v1 keyword", "# MHz S RI R 50\n[Network Data]\n", 2,
         "keyword '[Network Data]' in a version 1 file (2.0 begins with [Version] 2.0)"},
        {"empty input", "", 0, "no data: the sweep is empty"},
        {"comments only", "! nothing\n\n!\n", 0, "no data: the sweep is empty"},
        {"v1 option line only", "# MHz S RI R 50\n", 0, "no data: the sweep is empty"},
        {"v2 missing [End]", v2_head + "[Network Data]\n14 0.1 0\n14.1 0.1 0\n", 7, "missing [End] after the network data"},
        {"v2 fewer frequencies than declared", v2_head + "[Network Data]\n14 0.1 0\n[End]\n", 7,
         "[Number of Frequencies] is 2 but 1 were read"},
        {"v2 2 ports", "[Version] 2.0\n# MHz S RI R 50\n[Number of Ports] 2\n", 3, "2-port data: only 1-port sweeps are read"},
        {"v2 no [Number of Ports]", "[Version] 2.0\n# MHz S RI R 50\n[Number of Frequencies] 1\n[Network Data]\n", 4,
         "no [Number of Ports] before [Network Data]"},
        {"v2 no [Number of Frequencies]", "[Version] 2.0\n# MHz S RI R 50\n[Number of Ports] 1\n[Network Data]\n", 4,
         "no [Number of Frequencies] before [Network Data]"},
        {"v2 no option line", "[Version] 2.0\n[Number of Ports] 1\n[Number of Frequencies] 1\n[Network Data]\n", 4,
         "no option line (# ...) before [Network Data]"},
        {"v2 no [Network Data]", v2_head, 4, "no [Network Data] in the file"},
        {"v2 noise data", v2_head + "[Network Data]\n14 0.1 0\n[Noise Data]\n", 7,
         "noise data belongs to 2-port files: only 1-port sweeps are read"},
        {"v2 unknown keyword", v2_head + "[Frobnicate] 3\n", 5, "unknown keyword [frobnicate]"},
        {"v2 data before [Network Data]", v2_head + "14 0.1 0\n", 5, "data before [Network Data]"},
        {"v2 keyword inside the data", v2_head + "[Network Data]\n14 0.1 0\n[Reference] 50\n", 7,
         "keyword [reference] inside the network data"},
        {"v2 version 3", "[Version] 3.0\n", 1, "unsupported [Version] '3.0': 2.0 and 2.1 are read"},
        {"v2 two references", "[Version] 2.0\n[Reference] 50 75\n", 2, "[Reference] of a 1-port file holds one resistance"},
        {"v2 H parameters", "[Version] 2.0\n# MHz H RI R 50\n", 2,
         "H parameters are 2-port data: only 1-port S, Z or Y sweeps are read"},
        {"v2 not first", "[Number of Ports] 1\n", 1, "a Touchstone 2.0 file begins with [Version]"},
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
        {"line over 1 MiB", "# MHz S RI R 50\n! " + std::string(1u << 20, 'x') + "\n14 0.1 0\n", 2,
         "line longer than 1048576 characters"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.label);
        const SweepReadResult result = read_text(c.text);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.line, c.line);
        EXPECT_EQ(result.message, c.message);
        EXPECT_TRUE(result.sweep.points.empty());
    }
}

// Lines that cross the reader's 64 KiB chunks, with CRLF ends whose CR and
// LF fall on either side of a chunk boundary.
TEST(SweepFile, LinesAcrossChunkBoundaries) {
    for (std::size_t pad = 65500; pad < 65540; pad += 3) {
        SCOPED_TRACE("comment of " + std::to_string(pad) + " characters");
        std::string text = "!";
        text.append(pad, 'c');
        text.append("\r\n# Hz S RI R 50\r\n");
        const std::size_t points = 3000;
        for (std::size_t i = 0; i < points; ++i) text += std::to_string(1000 + i) + " 0.25 -0.125\r\n";
        const auto result = read_text(text);
        ASSERT_TRUE(result.ok) << "line " << result.line << ": " << result.message;
        ASSERT_EQ(result.sweep.points.size(), points);
        EXPECT_EQ(result.sweep.points.back().frequency_hz, 1000.0 + points - 1);
        expect_close({result.sweep.points.back().r_ohm, result.sweep.points.back().x_ohm}, from_s(ri(0.25, -0.125), 50),
                     "last point");
    }
}

// ---------------------------------------------------------------- fixtures

// The model of make_fixtures.py, written again: a series RLC whose
// resistance rises 5 ohms a megahertz through 22 ohms at 14.2 MHz.
Complex model(double f_hz) {
    const double w = 2.0 * pi * f_hz;
    return {22.0 + 5.0 * (f_hz - 14.2e6) / 1e6, w * 9.9e-6 - 1.0 / (w * 12.57e-12)};
}

SweepReadResult read_fixture(const std::string& name) {
    std::ifstream file(std::string(SWEEP_FIXTURES_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(file) << name;
    return read_sweep(file);
}

TEST(SweepFile, FixturesGiveTheModel) {
    struct Case {
        const char* file;
        SweepFormat format;
        double reference;
        std::size_t points;
    };
    const Case cases[] = {
        {"s_ri_mhz_r50.s1p", SweepFormat::touchstone_1, 50, 101},
        {"s_ma_khz_r50.s1p", SweepFormat::touchstone_1, 50, 81},
        {"s_db_hz_r75.s1p", SweepFormat::touchstone_1, 75, 51},
        {"s_ri_ghz_r75.s1p", SweepFormat::touchstone_1, 75, 41},
        {"s_ma_defaults.s1p", SweepFormat::touchstone_1, 50, 41},
        {"s_ri_mhz_r50_mixed.s1p", SweepFormat::touchstone_1, 50, 101},
        {"z_ri_mhz_r50.s1p", SweepFormat::touchstone_1, 50, 101},
        {"z_ri_hz_r75.s1p", SweepFormat::touchstone_1, 75, 51},
        {"y_ri_mhz_r50.s1p", SweepFormat::touchstone_1, 50, 101},
        {"ts2_s_ri_mhz_r50.ts", SweepFormat::touchstone_2, 50, 101},
        {"ts2_s_ma_khz_r75.ts", SweepFormat::touchstone_2, 75, 81},
        {"ts2_z_ri_mhz_r50.ts", SweepFormat::touchstone_2, 50, 101},
        {"ts2_y_ri_mhz_r50.ts", SweepFormat::touchstone_2, 50, 101},
        {"csv_comma_mhz.csv", SweepFormat::csv, 50, 101},
        {"csv_semicolon_hz.csv", SweepFormat::csv, 50, 51},
        {"csv_tab_khz.csv", SweepFormat::csv, 50, 81},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const SweepReadResult result = read_fixture(c.file);
        ASSERT_TRUE(result.ok) << "line " << result.line << ": " << result.message;
        EXPECT_EQ(result.sweep.format, c.format);
        EXPECT_EQ(result.sweep.reference_ohm, c.reference);
        ASSERT_EQ(result.sweep.points.size(), c.points);
        const double step = 0.8e6 / static_cast<double>(c.points - 1);
        for (std::size_t i = 0; i < c.points; ++i) {
            const auto& point = result.sweep.points[i];
            // The grid is whole hertz: exact in every unit.
            ASSERT_EQ(point.frequency_hz, std::round(13.8e6 + step * static_cast<double>(i))) << "point " << i;
            // Twelve significant digits in the file, a conversion after.
            const Complex expected = model(point.frequency_hz);
            EXPECT_LE(std::abs(Complex(point.r_ohm, point.x_ohm) - expected), 1e-9 * std::abs(expected))
                << "point " << i << " at " << point.frequency_hz << " Hz";
        }
    }
}

TEST(SweepFile, MalformedFixturesFailAtTheirLine) {
    const ErrorCase cases[] = {
        {"bad_count.s1p", "", 8, "expected 3 numbers, found 2"},
        {"bad_number.s1p", "", 9, "malformed number '-0.2x5'"},
        {"bad_order.s1p", "", 10, "frequencies must increase: 13800000 Hz follows 13840000 Hz"},
        {"bad_nan.s1p", "", 11, "not a finite number 'nan'"},
        {"bad_open.s1p", "", 12, "S = 1: an open circuit, whose impedance is infinite"},
        {"bad_2port.s2p", "", 2, "expected 3 numbers, found 9, as in 2-port data: only 1-port sweeps are read"},
        {"bad_h.s2p", "", 1, "H parameters are 2-port data: only 1-port S, Z or Y sweeps are read"},
        {"bad_empty.s1p", "", 0, "no data: the sweep is empty"},
        {"bad_csv_no_x.csv", "", 1, "no reactance column (e.g. \"X\") in the header"},
        {"bad_csv_no_unit.csv", "", 1, "the frequency column names no unit (Hz, kHz, MHz or GHz)"},
        {"bad_ts2_no_end.ts", "", 109, "missing [End] after the network data"},
        {"bad_ts2_count.ts", "", 110, "[Number of Frequencies] is 100 but 101 were read"},
        {"bad_ts2_ports.ts", "", 4, "2-port data: only 1-port sweeps are read"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.label);
        const SweepReadResult result = read_fixture(c.label);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.line, c.line);
        EXPECT_EQ(result.message, c.message);
    }
}

}  // namespace
