// The Touchstone 2.0 reader (touchstone_2.cpp): the variants it reads, the
// impedance computed here independently; every keyword's error with its
// line and message; the 2.0 fixtures of make_fixtures.py against their model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sweep_reader_testing.h"

namespace hairpin::sweep::testing {
namespace {

const std::string v2_head = "[Version] 2.0\n# MHz S RI R 50\n[Number of Ports] 1\n[Number of Frequencies] 2\n";

// Each row gives a label, the file text, the format expected, the reference resistance the read
// settles on, and the points expected. Only S data goes through from_s against that reference; Z
// stays in ohms and Y goes through from_y. In the fourth row, keywords match whatever their case
// and inner spacing, 14000 kHz reads as 14e6 Hz, a data line carries on to the next, and text
// after [End] is ignored. In the fifth row, the second option line (GHz, Z, R 75) changes nothing:
// 14 still reads as MHz and the reference stays 50.
const std::vector<ValidCase> valid_cases = {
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
    {"v2 the keywords of other port counts ignored, a second option line too",
     "[Version] 2.0\n# MHz S RI R 50\n[Number of Ports] 1\n[Two-Port Data Order] 12_21\n"
     "[Number of Noise Frequencies] 3\n[Mixed-Mode Order] D2,1\n# GHz Z MA R 75\n[Number of Frequencies] 1\n"
     "[Network Data]\n14 0.2 -0.1\n[End]\n",
     SweepFormat::touchstone_2, 50, {{14e6, from_s(ri(0.2, -0.1), 50)}}},
};

class Touchstone2Reads : public ::testing::TestWithParam<ValidCase> {};
// One test per row of valid_cases, each checked through expect_read.
TEST_P(Touchstone2Reads, EveryVariant) { expect_read(GetParam()); }
// ByLabel is the name generator, so a failing instance is named by its row.
INSTANTIATE_TEST_SUITE_P(Variants, Touchstone2Reads, ::testing::ValuesIn(valid_cases), ByLabel());

const std::vector<ErrorCase> error_cases = {
    {"v2 missing [End]", v2_head + "[Network Data]\n14 0.1 0\n14.1 0.1 0\n", 7, "missing [End] after the network data"},
    {"v2 fewer frequencies than declared", v2_head + "[Network Data]\n14 0.1 0\n[End]\n", 7,
     "[Number of Frequencies] is 2 but 1 were read"},
    {"v2 2 ports", "[Version] 2.0\n# MHz S RI R 50\n[Number of Ports] 2\n", 3, "2-port data: only 1-port sweeps are read"},
    {"v2 no ports", "[Version] 2.0\n[Number of Ports] 0\n", 2, "[Number of Ports] needs a positive whole number"},
    {"v2 ports not a whole number", "[Version] 2.0\n[Number of Ports] 1.0\n", 2,
     "[Number of Ports] needs a positive whole number"},
    {"v2 more frequencies declared than a 32-bit long holds",
     "[Version] 2.0\n# MHz S RI R 50\n[Number of Ports] 1\n[Number of Frequencies] 3000000000\n[Network Data]\n"
     "14 0.1 0\n[End]\n", 7, "[Number of Frequencies] is 3000000000 but 1 were read"},
    {"v2 frequencies not a whole number", "[Version] 2.0\n[Number of Frequencies] many\n", 2,
     "[Number of Frequencies] needs a positive whole number"},
    {"v2 no [Number of Ports]", "[Version] 2.0\n# MHz S RI R 50\n[Number of Frequencies] 1\n[Network Data]\n", 4,
     "no [Number of Ports] before [Network Data]"},
    {"v2 no [Number of Frequencies]", "[Version] 2.0\n# MHz S RI R 50\n[Number of Ports] 1\n[Network Data]\n", 4,
     "no [Number of Frequencies] before [Network Data]"},
    {"v2 no option line", "[Version] 2.0\n[Number of Ports] 1\n[Number of Frequencies] 1\n[Network Data]\n", 4,
     "no option line (# ...) before [Network Data]"},
    {"v2 no [Network Data]", v2_head, 4, "no [Network Data] in the file"},
    {"v2 no [Network Data] after information", v2_head + "[Begin Information]\n[Network Data]\n", 6,
     "no [Network Data] in the file"},
    {"v2 noise data", v2_head + "[Network Data]\n14 0.1 0\n[Noise Data]\n", 7,
     "noise data belongs to 2-port files: only 1-port sweeps are read"},
    {"v2 unknown keyword", v2_head + "[Frobnicate] 3\n", 5, "unknown keyword [frobnicate]"},
    {"v2 unknown keyword inside the data", v2_head + "[Network Data]\n[Frobnicate] 3\n", 6,
     "keyword [frobnicate] inside the network data"},
    {"v2 data before [Network Data]", v2_head + "14 0.1 0\n", 5, "data before [Network Data]"},
    {"v2 keyword inside the data", v2_head + "[Network Data]\n14 0.1 0\n[Reference] 50\n", 7,
     "keyword [reference] inside the network data"},
    {"v2 option line inside the data", v2_head + "[Network Data]\n# MHz S RI R 50\n", 6,
     "option line inside the network data"},
    {"v2 [End] before [Network Data]", v2_head + "[End]\n", 5, "[End] before [Network Data]"},
    {"v2 version 3", "[Version] 3.0\n", 1, "unsupported [Version] '3.0': 2.0 and 2.1 are read"},
    {"v2 a second [Version]", "[Version] 2.0\n[Version] 2.0\n", 2, "a second [Version]"},
    {"v2 two references", "[Version] 2.0\n[Reference] 50 75\n", 2, "[Reference] of a 1-port file holds one resistance"},
    {"v2 two references on the next line", "[Version] 2.0\n[Reference]\n50 75\n", 3,
     "[Reference] of a 1-port file holds one resistance"},
    {"v2 [Reference] of zero", "[Version] 2.0\n[Reference] 0\n", 2, "the reference resistance must be positive, not '0'"},
    {"v2 [Reference] of zero on the next line", "[Version] 2.0\n[Reference]\n-0\n", 3,
     "the reference resistance must be positive, not '-0'"},
    {"v2 [Reference] malformed on the next line", "[Version] 2.0\n[Reference]\n5O\n", 3, "malformed number '5O'"},
    {"v2 [Reference] without its resistance", "[Version] 2.0\n[Reference]\n[Number of Ports] 1\n", 3,
     "[Reference] without its resistance"},
    {"v2 H parameters", "[Version] 2.0\n# MHz H RI R 50\n", 2,
     "H parameters are 2-port data: only 1-port S, Z or Y sweeps are read"},
    {"v2 not first", "[Number of Ports] 1\n", 1, "a Touchstone 2.0 file begins with [Version]"},
    {"v2 line over 1 MiB", v2_head + "! " + std::string(1u << 20, 'x') + "\n", 5, "line longer than 1048576 characters"},
};

class Touchstone2Refuses : public ::testing::TestWithParam<ErrorCase> {};
// Each error case goes through expect_refused with its expected line and message.
TEST_P(Touchstone2Refuses, EachErrorWithItsLine) { expect_refused(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Errors, Touchstone2Refuses, ::testing::ValuesIn(error_cases), ByLabel());

// Fixture files, each with the format and the reference resistance it must read as; the r50 or r75
// in a name agrees with that resistance.
const std::vector<FixtureCase> fixtures = {
    {"ts2_s_ri_mhz_r50.ts", SweepFormat::touchstone_2, 50, 101},
    {"ts2_s_ma_khz_r75.ts", SweepFormat::touchstone_2, 75, 81},
    {"ts2_z_ri_mhz_r50.ts", SweepFormat::touchstone_2, 50, 101},
    {"ts2_y_ri_mhz_r50.ts", SweepFormat::touchstone_2, 50, 101},
};

class Touchstone2Fixture : public ::testing::TestWithParam<FixtureCase> {};
TEST_P(Touchstone2Fixture, GivesTheModel) { expect_model(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Fixtures, Touchstone2Fixture, ::testing::ValuesIn(fixtures), ByLabel());

const std::vector<ErrorCase> malformed_fixtures = {
    {"bad_ts2_no_end.ts", "", 109, "missing [End] after the network data"},
    {"bad_ts2_count.ts", "", 110, "[Number of Frequencies] is 100 but 101 were read"},
    {"bad_ts2_ports.ts", "", 4, "2-port data: only 1-port sweeps are read"},
};

class Touchstone2MalformedFixture : public ::testing::TestWithParam<ErrorCase> {};
// Each malformed fixture goes through expect_fixture_refused and is checked for its line and
// message.
TEST_P(Touchstone2MalformedFixture, FailsAtItsLine) { expect_fixture_refused(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Fixtures, Touchstone2MalformedFixture, ::testing::ValuesIn(malformed_fixtures), ByLabel());

}  // namespace
}  // namespace hairpin::sweep::testing
