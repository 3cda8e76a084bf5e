// Names for the call-stack listing, made without the heap so that a fault
// handler can use them.
//   "_ZN7hairpin9read_realERf"      -> "read_real"   (a mangled symbol)
//   "_ZL10on_faultiP9siginfo_tPv"   -> "on_fault"
//   "hairpin::read_real(float&)"    -> "read_real"   (debug information)
//   "main"                          -> "main"
#pragma once

#include <cstddef>

namespace hairpin {

// Copies a terminated text, cut to capacity - 1 characters.
void copy_text(char* destination, std::size_t capacity, const char* source);

// The unqualified routine name of a symbol, cut to capacity - 1 characters.
void routine_name(const char* symbol, char* name, std::size_t capacity);

}  // namespace hairpin
