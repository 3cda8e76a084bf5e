// Arbitrary bytes as hairpin-sweep's command line: the arguments are the
// input cut at its NUL bytes (at most 64), after the program's name, parsed
// by CLI11 and checked by check_options (cli/options.h).
//
// Checked on every input, beside no crash and no sanitizer report (no
// exception escapes):
// - a run has no status, no error and no text for standard output;
// - otherwise the status is 0 with a text for standard output (--help,
//   --version) and no error, or 2 with an error of one line.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "sweep/cli/options.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words{"hairpin-sweep"};
    std::string word;
    for (std::size_t i = 0; i < size && words.size() <= 64; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    if (!word.empty() && words.size() <= 64) words.push_back(word);
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    argv.push_back(nullptr);
    const hairpin::sweep::ParsedCommandLine parsed =
        hairpin::sweep::parse_command_line(static_cast<int>(words.size()), argv.data(), "0.0");
    if (parsed.run) {
        require(parsed.error.empty() && parsed.out.empty());
    } else if (parsed.status == 0) {
        require(parsed.error.empty() && !parsed.out.empty());
    } else {
        require(parsed.status == 2 && !parsed.error.empty() && parsed.error.find('\n') == std::string::npos);
    }
    return 0;
}
