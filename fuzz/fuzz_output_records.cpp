// Arbitrary sequences of output operations on a channel whose write calls
// are captured, checked against a plain model of the line layout and
// against the layout's invariants.
//
// Input, operation by operation: a byte picks list_write, prompt_write,
// line_write, or flush_open_prompt on the shared (console) or an own (file)
// line state. A list_write takes up to 8 items: text items of up to 127
// arbitrary bytes, real items from 4 bytes of bit pattern.
//
// Invariants, besides equality with the model: every write is non-empty
// and fits the record; an ended line ends in CR LF; a list line that does
// not continue a prompt starts with a blank and has at most 80 characters;
// every real item's 15-character field stands whole on one line.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "numeric/format_real.h"
#include "console/output.h"

namespace {

using hairpin::OutputItem;

std::vector<std::string> writes;
void capture(const char* bytes, std::size_t count) { writes.emplace_back(bytes, count); }

void require(bool condition) {
    if (!condition) std::abort();
}

// The layout as a string model: the line being built, whether it is an
// open prompt, and what was written. Lines are cut at the record's room.
class Model {
public:
    void list_write(const std::vector<OutputItem>& items) {
        start();
        prompt_open_ = false;
        blank_owed_ = true;
        last_real_ = false;
        free_ = std::max(0, hairpin::list_line_width - static_cast<int>(line_.size()));
        const bool new_line = line_.empty();
        for (const OutputItem& item : items) {
            if (item.is_real) {
                if (free_ < static_cast<int>(hairpin::real_field_width)) continuation();
                char field[hairpin::real_field_width];
                hairpin::format_real(item.real, field);
                place(std::string_view(field, sizeof field));
                free_ -= static_cast<int>(hairpin::real_field_width);
                blank_owed_ = false;
                last_real_ = true;
                continue;
            }
            std::string_view text = item.text;
            const int initial_free = free_;
            if (last_real_ && free_ >= 1) {
                place(" ");
                --free_;
            }
            if (initial_free >= 0 && text.size() > static_cast<std::size_t>(initial_free) && !line_.empty()) {
                continuation();
            }
            // The room for text on this line: free, less the owed blank.
            for (;;) {
                const int room = free_ - (blank_owed_ ? 1 : 0);
                if (room < 0 || text.size() <= static_cast<std::size_t>(room)) break;
                if (blank_owed_) owed_blank();
                place(text.substr(0, static_cast<std::size_t>(free_)));
                text.remove_prefix(static_cast<std::size_t>(free_));
                continuation();
            }
            if (blank_owed_) owed_blank();
            place(text);
            free_ -= static_cast<int>(text.size());
            blank_owed_ = false;
            last_real_ = false;
        }
        if (items.empty() && new_line) owed_blank();
        end_line();
    }

    void prompt_write(std::string_view text) {
        start();
        place(text);
        prompt_open_ = true;
    }

    void line_write(std::string_view text) {
        start();
        prompt_open_ = false;
        place(text);
        end_line();
    }

    void flush_shared() {
        if (!prompt_open_) return;
        prompt_open_ = false;
        if (!line_.empty()) written.push_back(line_);
        line_.clear();
    }

    std::vector<std::string> written;

private:
    void start() {
        if (!prompt_open_) line_.clear();
    }
    void place(std::string_view text) {
        line_.append(text.substr(0, std::min(text.size(), hairpin::record_capacity - 2 - line_.size())));
    }
    void owed_blank() {
        place(" ");
        --free_;
        blank_owed_ = false;
    }
    void end_line() {
        written.push_back(line_ + "\r\n");
        line_.clear();
    }
    void continuation() {
        end_line();
        blank_owed_ = true;
        free_ = hairpin::list_line_width;
        last_real_ = false;
    }

