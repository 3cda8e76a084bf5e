// hairpin-sweep as a user runs it: usage and data errors with their exact
// line and status, outputs that appear whole or not at all, the JSON read
// back, the S1P read back by the sweep reader, the design lines against
// the dialogue program's own report for the same answers, and a sweep
// measured through a feed line moved to the feed point before anything else
// sees it (the moved values themselves are checked against scikit-rf by
// reference_check.py and against mpmath by feed_line_test.cpp).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "formulas/loop_design.h"
#include "formulas/match.h"
#include "sweep/input/sweep_file.h"
#include "program_runner.h"
#include "sweep/model/feed_line.h"
#include "sweep/model/physical_loop.h"
#include "sweep/numbers/number_text.h"
#include "sweep/numbers/portable_math.h"

namespace {

using namespace sweep_test;

// Every row is a command line that must be refused as a usage error. Each row expects status 2,
// the whole of standard error byte for byte, and an empty standard output. Changing the wording of
// any message means changing its row here.
TEST(SweepProgram, UsageErrors) {
    // FILE for most rows, and also the --after sweep where a row needs a second one. Only the
    // standard-input row swaps it for '-' in both places.
    const std::string f = "s_ri_mhz_r50.s1p";
    // label tags failures through SCOPED_TRACE. arguments follow the program's own name. error is
    // all of standard error, with its closing newline.
    struct Row {
        const char* label;
        std::vector<std::string> arguments;
        std::string error;
    } rows[] = {
        {"no --frequency", {f}, "hairpin-sweep: --frequency (MHz) is required\n"},
        {"no file", {"--frequency", "14.2"}, "hairpin-sweep: FILE is required\n"},
        {"unknown option", {f, "--frequency", "14.2", "--colour"},
         "hairpin-sweep: The following argument was not expected: --colour\n"},
        {"frequency not a number", {f, "--frequency", "14,2"}, "hairpin-sweep: --frequency: '14,2' is not a number\n"},
        {"frequency zero", {f, "--frequency", "0"}, "hairpin-sweep: --frequency must be above 0 MHz\n"},
        {"a length without a unit", {f, "--frequency", "14.2", "--wire", "2", "--spacing", "25mm"},
         "hairpin-sweep: --wire: '2' is not a positive length with its unit (mm, cm, m or in, e.g. 2mm)\n"},
        {"only --wire", {f, "--frequency", "14.2", "--wire", "2mm"},
         "hairpin-sweep: --wire and --spacing go together: give both or neither\n"},
        {"only --spacing", {f, "--frequency", "14.2", "--spacing", "2cm"},
         "hairpin-sweep: --wire and --spacing go together: give both or neither\n"},
        {"spacing not above the wire", {f, "--frequency", "14.2", "--wire", "1cm", "--spacing", "10mm"},
         "hairpin-sweep: --spacing must be larger than --wire (centre to centre)\n"},
        {"velocity factor above 1", {f, "--frequency", "14.2", "--wire", "2mm", "--spacing", "2cm",
                                     "--velocity-factor", "1.1"},
         "hairpin-sweep: --velocity-factor must be above 0 and at most 1\n"},
        {"velocity factor without the loop", {f, "--frequency", "14.2", "--velocity-factor", "0.9"},
         "hairpin-sweep: --velocity-factor needs --wire and --spacing\n"},
        {"stub without its line", {f, "--frequency", "14.2", "--model", "stub"},
         "hairpin-sweep: --model stub needs --wire and --spacing\n"},
        {"loop without its wire", {f, "--frequency", "14.2", "--model", "loop"},
         "hairpin-sweep: --model loop needs --wire and --spacing\n"},
        {"unknown model", {f, "--frequency", "14.2", "--model", "coil"},
         "hairpin-sweep: --model: 'coil' is none of coupled, loop, stub and inductor\n"},
        {"limit not above 1", {f, "--frequency", "14.2", "--limit", "1"}, "hairpin-sweep: --limit must be above 1\n"},
        // A --band that does not hold F, and what it meant when its bounds
        // read as kHz or Hz hold it.
        {"a band beside F", {f, "--frequency", "14.2", "--band", "14.3-14.5"},
         "hairpin-sweep: --band 14.3-14.5 does not hold the design frequency 14.2 MHz\n"},
        {"a band in kHz", {f, "--frequency", "14.2", "--band", "14000-14350"},
         "hairpin-sweep: --band 14000-14350 does not hold the design frequency 14.2 MHz: did you mean --band "
         "14-14.35?\n"},
        {"a band in Hz", {f, "--frequency", "14.2", "--band", "13900000-14500001"},
         "hairpin-sweep: --band 13900000-14500001 does not hold the design frequency 14.2 MHz: did you mean --band "
         "13.9-14.500001?\n"},
        {"two outputs on standard output", {f, "--frequency", "14.2", "--csv", "-", "--json", "-"},
         "hairpin-sweep: only one of --csv and --json can be - (standard output)\n"},
        {"two outputs to one file", {f, "--frequency", "14.2", "--csv", "out", "--svg", "out"},
         "hairpin-sweep: --csv and --svg name the same file 'out'\n"},
        {"line not above 0", {f, "--frequency", "14.2", "--line", "-50"}, "hairpin-sweep: --line must be above 0 ohms\n"},
        {"a feed line without its unit", {f, "--frequency", "14.2", "--through", "1.66"},
         "hairpin-sweep: --through: '1.66' is not a positive length with its unit (mm, cm, m or in, e.g. 2mm)\n"},
        {"a feed line of no length", {f, "--frequency", "14.2", "--through", "0m"},
         "hairpin-sweep: --through: '0m' is not a positive length with its unit (mm, cm, m or in, e.g. 2mm)\n"},
        {"feed line VF 0", {f, "--frequency", "14.2", "--through", "2m", "--through-vf", "0"},
         "hairpin-sweep: --through-vf must be above 0 and at most 1\n"},
        {"feed line VF above 1", {f, "--frequency", "14.2", "--through", "2m", "--through-vf", "1.01"},
         "hairpin-sweep: --through-vf must be above 0 and at most 1\n"},
        {"feed line VF not a number", {f, "--frequency", "14.2", "--through", "2m", "--through-vf", "2/3"},
         "hairpin-sweep: --through-vf: '2/3' is not a number\n"},
        {"feed line impedance 0", {f, "--frequency", "14.2", "--through", "2m", "--through-z0", "0"},
         "hairpin-sweep: --through-z0 must be above 0 ohms\n"},
        {"feed line loss below 0", {f, "--frequency", "14.2", "--through", "2m", "--through-loss", "-0.1"},
         "hairpin-sweep: --through-loss must be 0 dB or more\n"},
        {"feed line VF without the line", {f, "--frequency", "14.2", "--through-vf", "0.66"},
         "hairpin-sweep: --through-vf needs --through\n"},
        {"feed line impedance without the line", {f, "--frequency", "14.2", "--through-z0", "75"},
         "hairpin-sweep: --through-z0 needs --through\n"},
        {"feed line loss without the line", {f, "--frequency", "14.2", "--through-loss", "0.4"},
         "hairpin-sweep: --through-loss needs --through\n"},
        {"an element length without its unit", {f, "--frequency", "14.2", "--element-length", "10"},
         "hairpin-sweep: --element-length: '10' is not a positive length with its unit (mm, cm, m or in, e.g. 2mm)\n"},
        {"an element of no length", {f, "--frequency", "14.2", "--element-length", "-10m"},
         "hairpin-sweep: --element-length: '-10m' is not a positive length with its unit (mm, cm, m or in, e.g. "
         "2mm)\n"},
        {"a second sweep without its change", {f, "--frequency", "14.2", "--element-length", "10m", "--after", f},
         "hairpin-sweep: --after needs --changed-by\n"},
        {"a change without its second sweep", {f, "--frequency", "14.2", "--element-length", "10m", "--changed-by",
                                              "-50mm"},
         "hairpin-sweep: --changed-by needs --after\n"},
        {"two sweeps without the element's length", {f, "--frequency", "14.2", "--after", f, "--changed-by", "-50mm"},
         "hairpin-sweep: --after needs --element-length\n"},
        {"a change without its unit", {f, "--frequency", "14.2", "--element-length", "10m", "--after", f,
                                       "--changed-by", "-50"},
         "hairpin-sweep: --changed-by: '-50' is not a length with its sign and unit (e.g. -50mm: 50 mm shorter)\n"},
        {"no change", {f, "--frequency", "14.2", "--element-length", "10m", "--after", f, "--changed-by", "0mm"},
         "hairpin-sweep: --changed-by: '0mm' is not a length with its sign and unit (e.g. -50mm: 50 mm shorter)\n"},
        {"a change with two signs", {f, "--frequency", "14.2", "--element-length", "10m", "--after", f,
                                     "--changed-by", "+-5mm"},
         "hairpin-sweep: --changed-by: '+-5mm' is not a length with its sign and unit (e.g. -50mm: 50 mm shorter)\n"},
        {"a change as long as the element", {f, "--frequency", "14.2", "--element-length", "10m", "--after", f,
                                             "--changed-by", "-1000cm"},
         "hairpin-sweep: --changed-by -1000cm is not shorter than the element (--element-length 10m)\n"},
        {"both sweeps from standard input", {"-", "--frequency", "14.2", "--element-length", "10m", "--after", "-",
                                             "--changed-by", "-5cm"},
         "hairpin-sweep: only one of FILE and --after can be - (standard input)\n"},
        {"NEC cards without the wire", {f, "--frequency", "14.2", "--nec", "-"},
         "hairpin-sweep: --nec needs --wire and --spacing\n"},
        {"NEC cards and JSON both on standard output",
         {f, "--frequency", "14.2", "--wire", "2mm", "--spacing", "25mm", "--json", "-", "--nec", "-"},
         "hairpin-sweep: only one of --json and --nec can be - (standard output)\n"},
        {"a source without its segment", {"nec/two_sources.out", "--frequency", "14.2", "--source", "1"},
         "hairpin-sweep: --source: '1' is not TAG:SEG, a source's tag and segment numbers as NEC-2's ANTENNA INPUT "
         "PARAMETERS table prints them (e.g. 1:11)\n"},
        // Values the design cannot work with, refused rather than taken for
        // 0 (a change of 4.9e-324mm printed "-nan"; a line of 1e300 ohms
        // was "the line's 0 ohms").
        {"a change below a micrometre", {f, "--frequency", "14.2", "--element-length", "10m", "--after", f,
                                         "--changed-by", "4.9e-324mm"},
         "hairpin-sweep: --changed-by: '4.9e-324mm' is shorter than 0.001 mm\n"},
        {"a subnormal change", {f, "--frequency", "14.2", "--element-length", "10m", "--after", f, "--changed-by",
                                "-1e-320mm"},
         "hairpin-sweep: --changed-by: '-1e-320mm' is shorter than 0.001 mm\n"},
        {"a wire below a micrometre", {f, "--frequency", "14.2", "--wire", "0.0001mm", "--spacing", "25mm"},
         "hairpin-sweep: --wire: '0.0001mm' is shorter than 0.001 mm\n"},
        {"a line no single holds", {f, "--frequency", "14.2", "--line", "1e300"},
         "hairpin-sweep: --line: '1e300' is out of the design's range (1.2e-38 to 3.4e+38)\n"},
        {"a line that is 0 as a single", {f, "--frequency", "14.2", "--line", "1e-50"},
         "hairpin-sweep: --line: '1e-50' is out of the design's range (1.2e-38 to 3.4e+38)\n"},
        {"a frequency that is 0 as a single", {f, "--frequency", "1e-320"},
         "hairpin-sweep: --frequency: '1e-320' is out of the design's range (1.2e-38 to 3.4e+38)\n"},
        // An empty value was taken as the option not given.
        {"an empty output path", {f, "--frequency", "14.2", "--csv", ""}, "hairpin-sweep: --csv needs a file name\n"},
        {"an empty --after", {f, "--frequency", "14.2", "--after", "", "--changed-by", "5mm"},
         "hairpin-sweep: --after needs a file name\n"},
        {"an empty value", {f, "--frequency", "14.2", "--wire", "", "--spacing", "25mm"},
         "hairpin-sweep: --wire needs a value\n"},
        // A user's value is shown escaped and cut after 80 characters.
        {"control and binary bytes", {f, "--frequency", "14\x01\x1b[2J\xff"},
         "hairpin-sweep: --frequency: '14\\x01\\x1b[2J\\xff' is not a number\n"},
        {"a 120 KB value", {f, "--frequency", "14.2", "--wire", std::string(120000, 'x'), "--spacing", "25mm"},
         "hairpin-sweep: --wire: '" + std::string(80, 'x') +
             "...' is not a positive length with its unit (mm, cm, m or in, e.g. 2mm)\n"},
        {"the parser's own message", {f, "--frequency", "14.2", "extra\x02"},
         "hairpin-sweep: The following argument was not expected: extra\\x02\n"},
    };
    // Each row is run on its own, and SCOPED_TRACE prefixes any failed expectation with the row's
    // label, so a failure names one row.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const Outcome run = sweep(row.arguments);
        // Status 2 keeps usage errors apart from data, design and read errors, which the later
        // tables expect as 1.
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, row.error);
        // A refused command line starts no report: standard output stays empty even when the
        // refusal comes late in the checks.
        EXPECT_EQ(run.out, "");
    }
}

