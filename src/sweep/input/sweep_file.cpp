// The sweep reader: lines from the stream in fixed-size chunks (a line may
// not exceed max_line_length), told apart as Touchstone 1.x, Touchstone 2.0 or
// CSV by the first line that is neither blank nor a "!" comment, then read
// point by point into the sweep. Only the points are kept.
//
// Decisions taken here, beyond the file formats' own rules:
// - S = 1 exactly (and Y = 0) is an open circuit, whose impedance is
//   infinite: an error, as is any conversion whose result is not finite.
// - A frequency is read in its unit by moving the decimal exponent, so
//   "14.2" MHz is the double nearest 14200000 Hz, not 14.2 * 1e6.
// - A 1-port data set is a frequency and a pair; the pair may follow on the
//   next line (the formats never split a pair). Any other count is an error.
// - Touchstone 1.x: data before any option line takes the defaults
//   (GHz S MA R 50); an option line after the data is an error; a second
//   option line before the data is ignored, as the format says.
// - CSV: the header's delimiter is the one of ',' ';' tab it holds most of;
//   every row has as many fields as the header; a decimal comma is malformed.
#include "sweep/input/sweep_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>

namespace hairpin::sweep {

namespace {

constexpr std::size_t max_line_length = std::size_t{1} << 20;
constexpr std::size_t chunk_size = std::size_t{1} << 16;

// The stream as lines, without their terminators (LF, CRLF or a lone CR),
// a UTF-8 byte-order mark dropped from the first.
class LineSource {
public:
    explicit LineSource(std::istream& input) : input_(input), chunk_(chunk_size) {}

    // The next line, or nothing at the end of the stream. too_long() tells a
    // line over max_line_length from the end.
    std::optional<std::string_view> next() {
        assembled_.clear();
        bool in_assembled = false;
        for (;;) {
            if (position_ == filled_ && !refill()) {
                if (!in_assembled) return std::nullopt;
                return finish(assembled_);
            }
            if (skip_lf_) {
                skip_lf_ = false;
                if (chunk_[position_] == '\n') {
                    ++position_;
                    continue;
                }
            }
            const char* begin = chunk_.data() + position_;
            const char* end = chunk_.data() + filled_;
            const char* stop = line_end(begin, end);
            const std::size_t length = static_cast<std::size_t>(stop - begin);
            if (assembled_.size() + length > max_line_length) {
                too_long_ = true;
                ++number_;
                return std::nullopt;
            }
            if (stop == end) {
                assembled_.append(begin, length);
                in_assembled = true;
                position_ = filled_;
                continue;
            }
            skip_lf_ = (*stop == '\r');
            position_ = static_cast<std::size_t>(stop - chunk_.data()) + 1;
            if (!in_assembled) return finish(std::string_view(begin, length));
            assembled_.append(begin, length);
            return finish(assembled_);
        }
    }

    std::size_t number() const { return number_; }
    bool too_long() const { return too_long_; }

private:
    // The first CR or LF in [begin, end), or end: the LF by memchr, then a CR
    // before it (rare) by memchr again.
    static const char* line_end(const char* begin, const char* end) {
        const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', static_cast<std::size_t>(end - begin)));
        const char* limit = lf ? lf : end;
        const auto* cr = static_cast<const char*>(std::memchr(begin, '\r', static_cast<std::size_t>(limit - begin)));
        return cr ? cr : limit;
    }

    bool refill() {
        if (!input_) return false;
        input_.read(chunk_.data(), static_cast<std::streamsize>(chunk_.size()));
        filled_ = static_cast<std::size_t>(input_.gcount());
        position_ = 0;
        return filled_ != 0;
    }

