// Value input: one value per read, picked out of a fresh input line.
//
// A read takes a new line, passes over blanks, tabs and empty lines until a
// value starts, takes that one value and drops the rest of its line. What a
// value may look like (real reads / answer reads):
//   ","  null value: the variable stays as it was
//   "/"  end mark: the variable stays as it was
//   "3*" a repeat count; "3*14.2" is 14.2, "3*" and "3* 14.2" are null
//   "14.2", "-.5", "5.", "1e", "1d2", "1q2", "1+2", "1.5-3"   numbers
//   "T", "true", ".t.", "F", "foo"    logical words: -1.0 and 0.0 (real)
//   "(1.5, 2)"                        a pair: its first number is stored (real)
//   "yes", "  Yes please", "'no'", "''", "2*'y'"   answers: first character,
//                                                  a blank for empty text
// Failures are report numbers: 24 end of input while a value is sought (or
// inside a quoted text or a pair), 59 syntax ("abc", "1.2.3", "--5", "e5",
// ".", "+", "1-", ")", "(1.5)", "2*y" in an answer, text over 2049
// characters), 64 conversion ("1e2.5", "1.5e3+2", "3.5e38", "'7'" for a real,
// "1.5*"), 22 a line over the length bound, 39 a failed read.
#pragma once

#include <cstdint>
#include <string_view>

#include "numeric/decimal_to_single.h"
#include "console/line_input.h"

namespace hairpin {

// Longest quoted or unquoted answer text.
inline constexpr std::size_t max_text_length = 2049;

enum class ReadStatus { stored, unchanged, failed };

// The outcome of one read: the value when stored, the report number when
// failed.
template <typename Value>
struct ValueRead {
    ReadStatus status;
    Value value{};
    std::uint16_t error = 0;
};
using RealRead = ValueRead<float>;
using AnswerRead = ValueRead<char>;

// The report number of a line that could not be had: 24 at the end of input,
// 39 for a failed read, 22 for a line over the length bound.
std::uint16_t line_failure_message(LineResult::Status status);

// The reads over any source of lines; the source is asked for at least one.
RealRead parse_real(LineSource& lines);
AnswerRead parse_answer(LineSource& lines);

// The outcome of one number token, checked and converted.
struct NumberRead {
    enum class Status { converted, syntax_error, conversion_error } status;
    float value = 0.0f;
};
NumberRead read_number_token(std::string_view token);

}  // namespace hairpin
