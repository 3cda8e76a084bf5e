#include "console/value_input.h"

#include <optional>

#include "console/report.h"

namespace hairpin {
namespace {

constexpr std::uint16_t syntax_error = message::syntax_error;
constexpr std::uint16_t conversion_error = message::conversion_error;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_sign(char c) { return c == '+' || c == '-'; }
bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_exponent_letter(char c) {
    return c == 'D' || c == 'd' || c == 'E' || c == 'e' || c == 'Q' || c == 'q';
}
bool is_logical_letter(char c) { return c == 'T' || c == 't' || c == 'F' || c == 'f'; }
bool is_quote(char c) { return c == '\'' || c == '"'; }

// The characters of the current line and the way on to the next one. A
// failure to get a line is kept as its report number.
class Scanner {
public:
    explicit Scanner(LineSource& lines) : lines_(lines) {}

    bool next_line() {
        const LineResult result = lines_.next_line();
        switch (result.status) {
            case LineResult::Status::line:
                // Word by word: a line source stores the view as two words,
                // and copying it whole would read both in one 16-byte load,
                // which waits for the stores instead of taking their data
                // (that wait cost more than the rest of a short read).
                line_ = std::string_view(result.text.data(), result.text.size());
                at_ = 0;
                return true;
            case LineResult::Status::end_of_input:
            case LineResult::Status::failed:
            case LineResult::Status::too_long: error_ = line_failure_message(result.status); break;
        }
        return false;
    }

    bool at_end() const { return at_ >= line_.size(); }
    char peek() const { return line_[at_]; }
    char peek_after() const { return at_ + 1 < line_.size() ? line_[at_ + 1] : '\0'; }
    bool has_after() const { return at_ + 1 < line_.size(); }
    void advance(std::size_t count = 1) { at_ += count; }
    std::uint16_t error() const { return error_; }

    // Passes over blanks, tabs and line ends; false (end of input) if no
    // character comes.
    bool skip_to_character() {
        for (;;) {
            while (!at_end() && is_blank(peek())) advance();
            if (!at_end()) return true;
            if (!next_line()) return false;
        }
    }