    std::string_view finish(std::string_view line) {
        ++number_;
        if (number_ == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
        return line;
    }

    std::istream& input_;
    std::vector<char> chunk_;
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
    bool skip_lf_ = false;
    bool too_long_ = false;
    std::size_t number_ = 0;
    std::string assembled_;
};

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

std::string_view trim(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view strip_comment(std::string_view line) {
    const auto bang = line.find('!');
    if (bang != std::string_view::npos) line = line.substr(0, bang);
    return trim(line);
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowered(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = lower(c);
    return result;
}

// Splits on blanks into at most `capacity` tokens; returns how many there
// were in all (more than capacity: only the first capacity are stored).
template <std::size_t capacity>
std::size_t split_blanks(std::string_view text, std::array<std::string_view, capacity>& tokens) {
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_blank(text[i])) ++i;
        if (i == text.size()) break;
        const std::size_t start = i;
        while (i < text.size() && !is_blank(text[i])) ++i;
        if (count < capacity) tokens[count] = text.substr(start, i - start);
        ++count;
    }
    return count;
}

// A frequency in a message: "14000000", "14000000.5", "1e+20".
std::string shortest(double value) {
    std::array<char, 64> buffer{};
    const auto format = std::abs(value) < 1e15 ? std::chars_format::fixed : std::chars_format::general;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format);
    return std::string(buffer.data(), result.ptr);
}

std::string quoted(std::string_view token) {
    constexpr std::size_t shown = 40;
    // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on a
    // literal + std::string chain.
    std::string text = "'";
    text.append(token.substr(0, std::min(token.size(), shown)));
    if (token.size() > shown) text.append("...");
    text.append("'");
    return text;
}

// A decimal number (a leading '+' allowed), finite. An empty optional with
// the message on failure.
std::optional<double> parse_number(std::string_view token, std::string& message) {
    std::string_view text = token;
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::invalid_argument || result.ptr != text.data() + text.size() || text.empty()) {
        message = "malformed number " + quoted(token);
        return std::nullopt;
    }
    if (result.ec == std::errc::result_out_of_range) {
        message = "number out of range " + quoted(token);
        return std::nullopt;
    }
    if (!std::isfinite(value)) {
        message = "not a finite number " + quoted(token);
        return std::nullopt;
    }
    return value;
}

// A frequency written in a unit of 10^shift hertz, in hertz: the decimal
// exponent moved by shift, then rounded once.
std::optional<double> parse_frequency(std::string_view token, int shift, std::string& message) {
    const auto plain = parse_number(token, message);
    if (!plain) return std::nullopt;
    if (*plain < 0.0) {
        message = "negative frequency " + quoted(token);
        return std::nullopt;
    }
    if (shift == 0) return plain;
    std::string_view mantissa = token;
    long exponent = 0;
    const auto e = token.find_first_of("eE");
    if (e != std::string_view::npos) {
        mantissa = token.substr(0, e);
        std::string_view digits = token.substr(e + 1);
        if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
        const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
        if (result.ec != std::errc() || result.ptr != digits.data() + digits.size() || exponent > 100000 ||
            exponent < -100000) {
            return *plain * std::pow(10.0, shift);  // an absurd exponent: the value tells
        }
    }
    std::string scaled(mantissa);
    scaled += 'e';
    scaled += std::to_string(exponent + shift);
    std::string ignored;
    const auto value = parse_number(scaled, ignored);
    if (!value) {
        message = "frequency out of range " + quoted(token);
        return std::nullopt;
    }
    return value;
}

enum class Parameter { s, z, y };
enum class DataFormat { ri, ma, db };

struct Options {
    int shift = 9;  // GHz
    Parameter parameter = Parameter::s;
    DataFormat format = DataFormat::ma;
    double reference = 50.0;
};

struct Failure {
    std::size_t line = 0;
    std::string message;
};

// The pair (a, b) in the file's format as a complex value (re, im).
void to_complex(DataFormat format, double a, double b, double& re, double& im) {
    constexpr double degree = 3.14159265358979323846 / 180.0;
    switch (format) {
        case DataFormat::ri:
            re = a;
            im = b;
            return;
        case DataFormat::ma:
            re = a * std::cos(b * degree);
            im = a * std::sin(b * degree);
            return;
        case DataFormat::db: {
            const double magnitude = std::pow(10.0, a / 20.0);
            re = magnitude * std::cos(b * degree);
            im = magnitude * std::sin(b * degree);
            return;
        }
    }
}

// The impedance of one data pair. normalised: Z and Y are relative to the
// reference (Touchstone 1.x); otherwise in ohms and siemens (2.0).
bool to_impedance(const Options& options, bool normalised, double a, double b, SweepPoint& point,
                  std::string& message) {
    double re = 0.0;
    double im = 0.0;
    to_complex(options.format, a, b, re, im);
    const double r0 = options.reference;
    switch (options.parameter) {
        case Parameter::s: {
            if (re == 1.0 && im == 0.0) {
                message = "S = 1: an open circuit, whose impedance is infinite";
                return false;
            }
            // Z = R0 (1 + S) / (1 - S), the quotient written out.
            const double denominator = (1.0 - re) * (1.0 - re) + im * im;
            point.r_ohm = r0 * (((1.0 - re) * (1.0 + re) - im * im) / denominator);
            point.x_ohm = r0 * ((2.0 * im) / denominator);
            break;
        }
        case Parameter::z:
            point.r_ohm = normalised ? r0 * re : re;
            point.x_ohm = normalised ? r0 * im : im;
            break;
        case Parameter::y: {
            if (re == 0.0 && im == 0.0) {
                message = "Y = 0: an open circuit, whose impedance is infinite";
                return false;
            }
            // Z = 1 / Y, with Y = y / R0 when normalised: Z = R0 / y.
            const double scale = normalised ? r0 : 1.0;
            const double magnitude2 = re * re + im * im;
            point.r_ohm = scale * (re / magnitude2);
            point.x_ohm = scale * (-im / magnitude2);
            break;
        }
    }
    if (!std::isfinite(point.r_ohm) || !std::isfinite(point.x_ohm)) {
        message = "the impedance is not finite (out of range near an open circuit)";
        return false;
    }
    return true;
}

// Appends a point, checking the order of the frequencies.
bool append_point(Sweep& sweep, const SweepPoint& point, std::string& message) {
    if (!sweep.points.empty() && !(point.frequency_hz > sweep.points.back().frequency_hz)) {
        message = "frequencies must increase: " + shortest(point.frequency_hz) + " Hz follows " +
                  shortest(sweep.points.back().frequency_hz) + " Hz";
        return false;
    }
    sweep.points.push_back(point);
    return true;
}

// ---------------------------------------------------------------- Touchstone

std::optional<Failure> parse_option_line(std::string_view body, std::size_t line, Options& options) {
    std::array<std::string_view, 16> tokens{};
    const std::size_t count = split_blanks(body, tokens);
    if (count > tokens.size()) return Failure{line, "too many fields in the option line"};
    bool unit_seen = false, parameter_seen = false, format_seen = false, reference_seen = false;
    auto twice = [&](const char* what) { return Failure{line, std::string("two ") + what + " in the option line"}; };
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
            return Failure{line, std::string(token == "h" ? "H" : "G") +
                                     " parameters are 2-port data: only 1-port S, Z or Y sweeps are read"};
        } else if (token == "ri" || token == "ma" || token == "db") {
            if (format_seen) return twice("data formats");
            format_seen = true;
            options.format = token == "ri" ? DataFormat::ri : token == "ma" ? DataFormat::ma : DataFormat::db;
        } else if (token == "r") {
            if (reference_seen) return twice("reference resistances");
            reference_seen = true;
            if (i + 1 == count) return Failure{line, "R without its resistance in the option line"};
            std::string message;
            const auto value = parse_number(tokens[++i], message);
            if (!value) return Failure{line, message + " after R in the option line"};
            if (!(*value > 0.0)) return Failure{line, "the reference resistance must be positive, not " + quoted(tokens[i])};
            options.reference = *value;
        } else {
            return Failure{line, "unknown field " + quoted(tokens[i]) + " in the option line"};
        }
    }
    return std::nullopt;
}

