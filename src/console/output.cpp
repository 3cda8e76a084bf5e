#include "console/output.h"

#include <algorithm>
#include <cstring>

#include "numeric/format_real.h"
#include "platform/platform.h"
#include "console/report.h"

namespace hairpin {
namespace {

void place(OutputRecord& record, const char* text, std::size_t count) {
    // The program's texts never come near the capacity; a longer line is cut
    // rather than overrun the record.
    count = std::min(count, record_capacity - 2 - record.length);
    std::memcpy(record.chars + record.length, text, count);
    record.length += count;
}

void end_line(OutputChannel& channel) {
    OutputRecord& record = channel.record;
    record.chars[record.length++] = '\r';
    record.chars[record.length++] = '\n';
    channel.write(record.chars, record.length);
    record.length = 0;
}

// Every output operation continues an open prompt line or starts a new one.
void start_operation(OutputChannel& channel) {
    if (!channel.line_state.prompt_open) channel.record.length = 0;
}

void start_continuation(OutputRecord& record) {
    record.length = 0;
    record.blank_owed = true;
    record.free = list_line_width;
    record.last_item = LastItem::none;
}

void place_owed_blank(OutputRecord& record) {
    place(record, " ", 1);
    --record.free;
    record.blank_owed = false;
}

void list_text(OutputChannel& channel, std::string_view text) {
    OutputRecord& record = channel.record;
    const int initial_free = record.free;
    const char* next = text.data();
    std::size_t remaining = text.size();

    if (record.last_item == LastItem::real && record.free >= 1) {
        place(record, " ", 1);
        --record.free;
    }
    if (remaining > static_cast<std::size_t>(initial_free) && record.length > 0) {
        end_line(channel);
        start_continuation(record);
    }
    // A text fits only together with the blank its line still owes.
    while (remaining > static_cast<std::size_t>(record.free - (record.blank_owed ? 1 : 0))) {
        if (record.blank_owed) place_owed_blank(record);
        const std::size_t part = static_cast<std::size_t>(record.free);
        place(record, next, part);
        next += part;
        remaining -= part;
        end_line(channel);
        start_continuation(record);
    }
    if (record.blank_owed) place_owed_blank(record);
    place(record, next, remaining);
    record.free -= static_cast<int>(remaining);
    record.blank_owed = false;
    record.last_item = LastItem::text;
}

void list_real(OutputChannel& channel, float value) {
    OutputRecord& record = channel.record;
    if (record.free < static_cast<int>(real_field_width)) {
        end_line(channel);
        start_continuation(record);
    }
    char field[real_field_width];
    format_real(value, field);
    place(record, field, real_field_width);
    record.free -= static_cast<int>(real_field_width);
    // The field's own leading blanks stand in for the owed blank.
    record.blank_owed = false;
    record.last_item = LastItem::real;
}

}  // namespace

void list_write(OutputChannel& channel, std::initializer_list<OutputItem> items) {
    start_operation(channel);
    OutputRecord& record = channel.record;
    channel.line_state.prompt_open = false;
    record.blank_owed = true;
    record.last_item = LastItem::none;
    record.free = std::max(0, list_line_width - static_cast<int>(record.length));
    const bool new_line = record.length == 0;

    for (const OutputItem& item : items) {
        if (item.is_real) {
            list_real(channel, item.real);
        } else {
            list_text(channel, item.text);
        }
    }
    if (items.size() == 0 && new_line) place_owed_blank(record);
    end_line(channel);
}

void prompt_write(OutputChannel& channel, std::string_view text) {
    start_operation(channel);
    place(channel.record, text.data(), text.size());
    channel.line_state.prompt_open = true;
    channel.line_state.owner = &channel;
}

void line_write(OutputChannel& channel, std::string_view text) {
    start_operation(channel);
    channel.line_state.prompt_open = false;
    place(channel.record, text.data(), text.size());
    end_line(channel);
}

void flush_open_prompt(ConsoleLineState& state) {
    if (!state.prompt_open || state.owner == nullptr) return;
    OutputRecord& record = state.owner->record;
    state.prompt_open = false;
    if (record.length > 0) state.owner->write(record.chars, record.length);
    record.length = 0;
}

void write_standard_line(const char* bytes, std::size_t count) {
    if (!platform::write_standard_output(bytes, count)) {
        severe_report(message::write_error, {-1, "CONOUT$"});
    }
    set_output_line_unfinished(bytes[count - 1] != '\n');
}


}  // namespace hairpin
