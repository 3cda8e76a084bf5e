// hairpin-sweep's options, one row each: its long name (also its key in the
// web page's JSON), the kind of value it takes, the value's name and the
// help text for --help, the default, the range of a number, the options it
// needs, and its use (what its value sets in the run's settings). The
// command line registers its options from this table (options.cpp), the
// JSON entry finds its keys in it (web_options.cpp), and check_options
// (sweep_options.h) checks every text by its row: one helper per kind of
// value, the range and the needs from the row. The outputs are rows too,
// one per output_kinds() row, after the others.
//
// A new option is a field of OptionTexts (sweep_options.h), a row here and
// its use (the row's `use`, and what the run does with the setting).
//
// Examples:
//   find_option("through-vf")  -> {number, "VF", range (0, 1], needs "through"}
//   find_option("nec")         -> {path, "PATH", an output, needs "wire" and "spacing"}
//   find_option("quiet")       -> {flag}
//   find_option("frequncy")    -> nullptr
//   number_rule(*find_option("line")) -> "above 0 ohms"
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "sweep/analysis/band_window.h"
#include "sweep/input/sweep_file.h"
#include "sweep/model/lengths.h"

namespace hairpin::sweep {

struct OptionTexts;
struct SweepOptions;

enum class ValueKind {
    number,         // a decimal: "14.2"
    length,         // a positive length with its unit: "2mm"
    signed_length,  // a length with its sign, not 0: "-50mm"
    choice,         // one of the row's choices: "loop"
    band,           // LOW-HIGH in MHz, or all
    source,         // TAG:SEG of NEC-2 output
    path,           // a file's path, "-" for a standard stream
    flag,           // given or not: no value
};

// The bounds of a number: above `low` (or at least it), and at most `high`
// when there is one; `unit` follows the bound in the message (" MHz").
struct NumberRange {
    double low = 0.0;
    bool low_included = false;
    std::optional<double> high{};
    std::string_view unit{};
};

// A text checked by its kind: the number, the length, the choice or path as
// given, the band, the source.
using OptionValue = std::variant<double, Length, std::string, BandRequest, NecSource>;

struct OptionRow {
    std::string_view name{};        // without its dashes: "through-vf"
    ValueKind kind = ValueKind::path;
    std::string_view value_name{};  // "VF" (--help, the manual page)
    std::string_view help{};        // --help's text
    std::string_view default_text{};  // the value when not given; empty: none
    std::string OptionTexts::*text = nullptr;  // where its text goes (not for an output or a flag)
    bool OptionTexts::*flag = nullptr;         // a flag's place
    int output = -1;                // an output's place in output_kinds(); -1 for the others
    bool required = false;
    NumberRange range{};            // a number's bounds
    std::array<std::string_view, 2> needs{};  // options to be given with it ("wire", "spacing")
    std::string_view goes_with{};   // given both or neither: "spacing" for "wire"
    std::string_view choices{};     // a choice's values, blank-separated: "loop stub inductor"
    // What a value sets in the settings, with any rule between options that
    // it alone knows; a usage error, or nothing.
    std::optional<std::string> (*use)(const OptionValue& value, const OptionTexts& texts, SweepOptions& options) = nullptr;
};

// The options in --help's order, the outputs last in output_kinds()' order.
std::span<const OptionRow> option_rows();
const OptionRow* find_option(std::string_view name);

// The text of `row` in `texts` (an output's path too); nullptr for the flag.
std::string* text_of(OptionTexts& texts, const OptionRow& row);
const std::string* text_of(const OptionTexts& texts, const OptionRow& row);

// "above 0 ohms", "above 0 and at most 1", "0 dB or more": what a number of
// the row must be.
std::string number_rule(const OptionRow& row);

}  // namespace hairpin::sweep
