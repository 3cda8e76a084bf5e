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

#include "console/decimal_to_single.h"
#include "console/line_input.h"

namespace hairpin {

// Longest quoted or unquoted answer text.
inline constexpr std::size_t max_text_length = 2049;

enum class ReadStatus { stored, unchanged, failed };

struct RealRead {
    ReadStatus status;
    float value = 0.0f;       // when stored
    std::uint16_t error = 0;  // report number when failed
};

struct AnswerRead {
    ReadStatus status;
    char value = 0;
    std::uint16_t error = 0;
};

// The reads over any source of lines; the source is asked for at least one.
RealRead parse_real(LineSource& lines);
AnswerRead parse_answer(LineSource& lines);

// The outcome of one number token, checked and converted.
struct NumberRead {
    enum class Status { converted, syntax_error, conversion_error } status;
    float value = 0.0f;
};
NumberRead read_number_token(std::string_view token);

// The console reads: release an open prompt if standard input is a console,
// read from standard input, store or leave the variable; any failure ends the
// run with its severe report for unit 5, "CONIN$".
void read_real(float& variable);
void read_answer(char& variable);

// The standard-input channel's lines, connected on first use. The pause
// takes its lines from the same channel.
LineSource& standard_input_lines();

// Connects the standard-input channel if this is the first read and releases
// an open prompt when standard input is a console.
void start_console_read();

}  // namespace hairpin
