// Runs hairpin-sweep (and the dialogue) as a user does, through the shell,
// for the tests of whole runs: its status, standard output and standard
// error, in a scratch directory of the test's own.
//
//   sweep({"f.s1p", "--frequency", "14.2"})            -> {0, report, ""}
//   sweep({"-", "--frequency", "14.2"}, dir, "in.csv") -> reads in.csv as standard input
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sweep_test {

namespace fs = std::filesystem;
using Json = nlohmann::json;

inline const std::string program = HAIRPIN_SWEEP_BINARY;
inline const std::string dialogue = HAIRPIN_BINARY;
inline const std::string fixtures = SWEEP_FIXTURES_DIR;
inline const std::string own_fixtures = SWEEP_FIXTURES_DIR "/program";

inline std::string quote(const std::string& word) {
    std::string quoted = "'";
    for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

inline std::string read_file(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

struct Outcome {
    int status = -1;
    std::string out, err;
};

// Runs `command` (already quoted) through the shell in `directory`.
inline Outcome run_shell(const std::string& command, const fs::path& directory, const std::string& input_file = "") {
    const fs::path scratch = fs::temp_directory_path() / ("sweep_test_" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    const fs::path out = scratch / "out", err = scratch / "err";
    std::string line = "cd " + quote(directory.string()) + " && " + command + " >" + quote(out.string()) + " 2>" +
                       quote(err.string()) + " <" + quote(input_file.empty() ? "/dev/null" : input_file);
    const int raw = std::system(line.c_str());
    Outcome run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = read_file(out);
    run.err = read_file(err);
    fs::remove_all(scratch);
    return run;
}

inline Outcome sweep(const std::vector<std::string>& arguments, const fs::path& directory = fixtures,
          const std::string& input_file = "") {
    std::string command = quote(program);
    for (const auto& a : arguments) {
        command += ' ';
        command += quote(a);
    }
    return run_shell(command, directory, input_file);
}

struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() / ("sweep_outputs_" + std::to_string(::getpid()) + "_" +
                                            std::to_string(counter()++));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> all;
        for (const auto& entry : fs::directory_iterator(path)) all.push_back(entry.path().filename().string());
        std::sort(all.begin(), all.end());
        return all;
    }
};

}  // namespace sweep_test