    std::string line_;
    bool prompt_open_ = false;
    bool blank_owed_ = false;
    bool last_real_ = false;
    int free_ = 0;
};

void list_write(hairpin::OutputChannel& channel, const std::vector<OutputItem>& items) {
    const auto& i = items;
    switch (items.size()) {
        case 0: hairpin::list_write(channel, {}); break;
        case 1: hairpin::list_write(channel, {i[0]}); break;
        case 2: hairpin::list_write(channel, {i[0], i[1]}); break;
        case 3: hairpin::list_write(channel, {i[0], i[1], i[2]}); break;
        case 4: hairpin::list_write(channel, {i[0], i[1], i[2], i[3]}); break;
        case 5: hairpin::list_write(channel, {i[0], i[1], i[2], i[3], i[4]}); break;
        case 6: hairpin::list_write(channel, {i[0], i[1], i[2], i[3], i[4], i[5]}); break;
        case 7: hairpin::list_write(channel, {i[0], i[1], i[2], i[3], i[4], i[5], i[6]}); break;
        default: hairpin::list_write(channel, {i[0], i[1], i[2], i[3], i[4], i[5], i[6], i[7]}); break;
    }
}

// The lines a list_write wrote, from `first` on, that it started itself.
void check_list_lines(std::size_t first, bool continued_prompt, const std::vector<OutputItem>& items) {
    for (std::size_t index = first; index < writes.size(); ++index) {
        const std::string& line = writes[index];
        require(line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0);
        if (index == first && continued_prompt) continue;
        require(line.size() - 2 <= static_cast<std::size_t>(hairpin::list_line_width));
        require(line[0] == ' ');
    }
    std::string all;
    for (std::size_t index = first; index < writes.size(); ++index) all += writes[index];
    for (const OutputItem& item : items) {
        if (!item.is_real) continue;
        char field[hairpin::real_field_width];
        hairpin::format_real(item.real, field);
        require(all.find(std::string_view(field, sizeof field)) != std::string::npos);
    }
}

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::string_view text(std::size_t length) {
        length = std::min(length, size_ - std::min(at_, size_));
        const std::string_view result(reinterpret_cast<const char*>(data_ + at_), length);
        at_ += length;
        return result;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    writes.clear();
    hairpin::OutputChannel channel;
    channel.write = capture;
    hairpin::ConsoleLineState own_state;  // a file's or a pipe's: never open
    Model model;
    Input input(data, size);
    // Texts live here while the items point at them.
    std::vector<std::string> texts;

    while (!input.empty()) {
        const std::uint8_t operation = input.byte();
        const bool prompt_was_open = channel.line_state.prompt_open;
        const std::size_t first = writes.size();
        switch (operation % 5) {
            case 0: {
                std::vector<OutputItem> items;
                texts.clear();
                texts.reserve(8);
                const int count = input.byte() % 9;
                for (int index = 0; index < count; ++index) {
                    const std::uint8_t kind = input.byte();
                    if (kind & 0x80) {
                        std::uint32_t bits = 0;
                        for (int part = 0; part < 4; ++part) bits = bits << 8 | input.byte();
                        items.emplace_back(std::bit_cast<float>(bits));
                    } else {
                        texts.emplace_back(input.text(kind));
                        items.emplace_back(std::string_view(texts.back()));
                    }
                }
                list_write(channel, items);
                model.list_write(items);
                check_list_lines(first, prompt_was_open, items);
                break;
            }
            case 1: {
                const std::string_view text = input.text(input.byte());
                hairpin::prompt_write(channel, text);
                model.prompt_write(text);
                require(writes.size() == first);
                break;
            }
            case 2: {
                const std::string_view text = input.text(input.byte() % 200);
                hairpin::line_write(channel, text);
                model.line_write(text);
                require(writes.size() == first + 1);
                break;
            }
            case 3:
                hairpin::flush_open_prompt(channel.line_state);
                model.flush_shared();
                require(!channel.line_state.prompt_open);
                break;
            default:
                hairpin::flush_open_prompt(own_state);
                require(writes.size() == first);
                break;
        }
        for (std::size_t index = first; index < writes.size(); ++index) {
            require(!writes[index].empty() && writes[index].size() <= hairpin::record_capacity);
        }
        require(writes == model.written);
    }
    return 0;
}
