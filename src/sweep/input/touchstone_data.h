// What both Touchstone versions share: the option line and the 1-port data
// sets.
//
// The option line, "# [unit] [parameter] [format] [R n]" in any order and
// case, each at most once; what it leaves out keeps its default:
//   "# MHz S RI R 50"  -> shift 6, S, RI, 50 ohms
//   "#"                -> GHz, S, MA, 50 ohms (the defaults)
//   "# r 75 db Y mhz"  -> shift 6, Y, DB, 75 ohms
//   "# MHz H RI"       -> fails: "H parameters are 2-port data: only 1-port S, Z or Y sweeps are read"
//   "# MHz GHz"        -> fails: "two frequency units in the option line"
//
// A data set is a frequency and a pair, "f a b" on one line or "f" alone then
// "a b" on the next (the formats never split a pair); any other count fails:
//   "14 0.2 -0.1"      -> one point
//   "14", "0.2 -0.1"   -> one point, on the second line
//   "14 0.2"           -> fails: "expected 3 numbers, found 2"
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "sweep/input/data_pair.h"
#include "sweep/input/read_failure.h"
#include "sweep/input/sweep_file.h"

namespace hairpin::sweep {

struct TouchstoneOptions {
    int shift = 9;  // the frequency unit, 10^shift Hz: GHz
    Parameter parameter = Parameter::s;
    PairFormat format = PairFormat::ma;
    double reference_ohm = 50.0;
};

// The option line after its '#', found on line `line`.
std::optional<ReadFailure> parse_option_line(std::string_view body, std::size_t line, TouchstoneOptions& options);

// The text after [Reference] (or on the line after it) as the reference
// resistance of a 1-port file: one positive number.
std::optional<ReadFailure> parse_reference(std::string_view text, std::size_t line, double& reference_ohm);

// The data sets, appended to the sweep as they complete. Z and Y are
// normalised (version 1.x) or not (2.0).
class DataSets {
public:
    DataSets(Sweep& sweep, const TouchstoneOptions& options, bool normalised)
        : sweep_(sweep), options_(options), normalised_(normalised) {}

    // One line of data, its comment stripped, found on line `number`.
    std::optional<ReadFailure> line(std::string_view body, std::size_t number);
    // At the end of the data: a frequency still waiting for its pair fails.
    std::optional<ReadFailure> finish() const;

    std::size_t count() const { return sweep_.points.size(); }

private:
    std::optional<ReadFailure> complete(std::string_view frequency, std::string_view a, std::string_view b,
                                        std::size_t number);

    Sweep& sweep_;
    const TouchstoneOptions& options_;
    bool normalised_;
    bool pending_ = false;
    std::size_t pending_line_ = 0;
    std::string pending_token_;
};

}  // namespace hairpin::sweep