// Both --version and --help succeed with status 0 and write only to standard output.
TEST(SweepProgram, HelpAndVersion) {
    const Outcome version = sweep({"--version"});
    EXPECT_EQ(version.status, 0);
    // HAIRPIN_PROJECT_VERSION is a string literal joined to the expected text by literal
    // concatenation, so this line follows the build's own version.
    EXPECT_EQ(version.out, "hairpin-sweep " HAIRPIN_PROJECT_VERSION "\n") << "the project's version";
    EXPECT_EQ(version.err, "");
    const Outcome help = sweep({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    // Each entry is looked up as a substring of the help text. An option must appear with its
    // placeholder in exactly this form ('--wire D', '--band' is not listed), so renaming a
    // placeholder means editing this list.
    for (const char* option : {"--frequency MHZ", "--line OHMS", "--wire D", "--spacing S", "--velocity-factor VF",
                               "--model coupled|loop|stub|inductor", "--limit SWR", "--gap LENGTH",
                               "--element-diameter D", "--with-hairpin FILE", "--leg LENGTH", "--csv PATH", "--json PATH", "--svg PATH",
                               "--s1p PATH", "--through LENGTH", "--through-vf VF", "--through-z0 OHMS",
                               "--through-loss DB", "--element-length LENGTH", "--after FILE",
                               "--changed-by LENGTH", "--source TAG:SEG", "--version", "FILE", "NEC-2"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << "--help does not name " << option;
    }
}

// sweep's second argument is the folder to run in and its third a file fed as standard input. With
// FILE given as '-', the error names '(standard input)' where a path would go, and keeps the same
// line number 8 that the bad_count.s1p row gives.
TEST(SweepProgram, StandardInputIsNamedInErrors) {
    const Outcome run = sweep({"-", "--frequency", "14.2"}, fixtures, fixtures + "/bad_count.s1p");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "hairpin-sweep: (standard input):8: expected 3 numbers, found 2\n");
}

// Rows here get past the command line and fail on the data or the design. The relative names
// resolve only because sweep's default folder holds the fixtures, as these rows and
// TrimAsALengthFromOneSweepAndFromTwo assume.
TEST(SweepProgram, DataErrors) {
    // Same shape as the usage table's rows; the status expected of all of them is 1, checked in
    // the loop.
    struct Row {
        const char* label;
        std::vector<std::string> arguments;
        std::string error;
    } rows[] = {
        {"a missing number", {"bad_count.s1p", "--frequency", "14.2"},
         "hairpin-sweep: bad_count.s1p:8: expected 3 numbers, found 2\n"},
        {"a malformed number", {"bad_number.s1p", "--frequency", "14.2"},
         "hairpin-sweep: bad_number.s1p:9: malformed number '-0.2x5'\n"},
        {"frequencies going down", {"bad_order.s1p", "--frequency", "14.2"},
         "hairpin-sweep: bad_order.s1p:10: frequencies must increase: 13800000 Hz follows 13840000 Hz\n"},
        {"not a number", {"bad_nan.s1p", "--frequency", "14.2"},
         "hairpin-sweep: bad_nan.s1p:11: not a finite number 'nan'\n"},
        {"2-port data", {"bad_2port.s2p", "--frequency", "14.2"},
         "hairpin-sweep: bad_2port.s2p:2: expected 3 numbers, found 9, as in 2-port data: only 1-port sweeps are read\n"},
        {"H parameters", {"bad_h.s2p", "--frequency", "14.2"},
         "hairpin-sweep: bad_h.s2p:1: H parameters are 2-port data: only 1-port S, Z or Y sweeps are read\n"},
        {"an empty sweep", {"bad_empty.s1p", "--frequency", "14.2"},
         "hairpin-sweep: bad_empty.s1p: no data: the sweep is empty\n"},
        {"F above the sweep", {"s_ri_mhz_r50.s1p", "--frequency", "14.7"},
         "hairpin-sweep: s_ri_mhz_r50.s1p: the design frequency 14.7 MHz is outside the sweep (13.8 to 14.6 MHz)\n"},
        {"F below the sweep", {"s_ri_mhz_r50.s1p", "--frequency", "7"},
         "hairpin-sweep: s_ri_mhz_r50.s1p: the design frequency 7 MHz is outside the sweep (13.8 to 14.6 MHz)\n"},
        // F (and --band) given in Hz or kHz: what lands in the sweep.
        {"F in Hz", {"s_ri_mhz_r50.s1p", "--frequency", "14200000"},
         "hairpin-sweep: s_ri_mhz_r50.s1p: the design frequency 14200000 MHz is outside the sweep (13.8 to 14.6 "
         "MHz): did you mean 14.2 MHz?\n"},
        {"F in kHz", {"s_ri_mhz_r50.s1p", "--frequency", "14175.5"},
         "hairpin-sweep: s_ri_mhz_r50.s1p: the design frequency 14175.5 MHz is outside the sweep (13.8 to 14.6 "
         "MHz): did you mean 14.1755 MHz?\n"},
        {"F and the band in kHz", {"s_ri_mhz_r50.s1p", "--frequency", "14200", "--band", "14000-14350"},
         "hairpin-sweep: s_ri_mhz_r50.s1p: the design frequency 14200 MHz is outside the sweep (13.8 to 14.6 "
         "MHz): did you mean 14.2 MHz (and --band 14-14.35)?\n"},
        {"F in kHz outside the sweep either way", {"s_ri_mhz_r50.s1p", "--frequency", "7000"},
         "hairpin-sweep: s_ri_mhz_r50.s1p: the design frequency 7000 MHz is outside the sweep (13.8 to 14.6 MHz)\n"},
        // A --band window with fewer than 2 of the sweep's points (every
        // 8 kHz), and the nearest that has them.
        {"a band between two points", {"s_ri_mhz_r50.s1p", "--frequency", "14.2035", "--band", "14.2031-14.2038"},
         "hairpin-sweep: s_ri_mhz_r50.s1p: --band 14.2031-14.2038 MHz holds no point of the sweep, and the curves "
         "need at least 2: --band 14.2-14.208 holds 2\n"},
        {"a band around one point", {"s_ri_mhz_r50.s1p", "--frequency", "14.2", "--band", "14.199-14.201"},
         "hairpin-sweep: s_ri_mhz_r50.s1p: --band 14.199-14.201 MHz holds only 1 point of the sweep (14.2 MHz), and "
         "the curves need at least 2: --band 14.192-14.208 holds 3\n"},
        {"a band at the sweep's top", {"s_ri_mhz_r50.s1p", "--frequency", "14.6", "--band", "14.595-14.6"},
         "hairpin-sweep: s_ri_mhz_r50.s1p: --band 14.595-14.6 MHz holds only 1 point of the sweep (14.6 MHz), and "
         "the curves need at least 2: --band 14.592-14.6 holds 2\n"},
        // A CSV whose frequency column names no unit, when no unit or two
        // put F inside it.
        {"a unitless CSV that no unit fits", {"bad_csv_no_unit.csv", "--frequency", "20"},
         "hairpin-sweep: bad_csv_no_unit.csv:1: the frequency column names no unit, and read as Hz, kHz or MHz the "
         "sweep does not hold the design frequency 20 MHz: name the unit in the header (e.g. \"Frequency (MHz)\")\n"},
        {"Ra not below the line", {"program/high_r.csv", "--frequency", "14.2"},
         "hairpin-sweep: program/high_r.csv: at 14.2 MHz Ra is 70 ohms: a hairpin can only match a resistance "
         "between 0 and the line's 50 ohms, so it cannot match this antenna; it would on a line above that "
         "(--line 90 keeps Ra at 78 % of it), or on this line through a 1:2 impedance transformer at the feed point, "
         "which presents 100 ohms to the hairpin (--line 100 designs it)\n"},
        {"Ra not below a lower line", {"s_ri_mhz_r50.s1p", "--frequency", "14.2", "--line", "20"},
         "hairpin-sweep: s_ri_mhz_r50.s1p: at 14.2 MHz Ra is 22 ohms: a hairpin can only match a resistance "
         "between 0 and the line's 20 ohms, so it cannot match this antenna; it would on a line above that "
         "(--line 30 keeps Ra at 73 % of it), or on this line through a 1:1.5 impedance transformer at the feed "
         "point, which presents 30 ohms to the hairpin (--line 30 designs it)\n"},
        {"Ra zero, after the warning on the point that gives it",
         {"program/short_at_edge.csv", "--frequency", "14"},
         "hairpin-sweep: warning: 1 point at 14 MHz has |S| >= 1 (R <= 0 ohms), which no antenna gives: is the "
         "analyzer calibrated?\n"
         "hairpin-sweep: program/short_at_edge.csv: at 14 MHz Ra is 0 ohms: a hairpin can only match a resistance "
         "between 0 and the line's 50 ohms, so it cannot match this antenna\n"},
        {"no loop short enough for the loop model", {"s_ri_mhz_r50.s1p", "--frequency", "14.2", "--wire", "2mm",
                                                     "--spacing", "2m"},
         "hairpin-sweep: s_ri_mhz_r50.s1p: the hairpin reactance 44.320263 ohms at 14.2 MHz is below that of a loop "
         "of this wire with legs as short as the wire is thick: no loop to build (--model stub or inductor gives the "
         "ideal line's design)\n"},
        {"no such file", {"no_such.s1p", "--frequency", "14.2"},
         "hairpin-sweep: no_such.s1p: cannot be read: No such file or directory\n"},
        {"a directory", {"program", "--frequency", "14.2"},
         "hairpin-sweep: program: cannot be read: Is a directory\n"},
        {"F outside the second sweep", {"s_ri_mhz_r50.s1p", "--frequency", "14.2", "--element-length", "10m",
                                        "--after", "program/narrow_after.csv", "--changed-by", "-50mm"},
         "hairpin-sweep: program/narrow_after.csv: the design frequency 14.2 MHz is outside the sweep (13.9 to 14.1 "
         "MHz)\n"},
        {"a second sweep that cannot be read", {"s_ri_mhz_r50.s1p", "--frequency", "14.2", "--element-length", "10m",
                                                "--after", "bad_count.s1p", "--changed-by", "-50mm"},
         "hairpin-sweep: bad_count.s1p:8: expected 3 numbers, found 2\n"},
        {"NEC-2 output with two sources, no --source", {"nec/two_sources.out", "--frequency", "14.2"},
         "hairpin-sweep: nec/two_sources.out:109: 2 sources in the ANTENNA INPUT PARAMETERS table (TAG:SEG 1:11, "
         "2:32): choose one with --source TAG:SEG\n"},
        {"NEC-2 output that a run left without a block", {"nec/bad_tag.out", "--frequency", "14.2"},
         "hairpin-sweep: nec/bad_tag.out: no FREQUENCY block: the run ended before its first frequency (its last "
         "line: 'NO SEGMENT HAS AN ITAG OF 7')\n"},
        {"--source for a Touchstone file", {"s_ri_mhz_r50.s1p", "--frequency", "14.2", "--source", "1:11"},
         "hairpin-sweep: s_ri_mhz_r50.s1p: --source 1:11 chooses a source of NEC-2 output, and this file is "
         "Touchstone 1.x\n"},
        {"a point that cannot be moved through the feed line", {"program/huge_r.csv", "--frequency", "14.3",
                                                                "--through", "2m"},
         "hairpin-sweep: program/huge_r.csv: at 14.2 MHz the measured 1e+300 + j0 ohms cannot be moved to the feed "
         "point: the result is not a finite number\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const Outcome run = sweep(row.arguments);
        // Status 1 is shared by data, design and read errors; only the command line's refusals use
        // 2.
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, row.error);
        EXPECT_EQ(run.out, "");
    }
}

// One lowest SWR per curve: the report's table, the JSON's curves and the
// tuning line all give the same search's, no higher than any point's, and
// "(at the window's edge)" with lowest_at_window_edge where it is an end of
// the window.
TEST(SweepProgram, OneLowestSWREverywhere) {
    // The example shipped with the sources, reached through HAIRPIN_SOURCE_DIR so the row does not
    // depend on the run's folder. The other rows name the fixtures by full path for the same
    // reason.
    const std::string example = std::string(HAIRPIN_SOURCE_DIR) + "/examples/driven_element_20m.s1p";
    // coupled picks the curve the tuning line must follow: trimmed for the coupled model, the
    // hairpin curve for the others.
    struct Row {
        const char* label;
        std::vector<std::string> arguments;
        bool coupled;
    } rows[] = {
        {"the README's example, coupled", {example, "--frequency", "14.2", "--wire", "2mm", "--spacing", "25mm"}, true},
        {"loop, the whole sweep", {fixtures + "/s_ri_mhz_r50.s1p", "--frequency", "14.123", "--wire", "2mm",
                                   "--spacing", "25mm", "--model", "loop", "--band", "all"}, false},
        {"inductor, a window below the antenna's best", {fixtures + "/s_ri_mhz_r50.s1p", "--frequency", "14.2",
                                                          "--wire", "2mm", "--spacing", "25mm", "--model",
                                                          "inductor", "--band", "14.0-14.25"}, false},
        {"stub, a window above the hairpin's best", {fixtures + "/s_ri_mhz_r50.s1p", "--frequency", "14.2", "--wire",
                                                     "2mm", "--spacing", "25mm", "--model", "stub", "--band",
                                                     "14.15-14.3"}, false},
    };
    // Counts curves, over all rows, whose lowest SWR lies on a window bound. The windows below and
    // above the best are chosen so that at least two do, which the last line requires so the edge
    // wording is really exercised.
    int edges = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // A fresh folder per row, so one row's run.json can never be read by the next.
        TempDir dir;
        std::vector<std::string> arguments = row.arguments;
        arguments.insert(arguments.end(), {"--json", "run.json"});
        const Outcome run = sweep(arguments, dir.path);
        ASSERT_EQ(run.status, 0) << run.err;
        const Json j = Json::parse(read_file(dir.path / "run.json"));
        // The window's bounds in Hz. They are compared with == against lowest_at_hz, so the
        // program must write the very same double for an edge point in both places.
        const double low = j["window"]["low_hz"], high = j["window"]["high_hz"];
        // key is the curve's JSON name and the suffix of its swr_ column. row is the label that
        // starts its line in the report's table.
        const struct {
            const char* key;
            const char* row;
        } curves[] = {{"antenna", "antenna alone"}, {"hairpin", "with hairpin"}, {"trimmed", "trimmed (estimate)"}};
        for (const auto& c : curves) {
            SCOPED_TRACE(c.key);
            const Json& curve = j["curves"][c.key];
            const double lowest = curve["lowest_swr"], at = curve["lowest_at_hz"];
            const bool edge = curve["lowest_at_window_edge"];
            // The flag must be true exactly when the lowest point is either bound, and false for a
            // lowest point inside the window.
            EXPECT_EQ(edge, at == low || at == high);
            // A bool adds 0 or 1, so edges counts the curves flagged.
            edges += edge;
            // No point of the window lies below it.
            for (const Json& p : j["points"]) {
                // A null SWR is a point where that curve's SWR is infinite (see
                // InfiniteSwrIsInfInCsvAndNullInJson). It cannot lie below the minimum, so it is
                // skipped rather than read as a number.
                const Json& swr = p[std::string("swr_") + c.key];
                if (!swr.is_null()) {
                    EXPECT_LE(lowest, swr.get<double>()) << p["frequency_hz"];
                }
            }
            // The report's table gives it, with the edge said.
            const std::string cell = hairpin::sweep::fixed(lowest, 3) + " at " + hairpin::sweep::fixed(at / 1e6, 3) +
                                     " MHz" + (edge ? " (at the window's edge)" : "");
            std::istringstream lines(run.out);
            std::string line;
            bool found = false;
            while (std::getline(lines, line)) {
                // rfind(prefix, 0) is a starts-with test. Only the first line with the row's label
                // is examined, and the loop stops there whether or not it matched.
                if (line.rfind(c.row, 0) != 0) continue;
                std::string rest = line.substr(std::string(c.row).size());
                // Drops the padding that aligns the table's columns before the cell is compared.
                rest.erase(0, rest.find_first_not_of(' '));
                // The cell must be followed by three spaces. A longer number sharing the prefix,
                // or an edge note on a curve not flagged, would otherwise still pass.
                found = rest.rfind(cell + "   ", 0) == 0;
                break;
            }
            EXPECT_TRUE(found) << "no row \"" << c.row << "\" starting with " << cell << " in\n" << run.out;
        }
        // The tuning line's best match is the same search on its curve.
        const Json& tuned = j["curves"][row.coupled ? "trimmed" : "hairpin"];
        ASSERT_TRUE(j.contains("tuning"));
        // == on JSON values: the same number, not merely a close one.
        EXPECT_EQ(j["tuning"]["best_match_swr"], tuned["lowest_swr"]);
        EXPECT_EQ(j["tuning"]["best_match_hz"], tuned["lowest_at_hz"]);
        EXPECT_EQ(j["tuning"]["best_match_at_window_edge"], tuned["lowest_at_window_edge"]);
        // The report's tuning sentence must carry that same lowest SWR, formatted as in the table.
        const std::string its = "(its SWR " + hairpin::sweep::fixed(tuned["lowest_swr"].get<double>(), 3) + " to ";
        EXPECT_NE(run.out.find(its), std::string::npos) << run.out;
        // Only a best match on a bound adds the hint to widen --band.
        if (tuned["lowest_at_window_edge"].get<bool>()) {
            EXPECT_NE(run.out.find("the best match lies at the window's edge (--band to widen it)"), std::string::npos);
        }
    }
    // Fails if the chosen windows stop putting any minimum on an edge, which would leave the edge
    // wording untested.
    EXPECT_GE(edges, 2) << "the rows must show the window's edge";
}

// When no hairpin can match, the outputs asked for are written with the
// antenna alone (not --nec's cards), status 1, no report; the line and the
// transformer suggested do match (Ra at most 80 % of the impedance).
TEST(SweepProgram, NoMatchWritesTheAntennaAlone) {
    // line_ohm and transformer_ratio are the JSON's unmatched suggestions. The third row puts 1 mm
    // of feed line between, whose Z0 defaults to --line's 20 ohms, so the suggestions must survive
    // --through.
    struct Row {
        const char* label;
        std::vector<std::string> arguments;
        double line_ohm;           // the suggested line (0: none)
        double transformer_ratio;  // 0: none
    } rows[] = {
        {"Ra 70 on a 50 ohm line", {"program/high_r.csv", "--frequency", "14.2"}, 90, 2},
        {"Ra 22 on a 20 ohm line, with the wire and --nec", {"s_ri_mhz_r50.s1p", "--frequency", "14.2", "--line", "20",
                                                             "--wire", "2mm", "--spacing", "25mm", "--nec", "out.nec"},
         30, 1.5},
        {"Ra 22 on a 20 ohm line, through a feed line of 20 ohms",
         {"s_ri_mhz_r50.s1p", "--frequency", "14.2", "--line", "20", "--through", "0.001m"}, 30, 1.5},
        {"Ra 0: nothing would match", {"program/short_at_edge.csv", "--frequency", "14"}, 0, 0},
    };
    // Each row asks for all four file outputs and expects status 1 with every one of them written.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        TempDir dir;
        std::vector<std::string> arguments = row.arguments;
        // Rows name fixtures relative to the fixtures folder while the run's folder is the
        // temporary one, so FILE is made absolute. The outputs stay relative and land in dir.path.
        arguments[0] = fixtures + "/" + arguments[0];
        // Adds --csv out.csv, --json out.json, --svg out.svg and --s1p out.s1p, in that order.
        for (const char* output : {"csv", "json", "svg", "s1p"}) {
            arguments.push_back(std::string("--") + output);
            arguments.push_back(std::string("out.") + output);
        }
        const Outcome run = sweep(arguments, dir.path);
        // Status 1 even though files are written: the design failed, and the outputs only show the
        // antenna.
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "") << "no report";
        // One error line, after any warning.
        std::vector<std::string> said;
        // Standard error is split into lines. The last must be the one error and not a warning,
        // and every earlier line must be a warning; short_at_edge's row is the one with a warning
        // first.
        std::istringstream err_lines(run.err);
        for (std::string line; std::getline(err_lines, line);) said.push_back(line);
        ASSERT_FALSE(said.empty());
        const std::string error = said.back();
        said.pop_back();
        for (const std::string& line : said) EXPECT_EQ(line.rfind("hairpin-sweep: warning: ", 0), 0u) << line;
        EXPECT_EQ(error.rfind("hairpin-sweep: ", 0), 0u) << error;
        EXPECT_EQ(error.rfind("hairpin-sweep: warning: ", 0), std::string::npos) << error;
        EXPECT_NE(error.find("so it cannot match this antenna"), std::string::npos) << run.err;
        EXPECT_NE(error.find("; the other outputs asked for show the antenna alone"), std::string::npos) << error;
        // Only the second row asks for --nec.
        const bool nec = std::find(arguments.begin(), arguments.end(), "--nec") != arguments.end();
        // The note about --nec appears if and only if --nec was asked for, so a row without it
        // must not mention the cards.
        EXPECT_EQ(error.find("--nec is not written: there is no hairpin") != std::string::npos, nec) << error;
        // The order dir.names() must give. The missing out.nec shows the cards were refused, and
        // the absence of any other name shows no temporary file was left.
        std::vector<std::string> expected_files{"out.csv", "out.json", "out.s1p", "out.svg"};
        EXPECT_EQ(dir.names(), expected_files) << "every output but the cards, no temporary file";

        // The CSV: Za and the antenna's SWR on the line, the hairpin's empty.
        const double line = [&] {
            const auto at = std::find(arguments.begin(), arguments.end(), "--line");
            return at == arguments.end() ? 50.0 : std::stod(*(at + 1));
        }();
        std::istringstream csv(read_file(dir.path / "out.csv"));
        std::string text;
        std::getline(csv, text);
        // The full header, including the two hairpin columns that stay empty on every row below.
        EXPECT_EQ(text, "frequency_hz,r_ohm,x_ohm,swr_antenna,swr_hairpin,swr_trimmed");
        std::vector<std::complex<double>> za;
        while (std::getline(csv, text)) {
            double f = 0, r = 0, x = 0, s = 0;
            // Exactly four numbers must parse: frequency, R, X and the antenna's SWR.
            ASSERT_EQ(std::sscanf(text.c_str(), "%lf,%lf,%lf,%lf", &f, &r, &x, &s), 4) << text;
            // The last two columns are empty, so each data row ends with ',,'.
            EXPECT_EQ(text.substr(text.size() - 2), ",,") << text;
            // |Γ| of Za on the line, then SWR = (1+|Γ|)/(1−|Γ|). Za 70 on 50 gives |Γ| = 20/120 ≈
            // 0.167 and SWR 1.4.
            const double g = std::abs((std::complex<double>(r, x) - line) / (std::complex<double>(r, x) + line));
            // An infinite SWR is written as 'inf', which %lf reads as infinity, while the formula
            // would divide by 0. Only finite values are compared, to 1e-9 relative.
            if (std::isfinite(s)) {
                EXPECT_NEAR(s, (1 + g) / (1 - g), 1e-9 * s) << text;
            }
            // Za per CSV row, in order, for the Touchstone check that follows.
            za.emplace_back(r, x);
        }
        ASSERT_FALSE(za.empty());
        // The Touchstone file: the antenna alone as the line sees it.
        std::istringstream s1p(read_file(dir.path / "out.s1p"));
        // Counts data lines, which must pair one to one with the CSV's rows.
        std::size_t k = 0;
        while (std::getline(s1p, text)) {
            // Blank lines and '!' comment lines carry no data.
            if (text.empty() || text[0] == '!') continue;
            if (text[0] == '#') {
                // The option line: Hz, S parameters as real and imaginary parts, and the reference
                // written by the program's own shortest(), so 50 reads '50' here as it does there.
                EXPECT_EQ(text, "# Hz S RI R " + hairpin::sweep::shortest(line));
                continue;
            }
            double f = 0, re = 0, im = 0;
            ASSERT_EQ(std::sscanf(text.c_str(), "%lf %lf %lf", &f, &re, &im), 3) << text;
            ASSERT_LT(k, za.size());
            // S11 of the antenna alone against the line, point by point in the CSV's order, so the
            // S1P must hold the same points as the CSV.
            const std::complex<double> s11 = (za[k] - line) / (za[k] + line);
            EXPECT_NEAR(re, s11.real(), 1e-12) << text;
            EXPECT_NEAR(im, s11.imag(), 1e-12) << text;
            ++k;
        }
        // No more and no fewer S1P points than CSV rows.
        EXPECT_EQ(k, za.size());
        // The JSON: why and what would, no design, the antenna's keys alone.
        const Json j = Json::parse(read_file(dir.path / "out.json"));
        // Unmatched JSON: no design or trim, one curve (the antenna's), and four keys per point,
        // as in the CSV without its hairpin columns.
        EXPECT_FALSE(j.contains("design"));
        EXPECT_FALSE(j.contains("trim"));
        EXPECT_EQ(j["curves"].size(), 1u);
        EXPECT_EQ(j["points"][0].size(), 4u);
        // A row with no suggestion expects null, not a missing key or 0.
        EXPECT_EQ(j["unmatched"]["suggested_line_ohm"], row.line_ohm > 0 ? Json(row.line_ohm) : Json(nullptr));
        EXPECT_EQ(j["unmatched"]["transformer_ratio"],
                  row.transformer_ratio > 0 ? Json(row.transformer_ratio) : Json(nullptr));
        // The JSON's reason must be a substring of the error printed, so the two cannot drift
        // apart.
        EXPECT_NE(run.err.find(j["unmatched"]["reason"].get<std::string>()), std::string::npos);
        // The picture: the antenna's curve and trace alone.
        const std::string svg = read_file(dir.path / "out.svg");
        // The SVG keeps the antenna's SWR path and leaves out both hairpin paths and the hairpin's
        // Smith trace.
        EXPECT_NE(svg.find("<path id=\"swr-antenna\""), std::string::npos);
        EXPECT_EQ(svg.find("<path id=\"swr-hairpin\""), std::string::npos);
        EXPECT_EQ(svg.find("<path id=\"swr-trimmed\""), std::string::npos);
        EXPECT_EQ(svg.find("smith-f-hairpin"), std::string::npos);

        // What it suggests matches: a design with Ra at most 80 % of it.
        for (const double suggested : {row.line_ohm, row.transformer_ratio * line}) {
            // 0 stands for no suggestion. The transformer is checked as its ratio times the
            // current line: 2 × 50 = 100 and 1.5 × 20 = 30.
            if (suggested == 0) continue;
            // Keeps FILE, --frequency and its value and drops the rest (--line, --wire, --nec,
            // --through), so the rerun is the plain inductor design on the suggested line.
            std::vector<std::string> again(row.arguments.begin(), row.arguments.begin() + 3);
            again[0] = fixtures + "/" + again[0];
            again.insert(again.end(), {"--line", hairpin::sweep::shortest(suggested), "--quiet"});
            const Outcome matched = sweep(again, dir.path);
            EXPECT_EQ(matched.status, 0) << suggested << " ohms: " << matched.err;
            // A suggestion must match without the warning that Ra is above 90 % of the line.
            EXPECT_EQ(matched.err.find("above 90 %"), std::string::npos) << matched.err;
        }
    }
}

