// CSV: a header naming the columns, then one row per point. The delimiter
// is the one of ',' ';' tab the header holds most of; every row has as many
// fields as the header; a decimal comma is malformed. The header needs a
// frequency column naming its unit and R and X columns (in ohms); other
// columns are left alone. The reference resistance is 50 ohms.
//   "Frequency (MHz),R,X\n14,25,-30\n"          -> {14e6 Hz, 25 - 30j}
//   "Freq [Hz];|Z|;Rs;Xs\n14000000;39;25;-30\n" -> {14e6 Hz, 25 - 30j}
//   "Frequency,R,X\n"                           -> fails on line 1: "the frequency
//                                                   column names no unit (Hz, kHz, MHz or GHz)"
// A frequency column that names no unit takes, when the reader is told the
// design frequency F, the one of Hz, kHz and MHz that puts F between the
// first and last rows, with a warning that names it; none or several: an
// error on the header's line. Each row's frequency is then its decimal
// scaled once, as with a named unit.
//   "frequency,R,X\n14000,25,-30\n14350,26,-20\n", F 14.2 MHz
//     -> 14e6 and 14.35e6 Hz; "the frequency column names no unit: taken as kHz, which puts
//        the design frequency 14.2 MHz inside the sweep (14 to 14.35 MHz) ..."
#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sweep/input/sweep_fields.h"
#include "sweep/input/sweep_formats.h"
#include "sweep/numbers/number_text.h"

