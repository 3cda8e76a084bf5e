// Standard output as bytes: "\n" leaves the program as one LF on every
// system (the Windows C library would otherwise write CR LF), so the report
// and the CSV or JSON on standard output are the same bytes everywhere.
// One file per system, chosen by CMake.
//
// Example: after use_binary_stdout(), std::cout << "a\n" writes 'a', '\n'.
#pragma once

namespace hairpin::sweep {

void use_binary_stdout();

}  // namespace hairpin::sweep