// Runs hairpin-sweep with `input` as its standard input descriptor.
Outcome sweep_reading(const std::vector<std::string>& arguments, int input) {
    // Standard output and standard error are captured in files in this folder and read back once
    // the child has exited.
    TempDir dir;
    const fs::path out = dir.path / "out", err = dir.path / "err";
    // The child keeps the test's working folder, so relative paths in arguments resolve there
    // rather than in a temporary folder.
    const pid_t child = ::fork();
    if (child == 0) {
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Runs in the child only: the capture files are opened, then input, out and err become
        // descriptors 0, 1 and 2. Any failure exits 126 and a failed execv exits 127, so those
        // statuses mean the program never ran.
        if (o < 0 || e < 0 || ::dup2(input, 0) < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0) ::_exit(126);
        // argv[0] is the program's path, followed by the arguments and the null pointer execv
        // needs. The const_cast only suits execv's signature; the strings outlive the call.
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    // The child is reaped before its output is read, so the files are complete. A child ended by a
    // signal is reported as -1.
    int raw = 0;
    ::waitpid(child, &raw, 0);
    // Outcome is built in the order status, standard output, standard error.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_file(out), read_file(err)};
}

// A read that fails is a read error with the system's message, status 1,
// never the end of the sweep: a file that fails (/proc/self/mem, unmapped
// at offset 0: EIO), a directory as FILE or as standard input, a connection
// reset after half the sweep (a socket whose peer closed with data unread,
// which Linux reports as ECONNRESET once the data sent is read).
TEST(SweepProgram, ReadErrorsAreErrors) {
    // An absolute FILE, since sweep_reading runs in the test's own folder.
    const std::string f = fixtures + "/s_ri_mhz_r50.s1p";
    // The peer sends exactly these bytes, about half the fixture, before closing.
    const std::string half = [&] {
        const std::string whole = read_file(f);
        return whole.substr(0, whole.size() / 2 + 5);  // cut inside a line
    }();
    struct Row {
        const char* label;
        std::vector<std::string> arguments;
        // input is either the word "socket", for the reset connection, or a path opened here and
        // given to the child as its standard input.
        std::string input;  // "socket": the reset connection; else a path for standard input
        std::string error;
    } rows[] = {
        {"a file whose read fails", {"/proc/self/mem", "--frequency", "14.2"}, "/dev/null",
         "hairpin-sweep: /proc/self/mem: cannot be read: Input/output error\n"},
        {"the --after file's read fails", {f, "--frequency", "14.2", "--element-length", "10m", "--after",
                                           "/proc/self/mem", "--changed-by", "-50mm"}, "/dev/null",
         "hairpin-sweep: /proc/self/mem: cannot be read: Input/output error\n"},
        {"a directory as standard input", {"-", "--frequency", "14.2"}, fixtures,
         "hairpin-sweep: (standard input): cannot be read: Is a directory\n"},
        {"a directory as FILE", {fixtures, "--frequency", "14.2"}, "/dev/null",
         "hairpin-sweep: " + fixtures + ": cannot be read: Is a directory\n"},
        {"standard input reset after half the sweep", {"-", "--frequency", "14.2"}, "socket",
         "hairpin-sweep: (standard input): cannot be read: Connection reset by peer\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Only rows whose FILE is /proc/self/mem are skipped where that file is missing; the
        // --after row's FILE is the fixture.
        if (row.arguments[0] == "/proc/self/mem" && !fs::exists("/proc/self/mem")) continue;
        int input = -1;
        if (row.input == "socket") {
            int ends[2];
            // ends[0] becomes the child's standard input. The 'x' written on it sits unread in
            // ends[1]'s queue, so closing ends[1] leaves the connection reset. half is written
            // before the child starts, so it must fit in the socket's buffer, or this write would
            // block with no reader.
            ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
            ASSERT_EQ(::write(ends[0], "x", 1), 1);  // left unread at the far end
            ASSERT_EQ(::write(ends[1], half.data(), half.size()), static_cast<ssize_t>(half.size()));
            ::close(ends[1]);
            input = ends[0];
        } else {
            // The directory rows open a folder for reading, which open allows; the failure comes
            // only when the program reads it.
            input = ::open(row.input.c_str(), O_RDONLY);
            ASSERT_GE(input, 0) << row.input;
        }
        // The parent's descriptor is closed only after the child has exited; the child had its own
        // copy through fork.
        const Outcome run = sweep_reading(row.arguments, input);
        ::close(input);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, row.error);
        EXPECT_EQ(run.out, "");
    }
}

// Devices for the outputs written in place. As root a rename could replace
// the system's own /dev/full or /dev/null, so a root run writes to nodes of
// the same device numbers made here instead; elsewhere /dev cannot be
// written and the system's nodes are used.
struct Devices {
    // Empty unless running as root. The destructor removes it only when set, so a non-root run
    // touches nothing.
    fs::path folder;
    // The system's nodes by default. A root run replaces them with nodes in folder, or with ""
    // where one could not be made.
    std::string full = "/dev/full", null = "/dev/null";
    Devices() {
        if (::geteuid() != 0) return;
        // The process id in the name keeps two runs of these tests from sharing a folder.
        folder = fs::temp_directory_path() / ("sweep_devices_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        // copy_of returns "" on failure. NothingWrittenOnError skips a row that holds "", and
        // WrittenByKind skips a kind whose path is "".
        full = copy_of("/dev/full");
        null = copy_of("/dev/null");
    }
    ~Devices() {
        if (!folder.empty()) fs::remove_all(folder);
    }
    // Makes a character node in folder with the device's own st_rdev, named like the original
    // (full or null). Any failure of stat or mknod gives "".
    std::string copy_of(const std::string& device) const {
        struct stat facts {};
        const std::string copy = (folder / fs::path(device).filename()).string();
        if (::stat(device.c_str(), &facts) != 0 || ::mknod(copy.c_str(), S_IFCHR | 0666, facts.st_rdev) != 0) return "";
        return copy;
    }
};

// A function-local static: the nodes are made on first use and removed at exit, and every row and
// kind sees the same ones.
const Devices& devices() {
    static const Devices made;
    return made;
}

TEST(SweepProgram, NothingWrittenOnError) {
    // Every row asks for --csv, --json and --svg as well, and must leave no new file behind.
    const std::string fixture = fixtures + "/s_ri_mhz_r50.s1p";
    struct Row {
        const char* label;
        std::vector<std::string> arguments;
        int status;
    } rows[] = {
        {"a data error", {fixtures + "/bad_count.s1p", "--frequency", "14.2"}, 1},
        {"F outside the sweep", {fixture, "--frequency", "20"}, 1},
        {"a usage error", {fixture, "--frequency", "14.2", "--wire", "2mm"}, 2},
        {"one output cannot be written", {fixture, "--frequency", "14.2", "--s1p", "no/such/dir/x.s1p"}, 1},
        // Written after the files, so that a failure there still leaves them untouched.
        {"a device that cannot be written", {fixture, "--frequency", "14.2", "--s1p", devices().full}, 1},
    };
    // Each row runs in a fresh folder holding only a stale out.csv.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // A root run whose /dev/full copy could not be made gives "", and that row is skipped.
        if (std::find(row.arguments.begin(), row.arguments.end(), "") != row.arguments.end()) continue;  // no device
        // The stale out.csv is what a failed run must leave byte for byte.
        TempDir dir;
        { std::ofstream(dir.path / "out.csv") << "earlier run\n"; }
        std::vector<std::string> arguments = row.arguments;
        for (const char* option : {"--csv", "--json", "--svg"}) {
            arguments.push_back(option);
            // (option + 2) drops the leading '--', giving out.csv, out.json and out.svg.
            arguments.push_back(std::string("out.") + (option + 2));
        }
        const Outcome run = sweep(arguments, dir.path);
        EXPECT_EQ(run.status, row.status);
        // Exactly one newline: one message and no warning before it.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(read_file(dir.path / "out.csv"), "earlier run\n") << "an existing output is untouched";
        EXPECT_EQ(dir.names(), std::vector<std::string>{"out.csv"}) << "no other file, no temporary file";
    }
}

// An output on an input (by its path, another name of it, or through a
// link) is refused before anything is read or written: the input stays.
TEST(SweepProgram, AnInputIsNeverAnOutput) {
    // Each row names an output that is an input under some spelling. error is the whole of
    // standard error, naming the output's option and the input's own.
    struct Row {
        const char* label;
        std::vector<std::string> arguments;
        const char* error;
    } rows[] = {
        {"the sweep as the CSV", {"in.s1p", "--frequency", "14.2", "--csv", "in.s1p"},
         "hairpin-sweep: --csv 'in.s1p' is FILE 'in.s1p': an output cannot replace what is read\n"},
        {"the sweep by another name as the JSON", {"in.s1p", "--frequency", "14.2", "--json", "./in.s1p"},
         "hairpin-sweep: --json './in.s1p' is FILE 'in.s1p': an output cannot replace what is read\n"},
        {"the sweep through a link as the S1P", {"in.s1p", "--frequency", "14.2", "--s1p", "link.s1p"},
         "hairpin-sweep: --s1p 'link.s1p' is FILE 'in.s1p': an output cannot replace what is read\n"},
        {"the finishing sweep as the SVG",
         {"in.s1p", "--frequency", "14.2", "--wire", "2mm", "--spacing", "25mm", "--with-hairpin", "fitted.s1p",
          "--leg", "430mm", "--svg", "fitted.s1p"},
         "hairpin-sweep: --svg 'fitted.s1p' is --with-hairpin 'fitted.s1p': an output cannot replace what is read\n"},
    };
    // The same sweep text is written to in.s1p and fitted.s1p, and both must still hold it after
    // the run.
    const std::string sweep_text = read_file(fixtures + "/s_ri_mhz_r50.s1p");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Both inputs are written fresh in each row's folder.
        TempDir dir;
        { std::ofstream(dir.path / "in.s1p") << sweep_text; }
        { std::ofstream(dir.path / "fitted.s1p") << sweep_text; }
        std::error_code error;
        // The link's text 'in.s1p' resolves inside the folder. Where links cannot be made, only
        // the row that names link.s1p is skipped.
        fs::create_symlink("in.s1p", dir.path / "link.s1p", error);
        if (error && row.arguments.back() == "link.s1p") continue;  // no links here
        // Status 2: refused with the command line, before FILE is read.
        const Outcome run = sweep(row.arguments, dir.path);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, row.error);
        EXPECT_EQ(read_file(dir.path / "in.s1p"), sweep_text);
        EXPECT_EQ(read_file(dir.path / "fitted.s1p"), sweep_text);
    }
}

