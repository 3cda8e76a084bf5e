// A data pair as the impedance (data_pair.cpp): every parameter and format,
// normalised or not, against std::complex from the pair's own numbers; the
// open circuits and the overflows that fail.
#include "sweep/input/data_pair.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sweep_reader_testing.h"

namespace hairpin::sweep::testing {
namespace {

// A parameter, format, reference impedance and normalised flag, with a pair of numbers and the
// impedance computed with std::complex from them.
struct PairCase {
    std::string label;
    PairMeaning meaning;
    double a, b;
    Complex z;  // the impedance expected
};
// googletest prints a parameter through PrintTo, so a failing case shows its label.
void PrintTo(const PairCase& c, std::ostream* out) { *out << c.label; }

// The reference scales normalised values: a normalised Z is multiplied by it, and a normalised Y
// is divided by it before from_y. In ohms or siemens the pair is used as is. S is converted
// against the reference whatever the flag, as the S DB row shows.
const std::vector<PairCase> pair_cases = {
    {"S RI", {Parameter::s, PairFormat::ri, 50, true}, 0.2, -0.1, from_s(ri(0.2, -0.1), 50)},
    {"S MA", {Parameter::s, PairFormat::ma, 75, true}, 0.5, 30, from_s(ma(0.5, 30), 75)},
    {"S DB", {Parameter::s, PairFormat::db, 50, false}, -6, -45, from_s(db(-6, -45), 50)},
    {"S MA, a negative angle beyond a turn", {Parameter::s, PairFormat::ma, 50, true}, 0.3, -400, from_s(ma(0.3, -400), 50)},
    {"Z RI normalised", {Parameter::z, PairFormat::ri, 50, true}, 0.5, -0.2, 50.0 * ri(0.5, -0.2)},
    {"Z RI in ohms", {Parameter::z, PairFormat::ri, 50, false}, 25, -10, ri(25, -10)},
    {"Z MA normalised", {Parameter::z, PairFormat::ma, 75, true}, 0.4, -20, 75.0 * ma(0.4, -20)},
    {"Z DB in ohms", {Parameter::z, PairFormat::db, 50, false}, 30, 60, db(30, 60)},
    {"Y RI normalised", {Parameter::y, PairFormat::ri, 50, true}, 0.8, 0.4, from_y(ri(0.8, 0.4) / 50.0)},
    {"Y MA in siemens", {Parameter::y, PairFormat::ma, 50, false}, 0.04, 15, from_y(ma(0.04, 15))},
    {"Y DB normalised", {Parameter::y, PairFormat::db, 75, true}, 3, 10, from_y(db(3, 10) / 75.0)},
};

class DataPairImpedance : public ::testing::TestWithParam<PairCase> {};
TEST_P(DataPairImpedance, AsStdComplex) {
    const PairCase& c = GetParam();
    SweepPoint point{};
    std::string message;
    // The message is printed only if the conversion fails.
    ASSERT_TRUE(pair_to_impedance(c.meaning, c.a, c.b, point, message)) << message;
    expect_close({point.r_ohm, point.x_ohm}, c.z, c.label);
}
INSTANTIATE_TEST_SUITE_P(Pairs, DataPairImpedance, ::testing::ValuesIn(pair_cases), ByLabel());

// On the axes the complex value is exact: the angle's multiples of 90
// degrees give 0, 1 and -1, and a whole number of 20 dB a power of ten.
struct AxisCase {
    std::string label;
    PairFormat format;
    double a, b;
    double re, im;
};
void PrintTo(const AxisCase& c, std::ostream* out) { *out << c.label; }

// 20 dB is a magnitude of 10, so at 180 degrees it lands at -10, and 40 dB is 100. -270 degrees
// and 90 degrees both point along +j.
const std::vector<AxisCase> axis_cases = {
    {"MA at 90 degrees", PairFormat::ma, 0.5, 90, 0.0, 0.5},
    {"MA at 180 degrees", PairFormat::ma, 0.5, 180, -0.5, 0.0},
    {"MA at minus 270 degrees", PairFormat::ma, 2, -270, 0.0, 2.0},
    {"MA at 10 turns", PairFormat::ma, 0.25, 3600, 0.25, 0.0},
    {"DB of 20 at 180 degrees", PairFormat::db, 20, 180, -10.0, 0.0},
    {"DB of 0 at 270 degrees", PairFormat::db, 0, 270, 0.0, -1.0},
    {"DB of 40 at 0", PairFormat::db, 40, 0, 100.0, 0.0},
};

class DataPairOnTheAxes : public ::testing::TestWithParam<AxisCase> {};
TEST_P(DataPairOnTheAxes, Exact) {
    const AxisCase& c = GetParam();
    // Seeded with 1, so a call that wrote nothing fails every row, none of which expects 1 + 1j.
    double re = 1.0, im = 1.0;
    pair_to_complex(c.format, c.a, c.b, re, im);
    // Exact comparison: sin and cos at multiples of 90 degrees must give exactly 0, not the small
    // remainder that std::sin of a double near pi leaves. 0.0 and -0.0 compare equal here.
    EXPECT_EQ(re, c.re);
    EXPECT_EQ(im, c.im);
}
INSTANTIATE_TEST_SUITE_P(Pairs, DataPairOnTheAxes, ::testing::ValuesIn(axis_cases), ByLabel());

struct FailureCase {
    std::string label;
    PairMeaning meaning;
    double a, b;
    std::string message;
};
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.label; }

// An exact S = 1 or Y = 0 gets the open-circuit message in any format: 0 dB at 0 degrees and
// magnitude 1 at 360 degrees are both S = 1. Values whose impedance overflows the doubles get the
// other message: 1e307 times 50, or 7000 dB, a magnitude of 10 to the 350th.
const std::vector<FailureCase> failure_cases = {
    {"S = 1 in RI", {Parameter::s, PairFormat::ri, 50, true}, 1, 0, "S = 1: an open circuit, whose impedance is infinite"},
    {"S = 1 in MA, a whole turn", {Parameter::s, PairFormat::ma, 50, true}, 1, 360,
     "S = 1: an open circuit, whose impedance is infinite"},
    {"S = 1 in DB", {Parameter::s, PairFormat::db, 50, true}, 0, 0, "S = 1: an open circuit, whose impedance is infinite"},
    {"Y = 0 in RI", {Parameter::y, PairFormat::ri, 50, false}, 0, 0, "Y = 0: an open circuit, whose impedance is infinite"},
    {"Y = 0 in MA", {Parameter::y, PairFormat::ma, 50, true}, 0, 37, "Y = 0: an open circuit, whose impedance is infinite"},
    {"Z beyond the doubles once normalised", {Parameter::z, PairFormat::ri, 50, true}, 1e307, 0,
     "the impedance is not finite (out of range near an open circuit)"},
    {"a magnitude of 7000 dB", {Parameter::z, PairFormat::db, 50, false}, 7000, 90,
     "the impedance is not finite (out of range near an open circuit)"},
    {"S next to 1", {Parameter::s, PairFormat::ri, 50, true}, 1, 1e-300,
     "the impedance is not finite (out of range near an open circuit)"},
};

class DataPairFails : public ::testing::TestWithParam<FailureCase> {};
TEST_P(DataPairFails, WithItsMessage) {
    const FailureCase& c = GetParam();
    SweepPoint point{};
    std::string message;
    // Both the false return and the exact message are required.
    EXPECT_FALSE(pair_to_impedance(c.meaning, c.a, c.b, point, message));
    EXPECT_EQ(message, c.message);
}
INSTANTIATE_TEST_SUITE_P(Pairs, DataPairFails, ::testing::ValuesIn(failure_cases), ByLabel());

}  // namespace
}  // namespace hairpin::sweep::testing
