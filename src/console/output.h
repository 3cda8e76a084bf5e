// Output records: how the dialogue's lines, prompts and reals become bytes.
//
// Three operations build lines:
//   list_write    a report line of text and real items, ended with CR LF;
//                 80 columns at most, the first one a blank; a longer text
//                 runs on in continuation lines that start with a blank.
//   prompt_write  a question whose line stays open for the answer.
//   line_write    a fixed message, ended with CR LF, no leading blank.
// A prompt is not written when it is placed: the next read releases it, if
// standard input is a console (flush_open_prompt), and otherwise the next
// output operation continues its line. Examples, each line ending in CR LF:
//   list_write()                                  " "
//   list_write("in ohms, is + ", 50.0f)           " in ohms, is +    50.00000    "
//   prompt_write("Freq (MHz)? "); [read from a file]
//   prompt_write("Feed line impedance (FLI) in ohms ?   "); [read]
//   list_write()             "Freq (MHz)? Feed line impedance (FLI) in ohms ?   "
//
// Every ended line is one write call with its CR LF; every released prompt is
// one write call without a line end. Nothing is held back beyond one line.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace hairpin {

inline constexpr int list_line_width = 80;

// Room for the longest line the program builds (a prompt line holds up to
// 133 characters; this program's longest has 93).
inline constexpr std::size_t record_capacity = 160;

enum class LastItem { none, text, real };

// The line being built for an output channel.
struct OutputRecord {
    char chars[record_capacity];
    std::size_t length = 0;       // characters placed, from the first position
    bool blank_owed = false;      // a list line still owes its leading blank
    LastItem last_item = LastItem::none;
    int free = 0;                 // room left in a list line, never below 0
};

struct OutputChannel;

// Whether a prompt line is open. The standard-input channel shares the
// standard-output channel's state when standard input is a console, and
// has one of its own (never open) otherwise.
struct ConsoleLineState {
    bool prompt_open = false;
    OutputChannel* owner = nullptr;  // the channel whose record is open
};

// Hands one line (or one released prompt) to the device in one call.
using LineWriter = void (*)(const char* bytes, std::size_t count);

struct OutputChannel {
    OutputRecord record;
    ConsoleLineState line_state;
    LineWriter write = nullptr;
};

// One item of a list line.
struct OutputItem {
    OutputItem(std::string_view text_item) : text(text_item) {}  // NOLINT: items read as a list
    OutputItem(const char* text_item) : text(text_item) {}       // NOLINT
    OutputItem(const std::string& text_item) : text(text_item) {}  // NOLINT: lives through the call
    OutputItem(float real_item) : real(real_item), is_real(true) {}  // NOLINT
    std::string_view text;
    float real = 0.0f;
    bool is_real = false;
};

void list_write(OutputChannel& channel, std::initializer_list<OutputItem> items);
void prompt_write(OutputChannel& channel, std::string_view text);
void line_write(OutputChannel& channel, std::string_view text);
// Writes an open prompt of `state`'s owner without a line end.
void flush_open_prompt(ConsoleLineState& state);

// The writer of the standard-output channel: one line or released prompt to
// standard output; a failed write ends the run with the severe report 38 for
// unit -1, "CONOUT$".
void write_standard_line(const char* bytes, std::size_t count);

}  // namespace hairpin