namespace hairpin::sweep {
namespace {

// The header name with only its letters and digits, lowered:
// "Frequency (MHz)" -> "frequencymhz", "R (ohm)" -> "rohm".
std::string compact_name(std::string_view name) {
    std::string result;
    for (char c : name) {
        const char l = lower(c);
        if ((l >= 'a' && l <= 'z') || (l >= '0' && l <= '9')) result += l;
    }
    return result;
}

bool ends_with(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}
bool starts_with(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

// A frequency column's unit shift, or nothing when the name is not one:
// "Frequency (MHz)", "Freq [Hz]", "freq_khz", "F (GHz)", "Frequency in Hz", "MHz".
std::optional<int> frequency_column(std::string_view name, bool& without_unit) {
    std::string text = compact_name(name);
    static constexpr std::array<std::pair<std::string_view, int>, 4> units{
        {{"ghz", 9}, {"mhz", 6}, {"khz", 3}, {"hz", 0}}};
    for (const auto& [unit, shift] : units) {
        if (!ends_with(text, unit)) continue;
        std::string_view rest = std::string_view(text).substr(0, text.size() - unit.size());
        if (ends_with(rest, "in")) rest.remove_suffix(2);
        if (rest.empty() || rest == "f" || starts_with(rest, "freq")) return shift;
        return std::nullopt;
    }
    if (starts_with(text, "freq")) without_unit = true;
    return std::nullopt;
}

// Whether the name is a resistance (R) or reactance (X) column:
// "R", "Rs", "R (ohm)", "Resistance", "Re(Z)"; "X", "Xs", "jX", "Im(Z)".
// A bare "Real" or "Imag" is not taken: exports name S11's parts so.
bool named_as(std::string_view name, bool resistance) {
    std::string text = compact_name(name);
    for (std::string_view unit : {"ohms", "ohm"}) {
        if (ends_with(text, unit)) {
            text.resize(text.size() - unit.size());
            break;
        }
    }
    static constexpr std::array<std::string_view, 7> r_names{"r", "rs", "resistance", "rez", "zre", "zreal", "realz"};
    static constexpr std::array<std::string_view, 9> x_names{"x", "xs", "jx", "jxs", "reactance", "imz", "zim",
                                                             "zimag", "imagz"};
    if (resistance) return std::find(r_names.begin(), r_names.end(), text) != r_names.end();
    return std::find(x_names.begin(), x_names.end(), text) != x_names.end();
}

// Splits a row at the delimiter; fields lose their blanks and enclosing quotes.
void split_fields(std::string_view row, char delimiter, std::vector<std::string_view>& fields) {
    fields.clear();
    std::size_t start = 0;
    for (;;) {
        const auto stop = row.find(delimiter, start);
        std::string_view field = trim(row.substr(start, stop == std::string_view::npos ? row.npos : stop - start));
        if (field.size() >= 2 && field.front() == '"' && field.back() == '"') field = trim(field.substr(1, field.size() - 2));
        fields.push_back(field);
        if (stop == std::string_view::npos) break;
        start = stop + 1;
    }
}

bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The units a column without one may be in, and their shifts.
constexpr std::array<std::pair<std::string_view, int>, 3> guessed_units{{{"Hz", 0}, {"kHz", 3}, {"MHz", 6}}};

// The frequencies of a column without a unit, read in each guessed unit
// (the decimal scaled once; NaN where it does not fit a double), and the
// unit that puts the design frequency inside them.
class UnitGuess {
public:
    explicit UnitGuess(double design_hz) : design_hz_(design_hz) {}
    void add(std::string_view field) {
        for (std::size_t u = 0; u < guessed_units.size(); ++u) {
            const std::optional<double> hz = parse_scaled(field, guessed_units[u].second);
            values_[u].push_back(hz ? *hz : std::numeric_limits<double>::quiet_NaN());
        }
    }
    // The one unit that fits, or the error.
    Expected<std::size_t, std::string> choose() const {
        std::vector<std::size_t> fitting;
        for (std::size_t u = 0; u < guessed_units.size(); ++u) {
            const std::vector<double>& v = values_[u];
            if (!v.empty() && design_hz_ >= v.front() && design_hz_ <= v.back()) fitting.push_back(u);
        }
        const std::string lead = "the frequency column names no unit, and ";
        const std::string f = "the design frequency " + mhz_text(design_hz_) + " MHz";
        if (fitting.empty()) {
            return Failure(lead + "read as Hz, kHz or MHz the sweep does not hold " + f +
                           ": name the unit in the header (e.g. \"Frequency (MHz)\")");
        }
        if (fitting.size() > 1) {
            return Failure(lead + "read as " + std::string(guessed_units[fitting[0]].first) + " or as " +
                           std::string(guessed_units[fitting[1]].first) + " the sweep holds " + f +
                           ": name the unit in the header (e.g. \"Frequency (MHz)\")");
        }
        return fitting.front();
    }
    std::string warning(std::size_t u) const {
        return "the frequency column names no unit: taken as " + std::string(guessed_units[u].first) +
               ", which puts the design frequency " + mhz_text(design_hz_) + " MHz inside the sweep (" +
               mhz_text(values_[u].front()) + " to " + mhz_text(values_[u].back()) +
               " MHz); name the unit in the header (e.g. \"Frequency (MHz)\") to be sure";
    }
    double value(std::size_t u, std::size_t row) const { return values_[u][row]; }

private:
    double design_hz_;
    std::array<std::vector<double>, guessed_units.size()> values_;
};

}  // namespace

// A comma or a semicolon (never in Touchstone), or a tab and letters other
// than an exponent's e; never an option line.
bool is_csv(std::string_view first) {
    const std::string_view body = strip_comment(first);
    if (!body.empty() && body.front() == '#') return false;
    const std::string_view line = trim(first);
    if (line.find_first_of(",;") != std::string_view::npos) return true;
    if (line.find('\t') == std::string_view::npos) return false;
    return std::any_of(line.begin(), line.end(), [](char c) { return is_alpha(c) && c != 'e' && c != 'E'; });
}

std::optional<ReadFailure> read_csv(SweepLines& lines, std::string_view first, const SweepReadOptions& options,
                                    Sweep& sweep) {
    sweep.reference_ohm = 50.0;
    const std::string_view header = trim(first);
    const std::size_t header_line = lines.number();
    const auto commas = std::count(header.begin(), header.end(), ',');
    const auto semicolons = std::count(header.begin(), header.end(), ';');
    const auto tabs = std::count(header.begin(), header.end(), '\t');
    const char delimiter = (commas >= semicolons && commas >= tabs) ? ',' : (semicolons >= tabs ? ';' : '\t');
    std::vector<std::string_view> fields;
    split_fields(header, delimiter, fields);
    const std::size_t columns = fields.size();
    std::optional<std::size_t> frequency_index, r_index, x_index;
    int shift = 0;
    bool frequency_without_unit = false;
    for (std::size_t i = 0; i < columns; ++i) {
        if (!frequency_index) {
            if (const auto unit = frequency_column(fields[i], frequency_without_unit)) {
                frequency_index = i;
                shift = *unit;
                continue;
            }
        }
        if (!r_index && named_as(fields[i], true)) r_index = i;
        else if (!x_index && named_as(fields[i], false)) x_index = i;
    }
    // A column that names no unit: read in Hz, and in the others beside.
    std::optional<UnitGuess> guess;
    if (!frequency_index && frequency_without_unit && options.design_hz) {
        for (std::size_t i = 0; i < columns && !frequency_index; ++i) {
            if (starts_with(compact_name(fields[i]), "freq")) frequency_index = i;
        }
        if (frequency_index) {
            guess.emplace(*options.design_hz);
            shift = 0;
        }
    }
    if (!frequency_index) {
        if (frequency_without_unit)
            return ReadFailure{header_line, "the frequency column names no unit (Hz, kHz, MHz or GHz)"};
        return ReadFailure{header_line, "no frequency column (e.g. \"Frequency (MHz)\") in the header"};
    }
    if (!r_index) return ReadFailure{header_line, "no resistance column (e.g. \"R\") in the header"};
    if (!x_index) return ReadFailure{header_line, "no reactance column (e.g. \"X\") in the header"};

    for (auto line = lines.next(); line; line = lines.next()) {
        if (trim(*line).empty()) continue;
        split_fields(*line, delimiter, fields);
        const std::size_t number = lines.number();
        if (fields.size() != columns) {
            return ReadFailure{number,
                               "expected " + std::to_string(columns) + " fields, found " + std::to_string(fields.size())};
        }
        std::string message;
        const auto f = frequency_field(fields[*frequency_index], shift, message);
        if (!f) return ReadFailure{number, message};
        if (guess) guess->add(fields[*frequency_index]);
        const auto r = number_field(fields[*r_index], message);
        if (!r) return ReadFailure{number, message};
        const auto x = number_field(fields[*x_index], message);
        if (!x) return ReadFailure{number, message};
        if (!append_point(sweep, SweepPoint{*f, *r, *x}, message)) return ReadFailure{number, message};
    }
    if (lines.too_long()) return line_too_long(lines.number());
    if (guess && !sweep.points.empty()) {
        const Expected<std::size_t, std::string> unit = guess->choose();
        if (!unit) return ReadFailure{header_line, unit.error()};
        for (std::size_t i = 0; i < sweep.points.size(); ++i) sweep.points[i].frequency_hz = guess->value(*unit, i);
        sweep.warnings.push_back(guess->warning(*unit));
    }
    return std::nullopt;
}

}  // namespace hairpin::sweep