// The data sets of a 1-port file: "f a b", or "f" then "a b" on the next line.
class DataSets {
public:
    DataSets(Sweep& sweep, const Options& options, bool normalised)
        : sweep_(sweep), options_(options), normalised_(normalised) {}

    std::optional<Failure> line(std::string_view body, std::size_t number) {
        std::array<std::string_view, 3> tokens{};
        const std::size_t count = split_blanks(body, tokens);
        if (count == 0) return std::nullopt;
        if (pending_) {
            if (count != 2) return Failure{pending_line_, "expected 3 numbers, found 1 (and " + std::to_string(count) +
                                                              " on line " + std::to_string(number) + ")"};
            pending_ = false;
            return complete(pending_token_, tokens[0], tokens[1], number);
        }
        if (count == 3) return complete(std::string(tokens[0]), tokens[1], tokens[2], number);
        if (count == 1) {
            std::string message;
            if (!parse_number(tokens[0], message)) return Failure{number, message};
            pending_ = true;
            pending_line_ = number;
            pending_token_ = std::string(tokens[0]);
            return std::nullopt;
        }
        std::string message = "expected 3 numbers, found " + std::to_string(count);
        if (count == 9) message += ", as in 2-port data: only 1-port sweeps are read";
        return Failure{number, message};
    }

