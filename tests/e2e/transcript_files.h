// The golden transcripts on disk, for every test that reads them:
// tests/e2e/transcripts/NAME.in with NAME.out, NAME.tty.out, NAME.err and
// NAME.status beside it. HAIRPIN_SOURCE_DIR names the source tree.
//   transcript_names()          -> {"answer_quoted", "conversion_error", ...}, sorted
//   read_file(transcripts / "example1_quit.status") -> "0" (the bytes as they are)
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace hairpin::test {

inline const std::filesystem::path transcripts =
    std::filesystem::path(HAIRPIN_SOURCE_DIR) / "tests" / "e2e" / "transcripts";

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream content;
    content << stream.rdbuf();
    return content.str();
}

inline std::vector<std::string> transcript_names() {
    std::vector<std::string> names;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(transcripts)) {
        if (entry.path().extension() == ".in") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace hairpin::test
