#include "console/report.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace hairpin {
namespace {

// The longest report with its listing, before LF becomes CR LF.
constexpr std::size_t report_capacity = 16383;

struct CatalogueEntry {
    std::uint16_t message;
    const char* text;  // without its closing CR LF
};

constexpr CatalogueEntry catalogue[] = {
    {message::record_too_long, "input record too long, unit %d, file %s"},
    {message::end_of_file, "end-of-file during read, unit %d, file %s"},
    {message::write_error, "error during write, unit %d, file %s"},
    {message::read_error, "error during read, unit %d, file %s"},
    {message::syntax_error, "list-directed I/O syntax error, unit %d, file %s"},
    {message::conversion_error, "input conversion error, unit %d, file %s"},
    {157, "Program Exception - access violation"},
    {158, "Program Exception - datatype misalignment"},
    {159, "Program Exception - breakpoint"},
    {160, "Program Exception - single step"},
    {161, "Program Exception - array bounds exceeded"},
    {162, "Program Exception - denormal floating-point operand"},
    {163, "Program Exception - floating stack check"},
    {164, "Program Exception - integer divide by zero"},
    {165, "Program Exception - integer overflow"},
    {166, "Program Exception - privileged instruction"},
    {167, "Program Exception - in page error"},
    {168, "Program Exception - illegal instruction"},
    {169, "Program Exception - noncontinuable exception"},
    {170, "Program Exception - stack overflow"},
    {171, "Program Exception - invalid disposition"},
    {172, "Program Exception - exception code = 0x%lx (%ld)"},
    {message::aborting_on_event, "program aborting due to %s event"},
    {message::divider_flaw,
     "floating-point division flaw detected in this processor; update the processor before relying on any result"},
};

// Catalogue order of the processor exceptions: access violation (157) first,
// in the order of platform::FaultKind.
static_assert(static_cast<int>(platform::FaultKind::other) == message::other_exception - message::access_violation);

const char* catalogue_text(std::uint16_t number) {
    for (const CatalogueEntry& entry : catalogue) {
        if (entry.message == number) return entry.text;
    }
    return "unknown condition";
}

// What follows the run-time's name in a report line of each class.
const char* severity_suffix(std::uint32_t code) {
    switch (code >> 30) {
        case 0: return "";
        case 1: return ": info";
        case 2: return ": error";
        default: return ": severe";
    }
}

// The decimal digits of |value| into `digits` (room for 20), most significant
// first; returns how many. 0 -> "0", -120 -> "120".
std::size_t decimal_digits(long long value, char* digits) {
    unsigned long long magnitude =
        value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    char reversed[20];
    std::size_t count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    for (std::size_t index = 0; index < count; ++index) digits[index] = reversed[count - 1 - index];
    return count;
}

// Text assembled in a fixed buffer: usable inside a signal handler.
class ReportText {
public:
    // length_ never exceeds report_capacity, so room() does not wrap.
    std::size_t room() const { return report_capacity - length_; }
    bool fits(std::size_t count) const { return count <= room(); }

    // As much of `text` as there is room for.
    void append(const char* text, std::size_t count) {
        count = std::min(count, room());
        std::memcpy(buffer_ + length_, text, count);
        length_ += count;
    }
    void append(const char* text) { append(text, std::strlen(text)); }
    void append_char(char character, std::size_t count = 1) {
        for (std::size_t index = 0; index < count && fits(1); ++index) buffer_[length_++] = character;
    }

    void append_decimal(long long value) {
        char digits[24];
        if (value < 0) append_char('-');
        append(digits, decimal_digits(value, digits));
    }

    void append_hex(unsigned long long value, int min_digits, bool upper) {
        const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
        char digits[16];
        int count = 0;
        do {
            digits[count++] = alphabet[value & 0xF];
            value >>= 4;
        } while (value != 0);
        while (count < min_digits) digits[count++] = '0';
        while (count > 0) append_char(digits[--count]);
    }

    // A catalogue text with %d %i %ld %lx %s filled from `values` in order.
    void append_formatted(const char* format, std::initializer_list<ReportValue> values) {
        const ReportValue* next = values.begin();
        for (const char* at = format; *at != '\0'; ++at) {
            if (*at != '%') {
                append_char(*at);
                continue;
            }
            const char* conversion = at + 1;
            if (*conversion == 'l') ++conversion;
            const bool have_value = next != values.end();
            switch (*conversion) {
                case 'd':
                case 'i':
                    append_decimal(have_value ? next->number : 0);
                    break;
                case 'x':
                    append_hex(have_value ? static_cast<unsigned long long>(next->number) : 0, 1, false);
                    break;
                case 's':
                    append(have_value && next->text != nullptr ? next->text : "");
                    break;
                default:
                    append_char('%');
                    continue;
            }
            if (have_value) ++next;
            at = conversion;
        }
    }

    // Left-aligned in `width` columns, cut to `width`.
    void append_left(const char* text, std::size_t width) {
        const std::size_t count = std::min(std::strlen(text), width);
        append(text, count);
        append_char(' ', width - count);
    }

    void append_right(const char* text, std::size_t width) {
        const std::size_t count = std::min(std::strlen(text), width);
        append_char(' ', width - count);
        append(text, count);
    }