    std::optional<Failure> finish() const {
        if (pending_) return Failure{pending_line_, "expected 3 numbers, found 1"};
        return std::nullopt;
    }

    std::size_t count() const { return sweep_.points.size(); }

private:
    std::optional<Failure> complete(const std::string& frequency, std::string_view a, std::string_view b,
                                    std::size_t number) {
        std::string message;
        SweepPoint point{};
        const auto f = parse_frequency(frequency, options_.shift, message);
        if (!f) return Failure{number, message};
        const auto first = parse_number(a, message);
        if (!first) return Failure{number, message};
        const auto second = parse_number(b, message);
        if (!second) return Failure{number, message};
        point.frequency_hz = *f;
        if (!to_impedance(options_, normalised_, *first, *second, point, message)) return Failure{number, message};
        if (!append_point(sweep_, point, message)) return Failure{number, message};
        return std::nullopt;
    }

    Sweep& sweep_;
    const Options& options_;
    bool normalised_;
    bool pending_ = false;
    std::size_t pending_line_ = 0;
    std::string pending_token_;
};

std::optional<Failure> read_touchstone_1(LineSource& lines, std::string_view first, Sweep& sweep) {
    sweep.format = SweepFormat::touchstone_1;
    Options options;
    bool option_line_seen = false;
    DataSets data(sweep, options, true);
    std::optional<std::string_view> line = first;
    for (; line; line = lines.next()) {
        const std::string_view body = strip_comment(*line);
        if (body.empty()) continue;
        if (body.front() == '#') {
            if (data.count() > 0) return Failure{lines.number(), "option line after the data"};
            if (option_line_seen) continue;  // only the first counts
            option_line_seen = true;
            if (auto failure = parse_option_line(body.substr(1), lines.number(), options)) return failure;
            sweep.reference_ohm = options.reference;
            continue;
        }
        if (body.front() == '[')
            return Failure{lines.number(), "keyword " + quoted(body) + " in a version 1 file (2.0 begins with [Version] 2.0)"};
        if (auto failure = data.line(body, lines.number())) return failure;
    }
    if (lines.too_long()) return Failure{lines.number(), "line longer than " + std::to_string(max_line_length) + " characters"};
    if (auto failure = data.finish()) return failure;
    return std::nullopt;
}

// "[Number of Ports] 1" -> keyword "number of ports", argument "1".
bool split_keyword(std::string_view body, std::string& keyword, std::string_view& argument) {
    const auto close = body.find(']');
    if (body.empty() || body.front() != '[' || close == std::string_view::npos) return false;
    keyword.clear();
    bool space = false;
    for (char c : body.substr(1, close - 1)) {
        if (is_blank(c)) {
            space = !keyword.empty();
            continue;
        }
        if (space) keyword += ' ';
        space = false;
        keyword += lower(c);
    }
    argument = trim(body.substr(close + 1));
    return true;
}

std::optional<long> parse_count(std::string_view argument) {
    long value = 0;
    const auto result = std::from_chars(argument.data(), argument.data() + argument.size(), value);
    if (argument.empty() || result.ec != std::errc() || result.ptr != argument.data() + argument.size()) return std::nullopt;
    return value;
}