TEST(SweepProgram, DeviceGetsNothingWhenAFileFails) {
    // The CSV's temporary file cannot grow past two blocks (ulimit -f: its
    // write fails with EFBIG), so the FIFO named before it, already open,
    // must get no byte:
    // what is written in place is written only once the files are whole.
    TempDir dir;
    // A FIFO as the JSON output. The program writes outputs of this kind in place instead of
    // through a temporary file.
    ASSERT_EQ(::mkfifo((dir.path / "pipe.json").c_str(), 0644), 0);
    // The reader opens the FIFO on its own thread, because opening for reading blocks until a
    // writer appears.
    auto reader = std::async(std::launch::async, [fifo = dir.path / "pipe.json"] { return read_file(fifo); });
    // trap '' XFSZ ignores the signal, and that stays ignored across exec, so the oversized write
    // returns EFBIG instead of ending the program. ulimit -f 2 caps a file at two of the shell's
    // blocks. exec lets the program's status be the subshell's.
    std::string command = "trap '' XFSZ; ulimit -f 2; exec " + quote(program);
    for (const std::string& a : {fixtures + "/s_ri_mhz_r50.s1p", std::string("--frequency"), std::string("14.2"),
                                 std::string("--json"), std::string("pipe.json"), std::string("--csv"),
                                 std::string("out.csv")}) {
        // Each argument is quoted for the shell, so paths with spaces or quotes pass unchanged.
        command += ' ' + quote(a);
    }
    // The parentheses give a subshell, so the limit and the trap touch only the program.
    const Outcome run = run_shell("(" + command + ")", dir.path);
    // A reader still waiting (the program never opened the FIFO) sees its end now.
    const int writer = ::open((dir.path / "pipe.json").c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) ::close(writer);
    // Waits for the reader thread, which has either read what the program sent or met the end just
    // made.
    const std::string read = reader.get();
    EXPECT_TRUE(read.empty()) << read.size() << " bytes reached the FIFO before the files were whole";
    EXPECT_EQ(run.status, 1);
    // Uses the system's own text for EFBIG, so the expected line matches on any C library.
    EXPECT_EQ(run.err, "hairpin-sweep: out.csv: cannot be written: " + std::string(std::strerror(EFBIG)) + "\n");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"pipe.json"}) << "no CSV, no temporary file";
}

TEST(SweepProgram, OutputsReplaceEarlierOnesWhole) {
    // A stale out.csv that a successful run must replace whole.
    TempDir dir;
    { std::ofstream(dir.path / "out.csv") << "earlier run\n"; }
    // All four file outputs in one run.
    const Outcome run = sweep({fixtures + "/s_ri_mhz_r50.s1p", "--frequency", "14.2", "--csv", "out.csv", "--json",
                           "out.json", "--svg", "out.svg", "--s1p", "out.s1p"},
                          dir.path);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The four outputs exist and nothing else does: no temporary file is left.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"out.csv", "out.json", "out.s1p", "out.svg"}));
    const std::string csv = read_file(dir.path / "out.csv");
    EXPECT_EQ(csv.substr(0, csv.find('\n')), "frequency_hz,r_ohm,x_ohm,swr_antenna,swr_hairpin,swr_trimmed");
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 102) << "the header and the fixture's 101 points";
    // The same CSV on standard output, and from standard input.
    const Outcome to_stdout = sweep({"-", "--frequency", "14.2", "--csv", "-"}, dir.path, fixtures + "/s_ri_mhz_r50.s1p");
    EXPECT_EQ(to_stdout.status, 0);
    EXPECT_EQ(to_stdout.out, csv);
}