    // The characters up to the first of the delimiters, or the line end.
    template <typename IsDelimiter>
    std::string_view take_until(IsDelimiter is_delimiter) {
        const std::size_t start = at_;
        while (!at_end() && !is_delimiter(peek())) advance();
        return line_.substr(start, at_ - start);
    }

private:
    LineSource& lines_;
    std::string_view line_;
    std::size_t at_ = 0;
    std::uint16_t error_ = 0;
};

bool ends_number_token(char c) {
    return is_blank(c) || c == ',' || c == '/' || c == ')' || c == '*';
}


bool ends_answer_text(char c) { return is_blank(c) || c == ',' || c == '/' || c == '\0'; }

// The character check of a number token.
bool passes_character_check(std::string_view token) {
    int points = 0;
    int letters = 0;
    int digits = 0;
    bool sign_seen = false;
    bool digit_since_sign = false;  // since the last sign, or the start
    for (char c : token) {
        if (is_digit(c)) {
            ++digits;
            digit_since_sign = true;
        } else if (is_sign(c)) {
            // A sign may not follow a sign unless a digit stands between them.
            if (sign_seen && !digit_since_sign) return false;
            sign_seen = true;
            digit_since_sign = false;
        } else if (c == '.') {
            if (++points > 1) return false;
        } else if (is_exponent_letter(c)) {
            // An exponent letter needs a digit since the start or the last sign.
            if (++letters > 1 || !digit_since_sign) return false;
        } else {
            return false;
        }
    }
    // A digit must follow the last sign, and there must be a digit at all.
    return digits > 0 && (!sign_seen || digit_since_sign);
}

struct NumberForm {
    DecimalText text;
    bool huge_positive_exponent = false;  // more than six significant exponent digits
    bool huge_negative_exponent = false;
};

std::string_view take_digits(std::string_view token, std::size_t& at) {
    const std::size_t start = at;
    while (at < token.size() && is_digit(token[at])) ++at;
    return token.substr(start, at - start);
}

// The value form of a token that passed the character check: an optional
// sign, digits with an optional point, then optionally an exponent (a letter
// with optional sign and digits, or a sign with digits).
std::optional<NumberForm> parse_number_form(std::string_view token) {
    NumberForm form;
    std::size_t at = 0;
    if (at < token.size() && is_sign(token[at])) form.text.negative = token[at++] == '-';
    form.text.integer_digits = take_digits(token, at);
    if (at < token.size() && token[at] == '.') {
        ++at;
        form.text.fraction_digits = take_digits(token, at);
    }
    if (form.text.integer_digits.empty() && form.text.fraction_digits.empty()) return std::nullopt;

    if (at < token.size()) {
        bool exponent_negative = false;
        std::string_view exponent_digits;
        if (is_exponent_letter(token[at])) {
            ++at;
            if (at < token.size() && is_sign(token[at])) exponent_negative = token[at++] == '-';
            exponent_digits = take_digits(token, at);  // none stands for 0
        } else if (is_sign(token[at])) {
            exponent_negative = token[at++] == '-';
            exponent_digits = take_digits(token, at);
            if (exponent_digits.empty()) return std::nullopt;
        }
        if (at != token.size()) return std::nullopt;
        while (!exponent_digits.empty() && exponent_digits.front() == '0') exponent_digits.remove_prefix(1);
        if (exponent_digits.size() > 6) {
            (exponent_negative ? form.huge_negative_exponent : form.huge_positive_exponent) = true;
        } else {
            std::int64_t exponent = 0;
            for (char c : exponent_digits) exponent = exponent * 10 + (c - '0');
            form.text.exponent = exponent_negative ? -exponent : exponent;
        }
    }
    return form;
}

// The common shapes, read in one pass: an optional sign, digits with an
// optional point and at least one digit, then optionally an exponent letter
// with an optional sign and one to four digits. Such a token passes the
// character check and has the value form, so the general path would read it
// the same way; any other token is left to that path (nullopt).
std::optional<NumberForm> plain_number_form(std::string_view token) {
    NumberForm form;
    std::size_t at = 0;
    const std::size_t size = token.size();
    if (at < size && is_sign(token[at])) form.text.negative = token[at++] == '-';
    const std::size_t integer_start = at;
    while (at < size && is_digit(token[at])) ++at;
    form.text.integer_digits = token.substr(integer_start, at - integer_start);
    if (at < size && token[at] == '.') {
        const std::size_t fraction_start = ++at;
        while (at < size && is_digit(token[at])) ++at;
        form.text.fraction_digits = token.substr(fraction_start, at - fraction_start);
    }
    if (form.text.integer_digits.empty() && form.text.fraction_digits.empty()) return std::nullopt;
    if (at == size) return form;

    if (!is_exponent_letter(token[at++])) return std::nullopt;
    bool exponent_negative = false;
    if (at < size && is_sign(token[at])) exponent_negative = token[at++] == '-';
    const std::size_t exponent_start = at;
    std::int64_t exponent = 0;
    // Only four digits are ever used; a longer run (which goes to the
    // general path) must not overflow on its way.
    for (; at < size && is_digit(token[at]); ++at) {
        if (at - exponent_start < 4) exponent = exponent * 10 + (token[at] - '0');
    }
    const std::size_t exponent_digits = at - exponent_start;
    if (at != size || exponent_digits == 0 || exponent_digits > 4) return std::nullopt;
    form.text.exponent = exponent_negative ? -exponent : exponent;
    return form;
}

NumberRead convert(const NumberForm& form) {
    if (form.huge_positive_exponent) return {NumberRead::Status::conversion_error};
    if (form.huge_negative_exponent) return {NumberRead::Status::converted, form.text.negative ? -0.0f : 0.0f};
    const SingleConversion conversion = decimal_to_single(form.text);
    if (conversion.out_of_range) return {NumberRead::Status::conversion_error};
    return {NumberRead::Status::converted, conversion.value};
}

// A failed read of either kind, for `return failure(...)` in both readers.
struct Failure {
    std::uint16_t error;
    template <typename Value>
    operator ValueRead<Value>() const {  // NOLINT: converts to the reader's result
        return {ReadStatus::failed, Value{}, error};
    }
};
Failure failure(std::uint16_t error) { return {error}; }

RealRead from_number(const NumberRead& number) {
    switch (number.status) {
        case NumberRead::Status::converted: return {ReadStatus::stored, number.value};
        case NumberRead::Status::syntax_error: return failure(syntax_error);
        case NumberRead::Status::conversion_error: break;
    }
    return failure(conversion_error);
}

// A quoted text from its opening mark on, over as many lines as it takes.
// Returns the first character (a blank for an empty text) or a failure.
struct QuotedText {
    std::uint16_t error = 0;
    char first = ' ';
};

QuotedText read_quoted_text(Scanner& scanner) {
    const char mark = scanner.peek();
    scanner.advance();
    std::size_t length = 0;
    QuotedText result;
    for (;;) {
        if (scanner.at_end()) {
            // The text goes on with the next line's first character.
            if (!scanner.next_line()) return {scanner.error()};
            continue;
        }
        char c = scanner.peek();
        scanner.advance();
        if (c == mark) {
            if (scanner.at_end() || scanner.peek() != mark) return result;
            scanner.advance();  // a doubled mark stands for one
        }
        if (++length > max_text_length) return {syntax_error};
        if (length == 1) result.first = c;
    }
}

// "(" number "," number ")": the first number is the value.
RealRead read_pair(Scanner& scanner) {
    scanner.advance();  // the opening parenthesis
    if (!scanner.skip_to_character()) return failure(scanner.error());
    const std::string_view first = scanner.take_until(ends_number_token);
    if (first.empty()) return failure(syntax_error);
    if (!passes_character_check(first)) return failure(syntax_error);
    const std::optional<NumberForm> form = parse_number_form(first);
    if (!form) return failure(conversion_error);
    // Converted now, while its digits are still in the line: the next line
    // reuses the buffer. A broken pair still reports 59 before any 64.
    const NumberRead value = convert(*form);

    if (!scanner.skip_to_character()) return failure(scanner.error());
    if (scanner.peek() != ',') return failure(syntax_error);
    scanner.advance();
    if (!scanner.skip_to_character()) return failure(scanner.error());

    // The second number: sign, digits, point with digits, letter with digits.
    if (is_sign(scanner.peek())) scanner.advance();
    if (scanner.at_end() || !is_digit(scanner.peek())) return failure(syntax_error);
    while (!scanner.at_end() && is_digit(scanner.peek())) scanner.advance();
    if (!scanner.at_end() && scanner.peek() == '.') {
        scanner.advance();
        while (!scanner.at_end() && is_digit(scanner.peek())) scanner.advance();
    }
    if (!scanner.at_end() && is_exponent_letter(scanner.peek())) {
        scanner.advance();
        if (scanner.at_end() || !is_digit(scanner.peek())) return failure(syntax_error);
        while (!scanner.at_end() && is_digit(scanner.peek())) scanner.advance();
    }

    if (!scanner.skip_to_character()) return failure(scanner.error());
    if (scanner.peek() != ')') return failure(syntax_error);
    return from_number(value);
}

bool reads_as_integer(std::string_view count) {
    if (!count.empty() && is_sign(count.front())) count.remove_prefix(1);
    if (count.empty()) return false;
    for (char c : count) {
        if (!is_digit(c)) return false;
    }
    return true;
}

// After a repeat count's asterisk: nothing, a blank, a tab or a comma make
// the value null.
bool null_after_count(const Scanner& scanner) {
    return scanner.at_end() || is_blank(scanner.peek()) || scanner.peek() == ',';
}

// The value that starts at the scanner's character, by the first-character
// rules of a real read.
RealRead read_real_value(Scanner& scanner) {
    for (;;) {
        const char c = scanner.peek();
        if (c == ',' || c == '/') return {ReadStatus::unchanged};
        if (is_quote(c)) {
            const QuotedText text = read_quoted_text(scanner);
            return failure(text.error != 0 ? text.error : conversion_error);
        }
        if (is_logical_letter(c) || (c == '.' && scanner.has_after() && is_logical_letter(scanner.peek_after()))) {
            if (c == '.') scanner.advance();
            const bool is_true = scanner.peek() == 'T' || scanner.peek() == 't';
            return {ReadStatus::stored, is_true ? -1.0f : 0.0f};
        }
        if (c == '(') return read_pair(scanner);
        if (c == ')') return failure(syntax_error);

        const std::string_view token = scanner.take_until(ends_number_token);
        if (!scanner.at_end() && scanner.peek() == '*') {
            if (!reads_as_integer(token)) return failure(conversion_error);
            scanner.advance();
            if (null_after_count(scanner)) return {ReadStatus::unchanged};
            continue;  // the value itself follows the asterisk
        }
        return from_number(read_number_token(token));
    }
}


AnswerRead answer_from_quote(Scanner& scanner) {
    const QuotedText text = read_quoted_text(scanner);
    if (text.error != 0) return failure(text.error);
    return {ReadStatus::stored, text.first};
}

}  // namespace

NumberRead read_number_token(std::string_view token) {
    if (const std::optional<NumberForm> plain = plain_number_form(token)) return convert(*plain);
    if (!passes_character_check(token)) return {NumberRead::Status::syntax_error};
    const std::optional<NumberForm> form = parse_number_form(token);
    if (!form) return {NumberRead::Status::conversion_error};
    return convert(*form);
}

RealRead parse_real(LineSource& lines) {
    Scanner scanner(lines);
    if (!scanner.next_line() || !scanner.skip_to_character()) return failure(scanner.error());
    return read_real_value(scanner);
}

AnswerRead parse_answer(LineSource& lines) {
    Scanner scanner(lines);
    if (!scanner.next_line() || !scanner.skip_to_character()) return failure(scanner.error());
    const char c = scanner.peek();
    if (c == ',' || c == '/') return {ReadStatus::unchanged};
    if (is_quote(c)) return answer_from_quote(scanner);

    // A run of digits directly followed by an asterisk is a repeat count;
    // only quoted text may follow it.
    const std::string_view digits = scanner.take_until([](char d) { return !is_digit(d); });
    if (!digits.empty() && !scanner.at_end() && scanner.peek() == '*') {
        scanner.advance();
        if (null_after_count(scanner) || scanner.peek() == '/') return {ReadStatus::unchanged};
        if (is_quote(scanner.peek())) return answer_from_quote(scanner);
        return failure(syntax_error);
    }

    // Unquoted text, from its first character (the digits included).
    const std::size_t length = digits.size() + scanner.take_until(ends_answer_text).size();
    if (length > max_text_length) return failure(syntax_error);
    return {ReadStatus::stored, length == 0 ? ' ' : c};
}

std::uint16_t line_failure_message(LineResult::Status status) {
    switch (status) {
        case LineResult::Status::end_of_input: return message::end_of_file;
        case LineResult::Status::too_long: return message::record_too_long;
        case LineResult::Status::failed:
        case LineResult::Status::line: break;
    }
    return message::read_error;
}

}  // namespace hairpin