std::optional<Failure> read_touchstone_2(LineSource& lines, std::string_view first, Sweep& sweep) {
    sweep.format = SweepFormat::touchstone_2;
    Options options;
    DataSets data(sweep, options, false);
    bool option_line_seen = false, ports_seen = false, in_data = false, ended = false, in_information = false;
    std::optional<long> frequencies;
    std::optional<double> reference;
    bool reference_pending = false;
    std::size_t end_line = 0;
    std::string keyword;
    std::string_view argument;
    std::optional<std::string_view> line = first;
    bool version_seen = false;
    for (; line && !ended; line = lines.next()) {
        const std::size_t number = lines.number();
        const std::string_view body = strip_comment(*line);
        if (body.empty()) continue;
        if (in_information) {
            if (split_keyword(body, keyword, argument) && keyword == "end information") in_information = false;
            continue;
        }
        if (reference_pending) {
            if (body.front() != '[' && body.front() != '#') {
                std::array<std::string_view, 2> tokens{};
                if (split_blanks(body, tokens) != 1) return Failure{number, "[Reference] of a 1-port file holds one resistance"};
                std::string message;
                const auto value = parse_number(tokens[0], message);
                if (!value) return Failure{number, message};
                if (!(*value > 0.0)) return Failure{number, "the reference resistance must be positive, not " + quoted(tokens[0])};
                reference = *value;
                reference_pending = false;
                continue;
            }
            return Failure{number, "[Reference] without its resistance"};
        }
        if (body.front() == '#') {
            if (in_data) return Failure{number, "option line inside the network data"};
            if (option_line_seen) continue;
            option_line_seen = true;
            if (auto failure = parse_option_line(body.substr(1), number, options)) return failure;
            continue;
        }
        if (!split_keyword(body, keyword, argument)) {
            if (!in_data) return Failure{number, "data before [Network Data]"};
            if (auto failure = data.line(body, number)) return failure;
            continue;
        }
        if (!version_seen) {
            // The caller saw [Version] first.
            version_seen = true;
            if (argument != "2.0" && argument != "2.1")
                return Failure{number, "unsupported [Version] " + quoted(argument) + ": 2.0 and 2.1 are read"};
            continue;
        }
        if (in_data && keyword != "end" && keyword != "noise data")
            return Failure{number, "keyword [" + keyword + "] inside the network data"};
        if (keyword == "version") {
            return Failure{number, "a second [Version]"};
        } else if (keyword == "number of ports") {
            const auto ports = parse_count(argument);
            if (!ports || *ports < 1) return Failure{number, "[Number of Ports] needs a positive whole number"};
            if (*ports != 1)
                return Failure{number, std::to_string(*ports) + "-port data: only 1-port sweeps are read"};
            ports_seen = true;
        } else if (keyword == "two-port data order" || keyword == "matrix format" ||
                   keyword == "number of noise frequencies" || keyword == "mixed-mode order") {
            // Meaningless for one port; nothing to read.
        } else if (keyword == "number of frequencies") {
            const auto count = parse_count(argument);
            if (!count || *count < 1) return Failure{number, "[Number of Frequencies] needs a positive whole number"};
            frequencies = *count;
            // A hint only: a hostile count must not reserve more than a
            // little; the vector grows with the points actually read.
            sweep.points.reserve(static_cast<std::size_t>(std::min<long>(*count, 1L << 16)));
        } else if (keyword == "reference") {
            if (argument.empty()) {
                reference_pending = true;
                continue;
            }
            std::array<std::string_view, 2> tokens{};
            if (split_blanks(argument, tokens) != 1) return Failure{number, "[Reference] of a 1-port file holds one resistance"};
            std::string message;
            const auto value = parse_number(tokens[0], message);
            if (!value) return Failure{number, message};
            if (!(*value > 0.0)) return Failure{number, "the reference resistance must be positive, not " + quoted(tokens[0])};
            reference = *value;
        } else if (keyword == "begin information") {
            in_information = true;
        } else if (keyword == "network data") {
            if (!option_line_seen) return Failure{number, "no option line (# ...) before [Network Data]"};
            if (!ports_seen) return Failure{number, "no [Number of Ports] before [Network Data]"};
            if (!frequencies) return Failure{number, "no [Number of Frequencies] before [Network Data]"};
            if (reference) options.reference = *reference;
            sweep.reference_ohm = options.reference;
            in_data = true;
        } else if (keyword == "noise data") {
            return Failure{number, "noise data belongs to 2-port files: only 1-port sweeps are read"};
        } else if (keyword == "end") {
            if (!in_data) return Failure{number, "[End] before [Network Data]"};
            ended = true;
            end_line = number;
        } else {
            return Failure{number, "unknown keyword [" + keyword + "]"};
        }
    }
    if (lines.too_long()) return Failure{lines.number(), "line longer than " + std::to_string(max_line_length) + " characters"};
    if (auto failure = data.finish()) return failure;
    if (!in_data) return Failure{lines.number(), "no [Network Data] in the file"};
    if (!ended) return Failure{lines.number(), "missing [End] after the network data"};
    if (frequencies && static_cast<std::size_t>(*frequencies) != sweep.points.size())
        return Failure{end_line, "[Number of Frequencies] is " + std::to_string(*frequencies) + " but " +
                                     std::to_string(sweep.points.size()) + " were read"};
    return std::nullopt;
}