// Permission bits only; 07777 keeps setuid, setgid and sticky as well. A failed stat is recorded
// as a test failure and returns 0 from the zeroed struct.
mode_t mode_of(const fs::path& path) {
    struct stat facts {};
    EXPECT_EQ(::stat(path.c_str(), &facts), 0) << path;
    return facts.st_mode & 07777;
}

// Computed once per process on first call, by a run that writes no file, and shared by every
// OutputKind check.
std::string reference_csv() {
    // The CSV as standard output carries it, which is no output file.
    static const std::string csv =
        sweep({fixtures + "/s_ri_mhz_r50.s1p", "--frequency", "14.2", "--csv", "-"}).out;
    return csv;
}

// Whether `path` holds the reference CSV, said briefly when it does not.
::testing::AssertionResult holds_the_csv(const fs::path& path) {
    // On a mismatch it reports the path, both sizes and the first 40 bytes, not both whole CSVs.
    const std::string text = read_file(path);
    if (text == reference_csv()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << path << " holds " << text.size() << " bytes, not the CSV's "
                                         << reference_csv().size() << ", starting '" << text.substr(0, 40) << "'";
}

// The --csv path given each kind of thing that path can name.
struct OutputKind {
    // Also the parameter's test name, so it may use only letters, digits and underscores.
    const char* label;
    // Makes what the path names in the run's folder; returns the path, or
    // "" when this system cannot make it.
    std::function<std::string(const fs::path& dir)> prepare;
    // The exit status the run must give.
    int status;
    std::string error;             // a part of standard error; "" for none at all
    // Names a FIFO in the run's folder that is read on its own thread while the program writes;
    // nullptr for none.
    const char* reader = nullptr;  // a FIFO read while the program runs
    // Appended to the command line for the shell to apply to the program, as in " 3>captured.csv".
    const char* redirect = "";     // after the command, for the shell
    // `read` holds what the reader read.
    std::function<void(const fs::path& dir, const std::string& read)> check;
};

// Lets gtest print a parameter by its label instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const OutputKind& kind) { return out << kind.label; }

// What `path` itself is, by name.
std::string kind_at(const fs::path& path) {
    // symlink_status does not follow a final link, so a link reports as 'symbolic link' and a
    // dangling one is not 'nothing'.
    switch (fs::symlink_status(path).type()) {
    case fs::file_type::not_found: return "nothing";
    case fs::file_type::regular: return "regular file";
    case fs::file_type::directory: return "directory";
    case fs::file_type::symlink: return "symbolic link";
    case fs::file_type::character: return "character device";
    case fs::file_type::fifo: return "FIFO";
    default: return "something else";
    }
}

// The text of a symbolic link; "(not a link)" when it is none.
std::string link_text(const fs::path& path) {
    // The link's text as stored, not resolved; any error, such as a path that is not a link, gives
    // the marker text.
    std::error_code error;
    const fs::path text = fs::read_symlink(path, error);
    return error ? "(not a link)" : text.string();
}

std::vector<OutputKind> output_kinds() {
    // Writes text in binary mode, so the file holds exactly those bytes.
    const auto file = [](const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; };
    return {
        {"new_path", [](const fs::path&) { return std::string("out.csv"); }, 0, "",
         nullptr, "",
         [](const fs::path& dir, const std::string&) {
             // A path that names nothing gets a new regular file holding the CSV.
             EXPECT_TRUE(holds_the_csv(dir / "out.csv"));
             // umask can only be read by setting it, so it is set to 0 and put straight back. A
             // new file must get 0666 less the mask, for example 0644 under umask 022.
             const mode_t mask = ::umask(0);
             ::umask(mask);
             EXPECT_EQ(mode_of(dir / "out.csv"), 0666 & ~mask) << "the mode of any new file";
         }},
        {"existing_regular_file_0640",
         [file](const fs::path& dir) {
             // A stale file with mode 0640, which the run must keep.
             file(dir / "out.csv", "earlier run\n");
             fs::permissions(dir / "out.csv", fs::perms(0640));
             // Root can keep a file's owner: it is given one of its own.
             if (::geteuid() == 0) {
                 EXPECT_EQ(::chown((dir / "out.csv").c_str(), 65534, 65534), 0);
             }
             return std::string("out.csv");
         },
         0, "", nullptr, "",
         [](const fs::path& dir, const std::string&) {
             EXPECT_TRUE(holds_the_csv(dir / "out.csv"));
             // 0640 survives the replacement: the new file takes the old one's mode, not 0666 less
             // the umask.
             EXPECT_EQ(mode_of(dir / "out.csv"), 0640u);
             struct stat facts {};
             ASSERT_EQ(::stat((dir / "out.csv").c_str(), &facts), 0);
             // Owner 65534 under root, the test's own user otherwise.
             const uid_t owner = ::geteuid() == 0 ? 65534 : ::geteuid();
             EXPECT_EQ(facts.st_uid, owner);
         }},
        {"symbolic_link_to_a_regular_file",
         [file](const fs::path& dir) {
             // A link whose target, data/real.csv, exists and holds stale text.
             fs::create_directory(dir / "data");
             file(dir / "data" / "real.csv", "earlier run\n");
             fs::create_symlink("data/real.csv", dir / "out.csv");
             return std::string("out.csv");
         },
         0, "", nullptr, "",
         [](const fs::path& dir, const std::string&) {
             // The link itself stays and the file it names gets the CSV.
             EXPECT_EQ(link_text(dir / "out.csv"), "data/real.csv") << "the link stays";
             EXPECT_EQ(kind_at(dir / "data" / "real.csv"), "regular file");
             EXPECT_TRUE(holds_the_csv(dir / "data" / "real.csv"));
         }},
        {"chain_of_two_links",
         [file](const fs::path& dir) {
             fs::create_directory(dir / "data");
             fs::create_directory(dir / "links");
             file(dir / "data" / "real.csv", "earlier run\n");
             // The second link's text is taken from its own folder.
             fs::create_symlink("links/mid.csv", dir / "out.csv");
             fs::create_symlink("../data/real.csv", dir / "links" / "mid.csv");
             return std::string("out.csv");
         },
         0, "", nullptr, "",
         [](const fs::path& dir, const std::string&) {
             // Both links keep their text, and only the final file at the end of the chain holds
             // the CSV.
             EXPECT_EQ(link_text(dir / "out.csv"), "links/mid.csv");
             EXPECT_EQ(link_text(dir / "links" / "mid.csv"), "../data/real.csv");
             EXPECT_TRUE(holds_the_csv(dir / "data" / "real.csv"));
         }},
        {"dangling_link",
         [](const fs::path& dir) {
             fs::create_directory(dir / "data");
             // A link to a file not yet made inside an existing folder.
             fs::create_symlink("data/new.csv", dir / "out.csv");
             return std::string("out.csv");
         },
         0, "", nullptr, "",
         [](const fs::path& dir, const std::string&) {
             // The link stays and its target is made as a regular file.
             EXPECT_EQ(link_text(dir / "out.csv"), "data/new.csv");
             EXPECT_EQ(kind_at(dir / "data" / "new.csv"), "regular file") << "the target is made";
             EXPECT_TRUE(holds_the_csv(dir / "data" / "new.csv"));
         }},
        {"fifo",
         [](const fs::path& dir) {
             // Named in reader, so the test reads it while the program writes.
             EXPECT_EQ(::mkfifo((dir / "out.csv").c_str(), 0644), 0);
             return std::string("out.csv");
         },
         0, "", "out.csv", "",
         [](const fs::path& dir, const std::string& read) {
             EXPECT_EQ(kind_at(dir / "out.csv"), "FIFO");
             // The sizes are compared first so a mismatch prints two numbers. The content check
             // uses EXPECT_TRUE to avoid printing two whole CSVs.
             EXPECT_EQ(read.size(), reference_csv().size());
             EXPECT_TRUE(read == reference_csv()) << "the FIFO carries the CSV";
         }},
        {"descriptor_link_to_a_regular_file",
         [file](const fs::path& dir) {
             // captured.csv gets a second name, same_file.csv, with the same inode. The output
             // path is /dev/fd/3, which the redirect opens on descriptor 3.
             file(dir / "captured.csv", "");
             fs::create_hard_link(dir / "captured.csv", dir / "same_file.csv");
             return std::string("/dev/fd/3");
         },
         0, "", nullptr, " 3>captured.csv",
         [](const fs::path& dir, const std::string&) {
             // Written into the file the shell opened, not renamed onto its
             // name: its other name shows the bytes too.
             EXPECT_TRUE(holds_the_csv(dir / "captured.csv"));
             // The second name shows the CSV only if the bytes went into the opened file itself.
             EXPECT_TRUE(holds_the_csv(dir / "same_file.csv"));
         }},
        {"dev_full", [](const fs::path&) { return devices().full; }, 1, "No space left on device", nullptr, "",
         [](const fs::path&, const std::string&) {
             // Still a character device afterwards: nothing was renamed over it.
             EXPECT_EQ(kind_at(devices().full), "character device");
         }},
        {"dev_null", [](const fs::path&) { return devices().null; }, 0, "", nullptr, "",
         [](const fs::path&, const std::string&) {
             // A write to /dev/null succeeds, and the node stays a character device.
             EXPECT_EQ(kind_at(devices().null), "character device");
         }},
        {"directory",
         [](const fs::path& dir) {
             // A folder where the CSV should go: refused with status 1 and the whole message
             // given.
             fs::create_directory(dir / "out.csv");
             return std::string("out.csv");
         },
         1, "hairpin-sweep: out.csv: cannot be written: Is a directory\n", nullptr, "",
         [](const fs::path& dir, const std::string&) {
             // Empty afterwards: no temporary file was left inside it.
             EXPECT_TRUE(fs::is_empty(dir / "out.csv"));
         }},
    };
}

class OutputKinds : public ::testing::TestWithParam<OutputKind> {};

// Runs the program once with --csv naming the kind's path, then checks status, standard error, the
// kind's own checks and that no .tmp file is left anywhere in the folder.
TEST_P(OutputKinds, WrittenByKind) {
    const OutputKind& kind = GetParam();
    // Also makes the reference run happen here, before the run under test and before any FIFO
    // reader starts.
    ASSERT_FALSE(reference_csv().empty());
    TempDir dir;
    const std::string path = kind.prepare(dir.path);
    // Only a root run whose device copy failed gives "".
    if (path.empty()) GTEST_SKIP() << "this system cannot make it";

    std::future<std::string> reader;
    if (kind.reader) {
        // The reader starts before the program, so the program's open of the FIFO for writing can
        // complete.
        reader = std::async(std::launch::async, [fifo = dir.path / kind.reader] { return read_file(fifo); });
    }
    std::string command = quote(program);
    for (const std::string& a : {fixtures + "/s_ri_mhz_r50.s1p", std::string("--frequency"), std::string("14.2"),
                                 std::string("--csv"), path}) {
        command += ' ' + quote(a);
    }
    // The redirect comes after the arguments, so the shell applies it to the program.
    const Outcome run = run_shell(command + kind.redirect, dir.path);
    std::string read;
    if (kind.reader) {
        // A reader still waiting (the program never opened the FIFO) sees
        // its end now.
        const int writer = ::open((dir.path / kind.reader).c_str(), O_WRONLY | O_NONBLOCK);
        // Closing the writer opened here gives a reader that never saw the program's writer its
        // end of file.
        if (writer >= 0) ::close(writer);
        read = reader.get();
    }

    EXPECT_EQ(run.status, kind.status) << run.err;
    if (kind.error.empty()) {
        EXPECT_EQ(run.err, "");
    } else {
        EXPECT_NE(run.err.find(kind.error), std::string::npos) << run.err;
        // A failure gives one line on standard error, holding the expected part.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    kind.check(dir.path, read);
    // Looks through subfolders too, such as data and links, for any temporary file.
    for (const auto& entry : fs::recursive_directory_iterator(dir.path)) {
        EXPECT_NE(entry.path().extension(), ".tmp") << "a temporary file is left: " << entry.path();
    }
}

// One test per kind, named by its label through the lambda.
INSTANTIATE_TEST_SUITE_P(Paths, OutputKinds, ::testing::ValuesIn(output_kinds()),
                         [](const ::testing::TestParamInfo<OutputKind>& info) { return std::string(info.param.label); });

// Ra, Xa at F by the test's own linear interpolation of the reader's points.
std::pair<double, double> at_frequency(const std::vector<hairpin::sweep::SweepPoint>& p, double f) {
    // Takes the first pair of neighbours that brackets f, ends included, and interpolates R and X
    // linearly. f = 14.123 MHz between 14.120 and 14.128 gives t = 0.003/0.008 = 0.375; f exactly
    // on a point gives t = 0 or 1 and that point's values.
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        if (p[i].frequency_hz <= f && f <= p[i + 1].frequency_hz) {
            const double t = (f - p[i].frequency_hz) / (p[i + 1].frequency_hz - p[i].frequency_hz);
            return {p[i].r_ohm + t * (p[i + 1].r_ohm - p[i].r_ohm), p[i].x_ohm + t * (p[i + 1].x_ohm - p[i].x_ohm)};
        }
    }
    // F outside the points fails the test but returns 0, 0, so the caller goes on to report more.
    ADD_FAILURE() << "F outside the fixture";
    return {0, 0};
}

hairpin::sweep::Sweep read_fixture(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const auto read = hairpin::sweep::read_sweep(file);
    // read.error() is streamed, and so evaluated, only when the read failed.
    EXPECT_TRUE(read.has_value()) << path << ": " << read.error().message;
    // An unreadable fixture yields an empty Sweep, which the callers' size checks then catch.
    return read.value_or({});
}

TEST(SweepProgram, JsonReadBack) {
    struct Row {
        const char* label;
        std::string fixture;
        double f_mhz;
        double line;
        std::vector<std::string> extra;
        // The wire's diameter and spacing in the unit the row's --wire gives, as floats, for
        // design_loop.
        float d = 0.0f, s = 0.0f;  // with --wire: in the wire's unit
    } rows[] = {
        {"at a point, inductor", "s_ri_mhz_r50.s1p", 14.2, 50, {}},
        {"between points, loop", "s_ri_mhz_r50.s1p", 14.123, 50,
         {"--wire", "2mm", "--spacing", "25mm", "--model", "loop"}, 2.0f, 25.0f},
        {"between points, stub", "s_ri_mhz_r50.s1p", 14.123, 50,
         {"--wire", "2mm", "--spacing", "25mm", "--model", "stub"}, 2.0f, 25.0f},
        {"Z data on 75 ohms", "z_ri_hz_r75.s1p", 14.0, 75,
         {"--wire", "0.1in", "--spacing", "1in", "--limit", "3", "--model", "loop"}, 0.1f, 1.0f},
        {"CSV export", "csv_comma_mhz.csv", 14.35, 50, {}},
    };
    // Every row uses --band all, so the JSON's points are the fixture's whole sweep.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        TempDir dir;
        // std::to_string writes six decimals (14.200000, 50.000000), which the program must read
        // as the same F and line.
        std::vector<std::string> arguments{fixtures + "/" + row.fixture, "--frequency", std::to_string(row.f_mhz),
                                           "--line", std::to_string(row.line), "--json", "run.json", "--band", "all"};
        arguments.insert(arguments.end(), row.extra.begin(), row.extra.end());
        const Outcome run = sweep(arguments, dir.path);
        ASSERT_EQ(run.status, 0) << run.err;
        const Json j = Json::parse(read_file(dir.path / "run.json"));
        const auto sweep_points = read_fixture(fixtures + "/" + row.fixture).points;
        // Ra and Xa at F by the test's own interpolation, which the program's must match to 1e-9
        // relative.
        const auto [ra, xa] = at_frequency(sweep_points, row.f_mhz * 1e6);
        EXPECT_NEAR(j["at_frequency"]["r_ohm"].get<double>(), ra, 1e-9 * std::abs(ra));
        EXPECT_NEAR(j["at_frequency"]["x_ohm"].get<double>(), xa, 1e-9 * std::abs(xa));

        // The design values: the formulas on the singles, each written as
        // the shortest decimal of its single.
        const auto freq = static_cast<float>(row.f_mhz);
        // The design is recomputed from floats, the precision the design formulas take.
        const auto m = hairpin::analyse_match(freq, static_cast<float>(row.line), static_cast<float>(ra),
                                              static_cast<float>(xa));
        // Two checks per value. The written double must narrow to exactly the expected float, and
        // it must be the double read from the float's shortest round-trip decimal. A float for 0.1
        // must be written as 0.1, not 0.100000001490116.
        const auto single = [&](const Json& object, const char* name, float expected) {
            const double written = object[name].get<double>();
            EXPECT_EQ(static_cast<float>(written), expected) << name;
            // to_chars writes no terminator, so one byte is held back and a '\0' is put at the
            // returned end for strtod.
            char shortest[64];
            *std::to_chars(shortest, shortest + sizeof shortest - 1, expected).ptr = '\0';
            EXPECT_EQ(written, std::strtod(shortest, nullptr)) << name << ": not the shortest decimal " << shortest;
        };
        single(j["design"], "xa_required_ohm", m.XaReq);
        single(j["design"], "hairpin_reactance_ohm", m.XHP);
        single(j["design"], "inductance_uh", m.L);
        single(j["design"], "swr_available", m.SWR);
        // Lengthen when the required Xa is above the measured one, shorten otherwise.
        EXPECT_EQ(j["trim"]["action"], m.XaReq > xa ? "lengthen" : "shorten");
        // The change is the double difference of the required float and the measured Xa.
        EXPECT_NEAR(j["trim"]["reactance_change_ohm"].get<double>(), m.XaReq - xa, 1e-9);
        // Rows with --wire: the model is stub when the last extra argument asks for it, and loop
        // otherwise.
        if (!row.extra.empty() && row.extra[0] == "--wire") {
            EXPECT_EQ(j["inputs"]["model"], row.extra.back() == "stub" ? "stub" : "loop");
            // d and S in the wire's unit, as the rows give them.
            const float d = row.d, s = row.s;
            // The ideal line's design from the dialogue's formulas. LoopLen is multiplied by
            // 0.0254, inches to metres.
            const auto loop = hairpin::design_loop(d, s, m.XHP, hairpin::compute_wavelength(freq).WLin);
            single(j["loop"], "line_z0_ohm", loop.Z0HP);
            // The line model's leg in metres must equal the formula's to 1e-12.
            EXPECT_NEAR(j["loop"]["line_model_leg_length_m"].get<double>(), loop.LoopLen * 0.0254, 1e-12);
            // The leg to cut: shorter than the ideal line's, its loop the
            // hairpin reactance at F, and the report's Cut line.
            const double leg = j["loop"]["leg_length_m"].get<double>();
            // The physical loop's leg must be shorter than the ideal line's.
            EXPECT_LT(leg, loop.LoopLen * 0.0254);
            // The loop as the JSON states it in metres. The third field is given as 1.0.
            const hairpin::sweep::PhysicalLoop built{j["inputs"]["wire_diameter_m"].get<double>(),
                                                      j["inputs"]["spacing_m"].get<double>(), 1.0};
            // At that leg the built loop's reactance at F must equal the hairpin reactance to 1e-9
            // relative.
            EXPECT_NEAR(hairpin::sweep::physical_loop_reactance(built, leg, row.f_mhz * 1e6), m.XHP, 1e-9 * m.XHP);
            // The Cut line starts after a newline; everything up to the next newline is its text.
            const auto cut_at = run.out.find("\nCut: each leg ");
            ASSERT_NE(cut_at, std::string::npos) << run.out;
            const std::string cut_line = run.out.substr(cut_at + 1, run.out.find('\n', cut_at + 1) - cut_at - 1);
            char mm[32];
            // The leg in mm to one decimal, so 0.3588 m must appear as '358.8 mm'.
            std::snprintf(mm, sizeof mm, "%.1f mm", leg * 1000);
            EXPECT_NE(cut_line.find(mm), std::string::npos) << mm << " not in " << cut_line;
            EXPECT_NE(cut_line.find(" from the feed point to the centre of the bar; bar "), std::string::npos)
                << cut_line;
        } else {
            // Without --wire, the inductor model and no loop object.
            EXPECT_EQ(j["inputs"]["model"], "inductor");
            EXPECT_FALSE(j.contains("loop"));
        }
        // The points: as many as the fixture, in its order.
        ASSERT_EQ(j["points"].size(), sweep_points.size());
        // The first frequency and the last reactance must be the reader's exact doubles.
        EXPECT_EQ(j["points"][0]["frequency_hz"].get<double>(), sweep_points.front().frequency_hz);
        EXPECT_EQ(j["points"].back()["x_ohm"].get<double>(), sweep_points.back().x_ohm);
        // Each band holds SWRs within its bound at its edges' inner points.
        for (const char* curve : {"antenna", "hairpin", "trimmed"}) {
            // Only found bands are checked. Inside a band's bounds, exclusive of them, every point
            // must have a numeric SWR no higher than the band's limit, with 1e-12 slack.
            for (const Json& band : j["curves"][curve]["bands"]) {
                if (!band["found"].get<bool>()) continue;
                EXPECT_LE(band["low_hz"].get<double>(), band["high_hz"].get<double>()) << curve;
                for (const Json& p : j["points"]) {
                    const double f = p["frequency_hz"].get<double>();
                    const Json& s = p[std::string("swr_") + curve];
                    if (f > band["low_hz"].get<double>() && f < band["high_hz"].get<double>()) {
                        EXPECT_TRUE(s.is_number() && s.get<double>() <= band["limit_swr"].get<double>() + 1e-12)
                            << curve << " at " << f;
                    }
                }
            }
        }
    }
}

