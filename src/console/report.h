// Run-time reports on standard error and the ends of the run.
//
// A report is one line, "<severity word> (<number>): <catalogue text>", for
// example
//   dorvex: severe (24): end-of-file during read, unit 5, file CONIN$
// and, in the severe class, a call-stack listing after it. The whole report
// goes to standard error in one write, every LF written as CR LF; the
// catalogue text carries its own CR LF, so the first line ends in CR CR LF.
//
// Every way the run ends goes through `claim_process_end`, so that the
// process ends exactly once even when a console event arrives while the main
// thread is already ending the run.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "numeric/checked_math.h"

namespace hairpin {

namespace platform {
enum class FaultKind : int;
}

// The word that names the run-time: it opens every report line and the
// pause prompt.
inline constexpr std::string_view runtime_name = "dorvex";

// A condition code: severity class in the top two bits, message number in
// the low 16 bits.
enum class Severity : std::uint32_t { success = 0, information = 1, error = 2, severe = 3 };

constexpr std::uint32_t condition_code(Severity severity, std::uint16_t message) {
    return (static_cast<std::uint32_t>(severity) << 30) | message;
}

// Message numbers of the catalogue.
namespace message {
inline constexpr std::uint16_t record_too_long = 22;      // input record too long
inline constexpr std::uint16_t end_of_file = 24;          // end-of-file during read
inline constexpr std::uint16_t write_error = 38;          // error during write
inline constexpr std::uint16_t read_error = 39;           // error during read
inline constexpr std::uint16_t syntax_error = 59;         // list-directed I/O syntax error
inline constexpr std::uint16_t conversion_error = 64;     // input conversion error
inline constexpr std::uint16_t access_violation = 157;    // Program Exception - ...
inline constexpr std::uint16_t misalignment = 158;
inline constexpr std::uint16_t breakpoint = 159;
inline constexpr std::uint16_t integer_divide_by_zero = 164;
inline constexpr std::uint16_t integer_overflow = 165;
inline constexpr std::uint16_t privileged_instruction = 166;
inline constexpr std::uint16_t illegal_instruction = 168;
inline constexpr std::uint16_t stack_overflow = 170;
inline constexpr std::uint16_t other_exception = 172;     // exception code = 0x%lx (%ld)
inline constexpr std::uint16_t aborting_on_event = 200;   // program aborting due to %s event
inline constexpr std::uint16_t divider_flaw = 201;
}  // namespace message

// The report number of a processor exception of `kind`: 157 access violation
// to 171 invalid disposition in the order of platform::FaultKind, 172 for any
// other exception.
std::uint16_t processor_exception_message(platform::FaultKind kind);

// A value for a placeholder of a catalogue text: %d, %i, %ld and %lx take
// numbers, %s takes text.
struct ReportValue {
    ReportValue(long long value) : number(value) {}  // NOLINT: lets callers write {5, "CONIN$"}
    ReportValue(int value) : number(value) {}         // NOLINT
    ReportValue(const char* value) : text(value) {}   // NOLINT
    long long number = 0;
    const char* text = nullptr;
};

// Writes the report for `code` with `values` filling the placeholders of its
// catalogue text. In the severe class the listing follows and the run ends
// with the code as exit status; in the other classes the call returns.
void fatal_report(std::uint32_t code, std::initializer_list<ReportValue> values = {});

// fatal_report in the severe class, for callers that rely on it not returning.
[[noreturn]] void severe_report(std::uint16_t message, std::initializer_list<ReportValue> values = {});

// The input failures of the standard-input channel (unit 5, "CONIN$").
[[noreturn]] void input_failure(std::uint16_t message);

// "run-time error M6201: MATH" / "- sqrt: DOMAIN error" with the listing,
// then the end of the run with status 3.
[[noreturn]] void math_error_report(MathErrorKind kind, const char* routine);

// Claims the end of the run. The first caller, on any thread, owns the end
// and returns to write its report and end the process; a later caller on
// another thread is parked until the owner has ended the process; a later
// caller on the owning thread itself (a fault while the report is written)
// ends the process at once with the status first claimed.
void claim_process_end(std::uint32_t status);

// The run's normal end: nothing more is written, an open prompt is dropped,
// the library's exit processing runs and the status is 0.
[[noreturn]] void stop_run();

// Reports the writes of this run have to know about: whether standard output
// holds a prompt that was written without its line end.
void set_output_line_unfinished(bool unfinished);

}  // namespace hairpin