// ----------------------------------------------------------------------- CSV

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

std::optional<Failure> read_csv(LineSource& lines, std::string_view header, Sweep& sweep) {
    sweep.format = SweepFormat::csv;
    sweep.reference_ohm = 50.0;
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
    if (!frequency_index) {
        if (frequency_without_unit)
            return Failure{header_line, "the frequency column names no unit (Hz, kHz, MHz or GHz)"};
        return Failure{header_line, "no frequency column (e.g. \"Frequency (MHz)\") in the header"};
    }
    if (!r_index) return Failure{header_line, "no resistance column (e.g. \"R\") in the header"};
    if (!x_index) return Failure{header_line, "no reactance column (e.g. \"X\") in the header"};

    for (auto line = lines.next(); line; line = lines.next()) {
        if (trim(*line).empty()) continue;
        split_fields(*line, delimiter, fields);
        const std::size_t number = lines.number();
        if (fields.size() != columns)
            return Failure{number, "expected " + std::to_string(columns) + " fields, found " + std::to_string(fields.size())};
        std::string message;
        const auto f = parse_frequency(fields[*frequency_index], shift, message);
        if (!f) return Failure{number, message};
        const auto r = parse_number(fields[*r_index], message);
        if (!r) return Failure{number, message};
        const auto x = parse_number(fields[*x_index], message);
        if (!x) return Failure{number, message};
        if (!append_point(sweep, SweepPoint{*f, *r, *x}, message)) return Failure{number, message};
    }
    if (lines.too_long()) return Failure{lines.number(), "line longer than " + std::to_string(max_line_length) + " characters"};
    return std::nullopt;
}

bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A CSV header: a comma or a semicolon (never in Touchstone), or a tab and
// letters other than an exponent's e.
bool looks_like_csv_header(std::string_view line) {
    if (line.find_first_of(",;") != std::string_view::npos) return true;
    if (line.find('\t') == std::string_view::npos) return false;
    return std::any_of(line.begin(), line.end(), [](char c) { return is_alpha(c) && c != 'e' && c != 'E'; });
}

}  // namespace

SweepReadResult read_sweep(std::istream& input) {
    SweepReadResult result;
    LineSource lines(input);
    std::optional<std::string_view> first;
    while ((first = lines.next())) {
        if (!strip_comment(*first).empty()) break;
    }
    std::optional<Failure> failure;
    if (!first) {
        if (lines.too_long())
            failure = Failure{lines.number(), "line longer than " + std::to_string(max_line_length) + " characters"};
    } else {
        const std::string_view body = strip_comment(*first);
        std::string keyword;
        std::string_view argument;
        if (body.front() == '[') {
            if (split_keyword(body, keyword, argument) && keyword == "version")
                failure = read_touchstone_2(lines, *first, result.sweep);
            else
                failure = Failure{lines.number(), "a Touchstone 2.0 file begins with [Version]"};
        } else if (body.front() != '#' && looks_like_csv_header(trim(*first))) {
            failure = read_csv(lines, trim(*first), result.sweep);
        } else {
            failure = read_touchstone_1(lines, *first, result.sweep);
        }
    }
    if (!failure && result.sweep.points.empty()) failure = Failure{0, "no data: the sweep is empty"};
    if (failure) {
        result.line = failure->line;
        result.message = std::move(failure->message);
        result.sweep.points.clear();
        result.sweep.points.shrink_to_fit();
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace hairpin::sweep
