#include "sweep/input/touchstone_data.h"

#include <array>

#include "sweep/input/sweep_fields.h"
#include "sweep/input/sweep_lines.h"

namespace hairpin::sweep {
namespace {

ReadFailure reference_not_positive(std::size_t line, std::string_view field) {
    return {line, "the reference resistance must be positive, not " + quoted_field(field)};
}

std::string expected_three_numbers(std::size_t found) {
    return "expected 3 numbers, found " + std::to_string(found);
}

}  // namespace

std::optional<ReadFailure> parse_option_line(std::string_view body, std::size_t line, TouchstoneOptions& options) {
    std::array<std::string_view, 16> tokens{};
    const std::size_t count = split_blanks(body, tokens);
    if (count > tokens.size()) return ReadFailure{line, "too many fields in the option line"};
    bool unit_seen = false, parameter_seen = false, format_seen = false, reference_seen = false;
    auto twice = [&](const char* what) { return ReadFailure{line, std::string("two ") + what + " in the option line"}; };
    for (std::size_t i = 0; i < count; ++i) {
        const std::string token = lowered(tokens[i]);
        if (token == "hz" || token == "khz" || token == "mhz" || token == "ghz") {
            if (unit_seen) return twice("frequency units");
            unit_seen = true;
            options.shift = token == "hz" ? 0 : token == "khz" ? 3 : token == "mhz" ? 6 : 9;
        } else if (token == "s" || token == "z" || token == "y") {
            if (parameter_seen) return twice("parameter types");
            parameter_seen = true;
            options.parameter = token == "s" ? Parameter::s : token == "z" ? Parameter::z : Parameter::y;
        } else if (token == "h" || token == "g") {
            return ReadFailure{line, std::string(token == "h" ? "H" : "G") +
                                         " parameters are 2-port data: only 1-port S, Z or Y sweeps are read"};
        } else if (token == "ri" || token == "ma" || token == "db") {
            if (format_seen) return twice("data formats");
            format_seen = true;
            options.format = token == "ri" ? PairFormat::ri : token == "ma" ? PairFormat::ma : PairFormat::db;
        } else if (token == "r") {
            if (reference_seen) return twice("reference resistances");
            reference_seen = true;
            if (i + 1 == count) return ReadFailure{line, "R without its resistance in the option line"};
            std::string message;
            const auto value = number_field(tokens[++i], message);
            if (!value) return ReadFailure{line, message + " after R in the option line"};
            if (!(*value > 0.0)) return reference_not_positive(line, tokens[i]);
            options.reference_ohm = *value;
        } else {
            return ReadFailure{line, "unknown field " + quoted_field(tokens[i]) + " in the option line"};
        }
    }
    return std::nullopt;
}

std::optional<ReadFailure> parse_reference(std::string_view text, std::size_t line, double& reference_ohm) {
    std::array<std::string_view, 2> tokens{};
    if (split_blanks(text, tokens) != 1) return ReadFailure{line, "[Reference] of a 1-port file holds one resistance"};
    std::string message;
    const auto value = number_field(tokens[0], message);
    if (!value) return ReadFailure{line, message};
    if (!(*value > 0.0)) return reference_not_positive(line, tokens[0]);
    reference_ohm = *value;
    return std::nullopt;
}

std::optional<ReadFailure> DataSets::line(std::string_view body, std::size_t number) {
    std::array<std::string_view, 3> tokens{};
    const std::size_t count = split_blanks(body, tokens);
    if (count == 0) return std::nullopt;
    if (pending_) {
        if (count != 2) {
            return ReadFailure{pending_line_, expected_three_numbers(1) + " (and " + std::to_string(count) +
                                                  " on line " + std::to_string(number) + ")"};
        }
        pending_ = false;
        return complete(pending_token_, tokens[0], tokens[1], number);
    }
    if (count == 3) return complete(tokens[0], tokens[1], tokens[2], number);
    if (count == 1) {
        std::string message;
        if (!number_field(tokens[0], message)) return ReadFailure{number, message};
        pending_ = true;
        pending_line_ = number;
        pending_token_ = std::string(tokens[0]);
        return std::nullopt;
    }
    std::string message = expected_three_numbers(count);
    if (count == 9) message += ", as in 2-port data: only 1-port sweeps are read";
    return ReadFailure{number, message};
}

std::optional<ReadFailure> DataSets::finish() const {
    if (pending_) return ReadFailure{pending_line_, expected_three_numbers(1)};
    return std::nullopt;
}

std::optional<ReadFailure> DataSets::complete(std::string_view frequency, std::string_view a, std::string_view b,
                                              std::size_t number) {
    std::string message;
    SweepPoint point{};
    const auto f = frequency_field(frequency, options_.shift, message);
    if (!f) return ReadFailure{number, message};
    const auto first = number_field(a, message);
    if (!first) return ReadFailure{number, message};
    const auto second = number_field(b, message);
    if (!second) return ReadFailure{number, message};
    point.frequency_hz = *f;
    const PairMeaning meaning{options_.parameter, options_.format, options_.reference_ohm, normalised_};
    if (!pair_to_impedance(meaning, *first, *second, point, message)) return ReadFailure{number, message};
    if (!append_point(sweep_, point, message)) return ReadFailure{number, message};
    return std::nullopt;
}

}  // namespace hairpin::sweep