    std::size_t length() const { return length_; }
    const char* data() const { return buffer_; }
    void clear() { length_ = 0; }

private:
    char buffer_[report_capacity];
    std::size_t length_ = 0;
};

// Static, not on the stack or the heap: a report is also written from a
// signal handler on its small alternate stack, where nothing may be
// allocated. Only the thread that claimed the end writes into them.
ReportText report_text;
char crlf_text[2 * report_capacity];

// Set by every write to standard output, read by a report written on any
// thread (the event thread too): whether a prompt line stands open.
std::atomic<bool> output_line_unfinished{false};

// The listing of the calls captured by the report routine, innermost first.
void append_listing(ReportText& text, void* const* frames, std::size_t count) {
    const bool correlated = platform::routine_tables_available();

    text.append("Image              PC        Routine            Line        Source             \n");
    for (std::size_t index = 0; index < count; ++index) {
        platform::FrameDescription frame{};
        if (!platform::describe_frame(frames[index], index != 0, frame)) {
            text.append("\nStack trace terminated abnormally.\n");
            return;
        }
        // One frame line is at most 17+2+8+2+17+2+10+2+63+1 characters.
        if (!text.fits(130)) break;
        text.append_left(frame.image[0] != '\0' ? frame.image : "Unknown", 17);
        text.append("  ");
        if (frame.has_offset) {
            text.append_hex(frame.offset, 8, true);
        } else {
            text.append_left("Unknown", 8);
        }
        text.append("  ");
        text.append_left(correlated && frame.routine[0] != '\0' ? frame.routine : "Unknown", 17);
        text.append("  ");
        if (correlated && frame.line != 0) {
            char line[24];
            line[decimal_digits(frame.line, line)] = '\0';
            text.append_right(line, 10);
        } else {
            text.append_right("Unknown", 10);
        }
        text.append("  ");
        text.append(correlated && frame.source[0] != '\0' ? frame.source : "Unknown");
        text.append("\n");
    }
    if (!correlated) text.append("\nIncrementally linked image--PC correlation disabled.\n");
}

// Writes the assembled report to standard error in one piece, LF as CR LF,
// after completing a prompt line that stands open on the same handle.
void write_report(const ReportText& text) {
    if (output_line_unfinished.load() && platform::output_and_error_share_handle()) {
        platform::write_standard_output("\n", 1);
        output_line_unfinished.store(false);
    }
    std::size_t length = 0;
    for (std::size_t index = 0; index < text.length(); ++index) {
        if (text.data()[index] == '\n') crlf_text[length++] = '\r';
        crlf_text[length++] = text.data()[index];
    }
    platform::write_standard_error(crlf_text, length);
}

// The end-once guard, shared by the main thread, the event thread and the
// fault handlers.
thread_local bool this_thread_owns_end = false;
std::atomic<bool> end_claimed{false};
std::atomic<std::uint32_t> claimed_status{0};

}  // namespace

std::uint16_t processor_exception_message(platform::FaultKind kind) {
    const int index = static_cast<int>(kind);
    if (index < 0 || index > static_cast<int>(platform::FaultKind::other)) return message::other_exception;
    return static_cast<std::uint16_t>(message::access_violation + index);
}

void set_output_line_unfinished(bool unfinished) { output_line_unfinished.store(unfinished); }

void claim_process_end(std::uint32_t status) {
    bool expected = false;
    if (end_claimed.compare_exchange_strong(expected, true)) {
        claimed_status.store(status);
        this_thread_owns_end = true;
        return;
    }
    if (this_thread_owns_end) platform::end_process(claimed_status.load());
    platform::park_thread();
}

void fatal_report(std::uint32_t code, std::initializer_list<ReportValue> values) {
    const bool severe = (code >> 30) == static_cast<std::uint32_t>(Severity::severe);
    if (severe) claim_process_end(code);

    ReportText& text = report_text;
    text.clear();
    text.append(runtime_name.data(), runtime_name.size());
    text.append(severity_suffix(code));
    text.append(" (");
    text.append_decimal(code & 0xFFFF);
    text.append("): ");
    text.append_formatted(catalogue_text(static_cast<std::uint16_t>(code & 0xFFFF)), values);
    text.append("\r\n");
    if (severe) {
        void* frames[platform::max_stack_frames];
        append_listing(text, frames, platform::capture_call_stack(frames, platform::max_stack_frames));
    }
    write_report(text);
    if (severe) platform::end_process(code);
}

void severe_report(std::uint16_t number, std::initializer_list<ReportValue> values) {
    fatal_report(condition_code(Severity::severe, number), values);
    platform::end_process(condition_code(Severity::severe, number));
}

void input_failure(std::uint16_t number) { severe_report(number, {5, "CONIN$"}); }

void math_error_report(MathErrorKind kind, const char* routine) {
    claim_process_end(3);
    ReportText& text = report_text;
    text.clear();
    text.append("\r\nrun-time error M");
    text.append_decimal(6200 + static_cast<int>(kind));
    text.append(": MATH\r\n- ");
    text.append(routine);
    text.append(kind == MathErrorKind::singularity ? ": SING error" : ": DOMAIN error");
    text.append("\r\n");
    void* frames[platform::max_stack_frames];
    append_listing(text, frames, platform::capture_call_stack(frames, platform::max_stack_frames));
    write_report(text);
    platform::end_process(3);
}

void stop_run() {
    claim_process_end(0);
    std::exit(0);
}

}  // namespace hairpin