TEST(SweepProgram, InfiniteSwrIsInfInCsvAndNullInJson) {
    TempDir dir;
    const Outcome run = sweep({own_fixtures + "/short_at_edge.csv", "--frequency", "14.2", "--csv", "run.csv", "--json",
                           "run.json"},
                          dir.path);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string csv = read_file(dir.path / "run.csv");
    // At 14 MHz the point is 0 − j40 ohms. A pure reactance gives |Γ| = 1 and an infinite SWR for
    // the antenna, and so too with the hairpin across it; both are written 'inf'.
    EXPECT_NE(csv.find("\n14000000,0,-40,inf,inf,"), std::string::npos) << csv;
    const Json j = Json::parse(read_file(dir.path / "run.json"));
    // JSON has no infinity, so the same points carry null, while the next point is an ordinary
    // number.
    EXPECT_TRUE(j["points"][0]["swr_antenna"].is_null());
    EXPECT_TRUE(j["points"][0]["swr_hairpin"].is_null());
    EXPECT_TRUE(j["points"][1]["swr_antenna"].is_number());
}

TEST(SweepProgram, S1pReadBackByTheReader) {
    struct Row {
        const char* label;
        std::string fixture;
        double f_mhz;
        double line;
        std::vector<std::string> extra;
    } rows[] = {
        {"inductor on 50 ohms", "s_ri_mhz_r50.s1p", 14.2, 50, {}},
        {"stub on 75 ohms", "z_ri_mhz_r50.s1p", 14.1, 75, {"--wire", "3mm", "--spacing", "4cm", "--model", "stub"}},
        {"loop on 75 ohms", "z_ri_mhz_r50.s1p", 14.1, 75, {"--wire", "3mm", "--spacing", "4cm", "--model", "loop"}},
        {"coupled on 75 ohms", "z_ri_mhz_r50.s1p", 14.1, 75, {"--wire", "3mm", "--spacing", "4cm"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        TempDir dir;
        // Each run writes the matched sweep as run.s1p, which the reader must read back.
        std::vector<std::string> arguments{fixtures + "/" + row.fixture, "--frequency", std::to_string(row.f_mhz),
                                           "--line", std::to_string(row.line), "--json", "run.json", "--s1p",
                                           "run.s1p", "--band", "all"};
        arguments.insert(arguments.end(), row.extra.begin(), row.extra.end());
        const Outcome run = sweep(arguments, dir.path);
        ASSERT_EQ(run.status, 0) << run.err;
        const Json j = Json::parse(read_file(dir.path / "run.json"));
        const auto measured = read_fixture(fixtures + "/" + row.fixture).points;
        const auto matched = read_fixture((dir.path / "run.s1p").string());
        // The S1P's reference is the --line value, e.g. 75.
        EXPECT_EQ(matched.reference_ohm, row.line);
        ASSERT_EQ(matched.points.size(), measured.size());
        // The hairpin reactance narrowed to float, the design's own single.
        const double xhp = static_cast<float>(j["design"]["hairpin_reactance_ohm"].get<double>());
        const double f0 = row.f_mhz * 1e6;
        for (std::size_t i = 0; i < measured.size(); ++i) {
            const double f = measured[i].frequency_hz;
            // Inductor: reactance grows with f, so 10 ohms at 14.1 MHz is 10 × 14.2/14.1 at 14.2
            // MHz.
            double xh = xhp * f / f0;
            if (j["inputs"]["model"] == "stub") {
                // Stub: the electrical length at F, atan(X/Z0), scales with f. Z0 is narrowed to
                // float like the design's.
                const double z0 = static_cast<float>(j["loop"]["line_z0_ohm"].get<double>());
                xh = z0 * std::tan(std::atan(xhp / z0) * f / f0);
            } else if (j["inputs"]["model"] == "loop" || j["inputs"]["model"] == "coupled") {
                // A shorted line of the loop's Z0 and effective length, at c.
                const double z0 = j["loop"]["loop_z0_ohm"].get<double>();
                const double effective = j["loop"]["loop_effective_length_m"].get<double>();
                xh = z0 * std::tan(2 * 3.141592653589793 * f * effective / 299792458.0);
            }
            const std::complex<double> za(measured[i].r_ohm, measured[i].x_ohm);
            // The hairpin across the antenna: admittances add.
            std::complex<double> zin = 1.0 / (1.0 / za + 1.0 / std::complex<double>(0, xh));
            if (j["inputs"]["model"] == "coupled") {
                // The two-branch circuit: Zm's inductive part grows with f,
                // its element share (-0.03 Za) follows Za.
                const Json& c = j["coupling"];
                const std::complex<double> zm0(c["mutual_r_ohm"].get<double>(), c["mutual_x_ohm"].get<double>());
                const std::complex<double> za0(c["element_r_ohm"].get<double>(), c["element_x_ohm"].get<double>());
                // Zm at f from the JSON's Zm and element at F; at f = F and Za = its F value this
                // gives back zm0.
                const std::complex<double> zm = (zm0 + 0.03 * za0) * (f / f0) - 0.03 * za;
                const std::complex<double> zh(0, xh);
                // Zin = (Za·Zh − Zm²)/(Za + Zh − 2Zm), the two-branch circuit. With Zm = 0 it
                // becomes the parallel formula above.
                zin = (za * zh - zm * zm) / (za + zh - 2.0 * zm);
            }
            EXPECT_EQ(matched.points[i].frequency_hz, f);
            // Relative to |Zin|, so the bound scales from low-impedance points to high ones.
            EXPECT_NEAR(matched.points[i].r_ohm, zin.real(), 1e-9 * std::abs(zin)) << f;
            EXPECT_NEAR(matched.points[i].x_ohm, zin.imag(), 1e-9 * std::abs(zin)) << f;
        }
    }
}

// The lines of the dialogue's report that carry the design values.
std::vector<std::string> design_lines(const std::string& output) {
    // Each label is the start of a design line in the dialogue's report; a line is kept from its
    // label to its end.
    static const char* const labels[] = {" Xa required for perfect match", " in ohms, is +", "  L in microHenries",
                                         " Without changing Xa, the SWR available is", " Required HP loop length"};
    std::vector<std::string> lines;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        // A CR before the newline is dropped, so lines from a CRLF report compare equal to the
        // sweep's.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A prompt answered from a file leaves its text in front of the line.
        for (const char* label : labels) {
            const auto at = line.find(label);
            // The substring from the label on leaves out any prompt text in front.
            if (at != std::string::npos) lines.push_back(line.substr(at));
        }
    }
    return lines;
}

TEST(SweepProgram, DesignLinesAreTheDialoguesLines) {
    // The dialogue is given the design's singles and d, S in the wire's
    // unit; its design lines must be the sweep's, and its loop length (in
    // inches, times the velocity factor) the sweep's leg.
    struct Row {
        const char* label;
        std::string fixture;
        std::string f_mhz, line;
        std::vector<std::string> extra;
        // The dialogue's answers as it reads them, in the wire's unit: 25mm gives "25" and 3.5cm
        // with a 4mm wire gives "35".
        std::string d, s;  // the dialogue's answers: in the wire's unit
    } rows[] = {
        {"S data at a point, d and S in mm", "s_ri_mhz_r50.s1p", "14.2", "50", {"--wire", "2mm", "--spacing", "25mm"},
         "2", "25"},
        {"between points, inches", "s_ri_mhz_r50.s1p", "14.123", "50", {"--wire", "0.1in", "--spacing", "1in"},
         "0.1", "1"},
        {"Z data on 75 ohms, mixed units", "z_ri_hz_r75.s1p", "14.05", "75", {"--wire", "4mm", "--spacing", "3.5cm"},
         "4", "35"},
        {"Touchstone 2 on 50 ohms", "ts2_s_ri_mhz_r50.ts", "13.9", "50", {"--wire", "1cm", "--spacing", "10cm"},
         "1", "10"},
        {"CSV with velocity factor 1 spelt out", "csv_semicolon_hz.csv", "14.17", "50",
         {"--wire", "0.08in", "--spacing", "2in", "--velocity-factor", "1"}, "0.08", "2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        TempDir dir;
        // F and the line are passed as the row's own text, so the dialogue gets the same digits.
        std::vector<std::string> arguments{fixtures + "/" + row.fixture, "--frequency", row.f_mhz, "--line", row.line,
                                           "--json", "run.json"};
        arguments.insert(arguments.end(), row.extra.begin(), row.extra.end());
        const Outcome run = sweep(arguments, dir.path);
        ASSERT_EQ(run.status, 0) << run.err;
        const Json j = Json::parse(read_file(dir.path / "run.json"));
        const Json& d = j["design"];
        // Every row must give a negative Xa, or the dialogue could not take it.
        ASSERT_LT(d["xa_ohm"].get<double>(), 0.0) << "the dialogue takes a negative Xa only";

        // The dialogue, given the same singles as its answers.
        std::ofstream(dir.path / "answers") << row.f_mhz << "\n" << row.line << "\n" << d["ra_ohm"].dump() << "\n"
                                            << d["xa_ohm"].dump() << "\n2\n\n" << row.d << "\n" << row.s << "\nN\n";
        // The answers file, fed as standard input in order, holds F, the line, Ra and Xa as the
        // JSON writes them (dump()), the fixed answers 2 and an empty line, d and S, then N.
        const Outcome reference = run_shell(quote(dialogue), dir.path, (dir.path / "answers").string());
        ASSERT_EQ(reference.status, 0) << reference.out;
        auto expected = design_lines(reference.out);
        // All five labels must appear, or the dialogue's report has changed.
        ASSERT_EQ(expected.size(), 5u) << reference.out;
        // The loop length: the dialogue's figure (a single in inches) is the
        // sweep's leg to the single's precision.
        const std::string loop_line = expected.back();
        // The sweep's report must hold exactly the first four design lines, the same and in the
        // same order, and not the loop length line.
        expected.pop_back();
        EXPECT_EQ(design_lines(run.out), expected);
        // The figure after ':' in inches, compared with the leg to 1e-6 relative, about a single's
        // precision.
        const double inches = std::stod(loop_line.substr(loop_line.find(':') + 1));
        EXPECT_NEAR(j["loop"]["line_model_leg_length_m"].get<double>(), inches * 0.0254, inches * 0.0254 * 1e-6)
            << loop_line;
    }
}

TEST(SweepProgram, ThroughMovesEveryPointBeforeTheDesign) {
    using hairpin::sweep::FeedLine;
    using hairpin::sweep::LengthUnit;
    // line is the FeedLine the options describe: length with unit, velocity factor, Z0, loss in dB
    // and the design frequency in Hz.
    struct Row {
        const char* label;
        std::string fixture, f_mhz;
        std::vector<std::string> options;
        // Built from the row's own numbers, with 14.2e6 for "14.2", so the test's moving uses
        // exactly the program's inputs.
        FeedLine line;  // as the options give it
        // sentence is the report's second line and the S1P's comment; svg_subtitle is the
        // subtitle's text following the fixture's name, written as the row's bytes.
        std::string sentence, svg_subtitle;
    } rows[] = {
        {"1.66 m, lossy, at a point", "s_ri_mhz_r50.s1p", "14.2",
         {"--through", "1.66m", "--through-vf", "0.66", "--through-loss", "0.3"},
         {{1.66, LengthUnit::m}, 0.66, 50, 0.3, 14.2e6},
         "Moved to the feed point through 1.66 m of line, VF 0.66, Z0 50 ohms, loss 0.3 dB at 14.2 MHz",
         " \xc2\xb7 moved to the feed point through 1.66 m, VF 0.66, Z0 50 \xce\xa9, loss 0.3 dB \xc2\xb7 line 50 \xce\xa9"},
        {"the defaults: VF 0.66, Z0 the --line's, no loss; between points", "z_ri_hz_r75.s1p", "14.05",
         {"--line", "75", "--through", "4.1m"},
         {{4.1, LengthUnit::m}, 0.66, 75, 0.0, 14.05e6},
         "Moved to the feed point through 4.1 m of line, VF 0.66, Z0 75 ohms, loss 0 dB at 14.05 MHz",
         " \xc2\xb7 moved to the feed point through 4.1 m, VF 0.66, Z0 75 \xce\xa9, loss 0 dB \xc2\xb7 line 75 \xce\xa9"},
        {"inches of 300-ohm line, the stub, CSV", "csv_comma_mhz.csv", "14.13",
         {"--wire", "2mm", "--spacing", "50mm", "--through", "30in", "--through-vf", "0.8", "--through-z0", "300",
          "--through-loss", "0.05"},
         {{30, LengthUnit::in}, 0.8, 300, 0.05, 14.13e6},
         "Moved to the feed point through 30 in of line, VF 0.8, Z0 300 ohms, loss 0.05 dB at 14.13 MHz",
         " \xc2\xb7 moved to the feed point through 30 in, VF 0.8, Z0 300 \xce\xa9, loss 0.05 dB \xc2\xb7 line 50 \xce\xa9"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        TempDir dir;
        std::vector<std::string> arguments{fixtures + "/" + row.fixture, "--frequency", row.f_mhz, "--json",
                                           "run.json", "--svg", "run.svg", "--s1p", "run.s1p"};
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        const Outcome run = sweep(arguments, dir.path);
        ASSERT_EQ(run.status, 0) << run.err;

        // The report says so on its second line, before the window and Ra
        // and Xa at F.
        std::istringstream report(run.out);
        // The first four lines in order: the sweep, the feed line's sentence, the window, then Ra
        // and Xa at F.
        std::string first, second, third, fourth;
        std::getline(report, first);
        std::getline(report, second);
        std::getline(report, third);
        std::getline(report, fourth);
        EXPECT_EQ(first.rfind("Sweep: ", 0), 0u) << first;
        EXPECT_EQ(second, row.sentence);
        EXPECT_EQ(third.rfind("Window: ", 0), 0u) << third;
        EXPECT_EQ(fourth.rfind("At " + row.f_mhz + " MHz: Ra = ", 0), 0u) << fourth;

        // The JSON names the line.
        const Json j = Json::parse(read_file(dir.path / "run.json"));
        // The through object holds the line as given, in metres; 30 in must be written as 0.762 m.
        ASSERT_TRUE(j.contains("through"));
        EXPECT_EQ(j["through"]["length_m"].get<double>(), hairpin::sweep::to_metres(row.line.length));
        EXPECT_EQ(j["through"]["velocity_factor"].get<double>(), row.line.velocity_factor);
        EXPECT_EQ(j["through"]["z0_ohm"].get<double>(), row.line.z0_ohm);
        EXPECT_EQ(j["through"]["loss_db"].get<double>(), row.line.loss_db);

        // Every point is the reader's point moved through that line, and Ra
        // and Xa at F come from the moved points.
        auto points = read_fixture(fixtures + "/" + row.fixture).points;
        // The points are moved by the same library call and compared exactly, so the program must
        // apply that very computation to each point before anything else.
        ASSERT_EQ(j["points"].size(), points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            auto& p = points[i];
            const auto moved = hairpin::sweep::move_to_feed_point(row.line, p.frequency_hz, {p.r_ohm, p.x_ohm});
            ASSERT_TRUE(moved.has_value());
            p.r_ohm = moved->real();
            p.x_ohm = moved->imag();
            EXPECT_EQ(j["points"][i]["r_ohm"].get<double>(), p.r_ohm) << i;
            EXPECT_EQ(j["points"][i]["x_ohm"].get<double>(), p.x_ohm) << i;
        }
        // Ra and Xa at F are interpolated from the moved points, not moved after interpolating.
        const auto [ra, xa] = at_frequency(points, row.line.design_hz);
        EXPECT_NEAR(j["at_frequency"]["r_ohm"].get<double>(), ra, 1e-12 * std::abs(ra));
        EXPECT_NEAR(j["at_frequency"]["x_ohm"].get<double>(), xa, 1e-12 * std::abs(xa));

        // The matched Touchstone file's comments.
        EXPECT_NE(read_file(dir.path / "run.s1p").find("\n! " + row.sentence + "\n# Hz S RI R "), std::string::npos);

        // The picture's subtitle says it (the title has the design).
        const std::string svg = read_file(dir.path / "run.svg");
        // The subtitle follows the fixture's name directly.
        EXPECT_NE(svg.find(row.fixture + row.svg_subtitle), std::string::npos) << row.svg_subtitle;
    }

    // Without --through, none of it.
    TempDir dir;
    // Without --through, none of the four outputs may mention the move.
    const Outcome run = sweep({fixtures + "/s_ri_mhz_r50.s1p", "--frequency", "14.2", "--json", "run.json", "--svg",
                               "run.svg", "--s1p", "run.s1p"},
                              dir.path);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find("Moved"), std::string::npos);
    EXPECT_EQ(read_file(dir.path / "run.s1p").find("Moved"), std::string::npos);
    EXPECT_FALSE(Json::parse(read_file(dir.path / "run.json")).contains("through"));
    EXPECT_EQ(read_file(dir.path / "run.svg").find("moved"), std::string::npos);
}

// The fixture's element (10 m, its sweep scaled exactly in frequency by
// make_fixtures.py) trimmed from one sweep and from two: the same length,
// in the report's cut list and in the JSON.
// The coupled model's cut list on both routes: the trim, the loop and the
// coupling give one leg; the legs cut long by the allowance; and a
// finishing sweep that is the model's own antenna as cut (Zin from the
// two-branch circuit with the JSON's element, loop and Zm) leaves the bar
// and the element where they are and fits the same Zm.
TEST(SweepProgram, CoupledCutListAndItsFinishingStep) {
    // Coupled is the default model here: no --model is given.
    const std::vector<std::string> base{fixtures + "/s_ri_mhz_r50.s1p", "--frequency", "14.2", "--wire", "2mm",
                                        "--spacing", "25mm", "--element-length", "10m", "--quiet"};
    std::vector<std::string> two = base;
    // The second sweep is of the element 50 mm shorter.
    two.insert(two.end(), {"--after", fixtures + "/s_ri_mhz_r50_shorter_50mm.s1p", "--changed-by", "-50mm"});
    struct Row {
        const char* label;
        // The rows hold pointers, so base and two stay the vectors built above.
        const std::vector<std::string>* arguments;
        const char* method;
    } rows[] = {{"one sweep: the element's line", &base, "element_line"}, {"two sweeps", &two, "two_sweeps"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        TempDir dir;
        // A copy, so adding --json and later the finishing options leaves base and two unchanged.
        std::vector<std::string> arguments = *row.arguments;
        arguments.insert(arguments.end(), {"--json", "run.json"});
        const Outcome run = sweep(arguments, dir.path);
        ASSERT_EQ(run.status, 0) << run.err;
        const Json j = Json::parse(read_file(dir.path / "run.json"));
        const Json& c = j["coupling"];
        EXPECT_EQ(j["inputs"]["model"], "coupled");
        EXPECT_EQ(j["trim"]["method"], row.method);
        const double leg = c["leg_length_m"].get<double>();
        // The trim's leg, the loop's leg and the coupling's leg must be one number.
        EXPECT_EQ(j["trim"]["hairpin_leg_length_m"].get<double>(), leg);
        EXPECT_EQ(j["loop"]["leg_length_m"].get<double>(), leg);
        // The element after the change: 10 m plus element_change_m, which is negative when
        // shortened.
        EXPECT_NEAR(j["trim"]["element_length_m"].get<double>(), 10.0 + c["element_change_m"].get<double>(), 1e-12);
        // The leg is cut long by the allowance. The allowance is at least 12 % of the leg, so a
        // 0.4 m leg needs at least 0.048 m, with 1e-12 relative slack.
        EXPECT_NEAR(c["leg_cut_length_m"].get<double>(), leg + c["bar_allowance_m"].get<double>(), 1e-12);
        EXPECT_GE(c["bar_allowance_m"].get<double>(), 0.12 * leg * (1 - 1e-12));
        EXPECT_TRUE(j["tuning"]["on_antenna"].get<bool>());
        EXPECT_NE(run.out.find("clamp the bar first at "), std::string::npos) << run.out;
        // Zin of the model's antenna as cut, at F: the element after the
        // change, the loop of the leg, Zm.
        const std::complex<double> za(c["element_r_ohm"].get<double>(), c["element_x_ohm"].get<double>());
        const std::complex<double> zm(c["mutual_r_ohm"].get<double>(), c["mutual_x_ohm"].get<double>());
        const std::complex<double> zh(0.0, c["loop_reactance_ohm"].get<double>());
        const std::complex<double> zin = (za * zh - zm * zm) / (za + zh - 2.0 * zm);
        // The model's antenna as cut must present exactly the 50 ohm line at F, to 1e-6 ohm.
        EXPECT_NEAR(std::abs(zin - 50.0), 0.0, 1e-6);
        {
            // A finishing sweep that is that Zin flat at F and 1 kHz either side. Precision 17
            // lets each double read back unchanged.
            std::ofstream csv(dir.path / "fitted.csv");
            csv.precision(17);
            csv << "Frequency (MHz),R,X\n";
            for (const char* f : {"14.199", "14.2", "14.201"}) csv << f << "," << zin.real() << "," << zin.imag() << "\n";
        }
        // The leg at 17 digits with 'm', so --leg gives the design's own double.
        std::ostringstream leg_text;
        leg_text.precision(17);
        leg_text << leg << "m";
        arguments.insert(arguments.end(), {"--with-hairpin", "fitted.csv", "--leg", leg_text.str()});
        // After the insert the tail is run.json, --with-hairpin, fitted.csv, --leg and the leg, so
        // size − 5 is the --json path; the finish gets its own file.
        arguments[arguments.size() - 5] = "finish.json";  // the --json path
        const Outcome finish = sweep(arguments, dir.path);
        ASSERT_EQ(finish.status, 0) << finish.err;
        const Json f = Json::parse(read_file(dir.path / "finish.json"))["finish"];
        EXPECT_NEAR(f["leg_length_m"].get<double>(), leg, 1e-6);
        // The finishing step must find nothing to move: the leg, the element and Zm's reactance
        // stay as designed, and both SWRs are 1.
        EXPECT_NEAR(f["element_change_m"].get<double>(), 0.0, 1e-6);
        EXPECT_NEAR(f["fitted_mutual_x_ohm"].get<double>(), zm.imag(), 1e-6);
        EXPECT_NEAR(f["swr_measured"].get<double>(), 1.0, 1e-6);
        EXPECT_NEAR(f["swr_expected"].get<double>(), 1.0, 1e-6);
        EXPECT_NE(finish.out.find("(where it is)."), std::string::npos) << finish.out;
        EXPECT_NE(finish.out.find("Leave the element as it is."), std::string::npos) << finish.out;
    }
}

TEST(SweepProgram, TrimAsALengthFromOneSweepAndFromTwo) {
    const std::vector<std::string> base{"s_ri_mhz_r50.s1p", "--frequency", "14.2", "--wire", "2mm", "--spacing",
                                        "25mm", "--element-length", "10m", "--quiet", "--model", "loop"};
    std::vector<std::string> two = base;
    two.insert(two.end(), {"--after", "s_ri_mhz_r50_shorter_50mm.s1p", "--changed-by", "-50mm"});
    std::vector<Json> trims;
    const std::vector<std::string>* runs[] = {&base, &two};
    for (const std::vector<std::string>* arguments : runs) {
        std::vector<std::string> with_json = *arguments;
        with_json.insert(with_json.end(), {"--json", "-"});
        // '--json -' puts the JSON on standard output, and standard error must stay empty.
        const Outcome json = sweep(with_json);
        ASSERT_EQ(json.status, 0) << json.err;
        EXPECT_EQ(json.err, "");
        trims.push_back(Json::parse(json.out)["trim"]);
    }
    EXPECT_EQ(trims[0]["method"], "frequency_scaling");
    EXPECT_EQ(trims[1]["method"], "two_sweeps");
    // Both routes must reach the same final length within 0.5 mm.
    EXPECT_NEAR(trims[0]["element_length_m"].get<double>(), trims[1]["element_length_m"].get<double>(), 0.5e-3);
    EXPECT_NEAR(trims[0]["element_change_m"].get<double>(), -0.0918, 0.5e-4);
    // The second sweep's element is already 50 mm shorter, 9.95 m, so 42.0 mm more gives 9.908 m,
    // the same as 10 m − 91.8 mm.
    EXPECT_NEAR(trims[1]["element_change_m"].get<double>(), -0.0420, 0.5e-4) << "from the element as it is now";

    // The cut list's legs are the hairpin for the element as trimmed: the
    // very design of a sweep whose Za at F is the trimmed one.
    TempDir dir;
    {
        // A sweep flat at the trimmed Za, written with shortest() so each double reads back
        // unchanged.
        std::ofstream csv(dir.path / "trimmed.csv");
        csv << "Frequency (MHz),R,X\n";
        for (const char* f : {"14.1", "14.2", "14.3"}) {
            csv << f << ',' << hairpin::sweep::shortest(trims[0]["trimmed_r_ohm"].get<double>()) << ','
                << hairpin::sweep::shortest(trims[0]["trimmed_x_ohm"].get<double>()) << '\n';
        }
    }
    const Outcome trimmed = sweep({"trimmed.csv", "--frequency", "14.2", "--wire", "2mm", "--spacing", "25mm",
                                   "--model", "loop", "--json", "-"},
                                  dir.path);
    ASSERT_EQ(trimmed.status, 0) << trimmed.err;
    // The cut list's leg must be exactly the loop leg of a fresh design at the trimmed Za.
    EXPECT_EQ(trims[0]["hairpin_leg_length_m"], Json::parse(trimmed.out)["loop"]["leg_length_m"]);
    EXPECT_LT(trims[0]["hairpin_leg_length_m"].get<double>(), 0.3688) << "a lower Ra wants less reactance";

    // The report's cut list: 45.9 mm at each end is half of 91.8, and 10 m − 0.0918 m is 9.908 m.
    const Outcome one_report = sweep(base);
    EXPECT_NE(one_report.out.find("Cut list:\n"
                                  "  1. Shorten the element by about 91.8 mm in total (45.9 mm at each end) to 9.908 m.\n"
                                  "  2. Legs: two, each 358.8 mm (14.127 in), from the feed point to the centre of the "
                                  "bar,\n"
                                  "     for the element as trimmed (Ra 21.348 ohms then; the Cut line's legs are for the "
                                  "element as measured).\n"
                                  "  3. Bar: 25.0 mm between wire centres, of the 2.0 mm wire.\n"
                                  "  4. Sweep again: that sweep as --after, with --changed-by -91.8mm, gives the rest "
                                  "of the change.\n"
                                  "  5. Tuning: slide the bar 1 cm toward the feed point: "),
              std::string::npos)
        << one_report.out;
    // 42.0 mm halved gives 21.0 mm at each end.
    const Outcome two_report = sweep(two);
    EXPECT_NE(two_report.out.find("  1. Shorten the element by about 42.0 mm in total (21.0 mm at each end) to 9.908 m.\n"),
              std::string::npos)
        << two_report.out;
    // In inches for an element given in inches.
    const Outcome inches = sweep({"s_ri_mhz_r50.s1p", "--frequency", "14.2", "--element-length", "393.7in", "--quiet"});
    // 393.7 in is the element in inches: 3.614 in halved is 1.807, and 393.7 − 3.614 = 390.086.
    EXPECT_NE(inches.out.find("  1. Shorten the element by about 3.614 in in total (1.807 in at each end) to 390.086 in.\n"),
              std::string::npos)
        << inches.out;
    // Without --element-length, no element lines.
    EXPECT_EQ(sweep({"s_ri_mhz_r50.s1p", "--frequency", "14.2", "--quiet"}).out.find("Element:"), std::string::npos);
}

TEST(SweepProgram, PictureTitleGivesTheCutListsLegs) {
    // The picture's title and the cut list give the same legs with the same
    // digits: the length to cut and where the bar goes (coupled model), or
    // the leg alone; for the element as trimmed where the cut list says so.
    struct Row {
        const char* label;
        std::vector<std::string> options;
        std::string title;
    } rows[] = {
        {"coupled, mm", {"--wire", "2mm", "--spacing", "25mm"}, "legs cut "},
        {"coupled, inches, through a line", {"--wire", "0.08in", "--spacing", "1in", "--through", "1m"}, "legs cut "},
        {"the loop alone, cm", {"--wire", "0.2cm", "--spacing", "2.5cm", "--model", "loop"}, "each leg "},
        {"the loop, for the element as trimmed",
         {"--wire", "2mm", "--spacing", "25mm", "--model", "loop", "--element-length", "10m"}, "each leg "},
    };
    // The text after the first 'before' up to the next 'after'. A missing 'before' gives a marker
    // string, so the failure names it; a missing 'after' makes substr run to the end.
    const auto between = [](const std::string& text, const std::string& before, const std::string& after) {
        const std::size_t from = text.find(before);
        if (from == std::string::npos) return std::string("(no '" + before + "')");
        const std::size_t start = from + before.size();
        return text.substr(start, text.find(after, start) - start);
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        TempDir dir;
        std::vector<std::string> arguments{fixtures + "/s_ri_mhz_r50.s1p", "--frequency", "14.2", "--quiet", "--svg",
                                           "run.svg"};
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        const Outcome run = sweep(arguments, dir.path);
        ASSERT_EQ(run.status, 0) << run.err;
        // The title is the text of the bold element with that fill.
        const std::string title = between(read_file(dir.path / "run.svg"), "font-weight=\"bold\" fill=\"#263238\">",
                                          "</text>");
        std::string expected = "Hairpin match at 14.2 MHz: ";
        if (row.title == "legs cut ") {
            // "each cut 17.314 in (439.8 mm) long": the first length, as the title has it
            const std::string cut = between(run.out, "Legs: two, each cut ", " long");
            expected += "legs cut " + cut.substr(0, cut.find(" (")) + ", bar at " +
                        between(run.out, "clamp the bar first at ", " from the feed point");
        } else {
            // The loop's leg up to its first comma, without the bracketed inches.
            const std::string leg = between(run.out, "Legs: two, each ", ",");
            expected += "each leg " + leg.substr(0, leg.find(" ("));
        }
        EXPECT_EQ(title, expected) << run.out;
    }
}

TEST(SweepProgram, ThroughToAnOpenCircuitIsADataError) {
    // A lossless line has tanh(gl) = j t exactly, whatever its impedance;
    // with Z0 = 50 t (as the program rounds it, written as the shortest
    // decimal that reads back to it) a point measured as -50j makes
    // Z0 - Zm tanh(gl) = 50 t - 50 t = 0.
    const hairpin::sweep::FeedLine line{{1.0, hairpin::sweep::LengthUnit::m}, 0.66, 50.0, 0.0, 14.25e6};
    const std::complex<double> t = hairpin::sweep::portable_tanh(hairpin::sweep::line_propagation(line, 14.2e6));
    // Lossless, so tanh has no real part at all, which the exact 0 below relies on.
    ASSERT_EQ(t.real(), 0.0);
    // Negating is exact, so z0 is the same double as 50 × Im t, written as the negation of the
    // point's −50 × Im t.
    const double z0 = -(-50.0 * t.imag());
    // A positive Z0 needs Im t > 0; otherwise --through-z0 would be refused as a usage error.
    ASSERT_GT(z0, 0.0);
    TempDir dir;
    // 14.2 MHz is the open point. 14.3 MHz only gives the sweep a second point around F = 14.25.
    std::ofstream(dir.path / "open.csv") << "Frequency (MHz),R,X\n14.2,0,-50\n14.3,25,-30\n";
    // shortest(z0) reads back as z0 itself, so the product cancels exactly to 0.
    const Outcome run = sweep({"open.csv", "--frequency", "14.25", "--through", "1m", "--through-z0",
                               hairpin::sweep::shortest(z0)},
                              dir.path);
    EXPECT_EQ(run.status, 1);
    // The error names the point, the measured value and why it cannot be moved, with status 1 and
    // no report.
    EXPECT_EQ(run.err, "hairpin-sweep: open.csv: at 14.2 MHz the measured 0 - j50 ohms cannot be moved to the feed "
                       "point: Z0 - Zm tanh(gl) is 0 (an open circuit there)\n");
    EXPECT_EQ(run.out, "");
}

}  // namespace
