#include "platform/routine_names.h"

#include <cstring>

namespace hairpin {
namespace {

void copy_part(char* destination, std::size_t capacity, const char* source, std::size_t count) {
    if (count > capacity - 1) count = capacity - 1;
    std::memcpy(destination, source, count);
    destination[count] = '\0';
}

// The last source name of a mangled symbol's (nested) name, or nullptr.
const char* last_mangled_name(const char* symbol, std::size_t& length_out) {
    const char* at = symbol + 2;
    if (*at == 'L') ++at;
    const bool nested = *at == 'N';
    if (nested) ++at;
    while (*at == 'K' || *at == 'V' || *at == 'r') ++at;
    if (at[0] == 'S' && at[1] == 't') at += 2;
    const char* last = nullptr;
    while (*at >= '0' && *at <= '9') {
        std::size_t length = 0;
        while (*at >= '0' && *at <= '9') length = length * 10 + static_cast<std::size_t>(*at++ - '0');
        if (std::strlen(at) < length) break;
        last = at;
        length_out = length;
        at += length;
        if (!nested) break;
    }
    return last;
}

}  // namespace

void copy_text(char* destination, std::size_t capacity, const char* source) {
    copy_part(destination, capacity, source, std::strlen(source));
}

void routine_name(const char* symbol, char* name, std::size_t capacity) {
    if (symbol[0] == '_' && symbol[1] == 'Z') {
        std::size_t length = 0;
        if (const char* last = last_mangled_name(symbol, length)) {
            copy_part(name, capacity, last, length);
        } else {
            copy_text(name, capacity, symbol);
        }
        return;
    }
    // A qualified name, perhaps with its parameters: the part after the last
    // "::" outside template brackets, up to the parameter list.
    const char* start = symbol;
    const char* end = symbol + std::strlen(symbol);
    int depth = 0;
    for (const char* at = symbol; *at != '\0'; ++at) {
        if (*at == '<') ++depth;
        if (*at == '>' && depth > 0) --depth;
        if (depth != 0) continue;
        if (*at == '(' && at != symbol) {
            end = at;
            break;
        }
        if (at[0] == ':' && at[1] == ':') start = at + 2;
    }
    if (start >= end) start = symbol;
    copy_part(name, capacity, start, static_cast<std::size_t>(end - start));
}

}  // namespace hairpin
