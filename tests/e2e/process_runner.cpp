#include "process_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>

namespace hairpin::test {
namespace {

void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

std::string temporary_input_file(const std::string& input) {
    char path[] = "/tmp/hairpin-input-XXXXXX";
    const int descriptor = mkstemp(path);
    check(descriptor >= 0, "mkstemp");
    std::size_t written = 0;
    while (written < input.size()) {
        const ssize_t count = write(descriptor, input.data() + written, input.size() - written);
        check(count > 0, "write input file");
        written += static_cast<std::size_t>(count);
    }
    close(descriptor);
    return path;
}

void set_non_blocking(int descriptor) {
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) | O_NONBLOCK);
}

}  // namespace

const char* mode_name(InputMode mode) {
    switch (mode) {
        case InputMode::disk_file: return "file";
        case InputMode::pipe: return "pipe";
        case InputMode::terminal: return "terminal";
    }
    return "?";
}

std::string RunResult::first_error_line() const {
    const std::size_t end = error.find('\n');
    return end == std::string::npos ? error : error.substr(0, end + 1);
}

std::vector<std::string> program_command() {
    std::vector<std::string> words;
    if (const char* launcher = std::getenv("HAIRPIN_TEST_LAUNCHER"); launcher != nullptr && *launcher != '\0') {
        std::istringstream stream(launcher);
        for (std::string word; stream >> word;) words.push_back(word);
    }
    const char* binary = std::getenv("HAIRPIN_TEST_BINARY");
    words.emplace_back(binary != nullptr && *binary != '\0' ? binary : HAIRPIN_BINARY);
    return words;
}

RunResult run_hairpin(const std::string& input, InputMode mode, const RunOptions& options) {
    RunResult result;
    std::string input_path;
    int input_write = -1;  // our end of a pipe or the terminal's master
    int child_input = -1;

    const bool from_path = !options.input_path.empty();
    if (from_path) {
        child_input = open(options.input_path.c_str(), O_RDONLY);
        check(child_input >= 0, "open input path");
    }
    if (!from_path) switch (mode) {
        case InputMode::disk_file:
            input_path = temporary_input_file(input);
            child_input = open(input_path.c_str(), O_RDONLY);
            check(child_input >= 0, "open input file");
            break;
        case InputMode::pipe: {
            int ends[2];
            check(pipe(ends) == 0, "pipe");
            child_input = ends[0];
            input_write = ends[1];
            break;
        }
        case InputMode::terminal: {
            int master = -1;
            int slave = -1;
            check(openpty(&master, &slave, nullptr, nullptr, nullptr) == 0, "openpty");
            termios settings{};
            tcgetattr(slave, &settings);
            settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);  // nothing comes back to us
            tcsetattr(slave, TCSANOW, &settings);
            child_input = slave;
            input_write = master;
            break;
        }
    }

    int output_ends[2] = {-1, -1};
    int error_ends[2] = {-1, -1};
    int child_output = -1;
    if (!options.output_path.empty()) {
        child_output = open(options.output_path.c_str(), O_WRONLY);
        check(child_output >= 0, "open output path");
    } else {
        check(pipe(output_ends) == 0, "pipe");
        child_output = output_ends[1];
    }
    if (!options.merge_error_into_output) check(pipe(error_ends) == 0, "pipe");

    const std::vector<std::string> command = program_command();
    const pid_t child = fork();
    check(child >= 0, "fork");
    if (child == 0) {
        if (mode == InputMode::terminal && !from_path) {
            setsid();
            ioctl(child_input, TIOCSCTTY, 0);
        }
        dup2(child_input, STDIN_FILENO);
        dup2(child_output, STDOUT_FILENO);
        dup2(options.merge_error_into_output ? child_output : error_ends[1], STDERR_FILENO);
        for (int descriptor = 3; descriptor < 1024; ++descriptor) close(descriptor);
        signal(SIGPIPE, SIG_DFL);
        std::vector<char*> arguments;
        for (const std::string& word : command) arguments.push_back(const_cast<char*>(word.c_str()));
        arguments.push_back(nullptr);
        execvp(arguments[0], arguments.data());
        _exit(127);
    }

    if (from_path || mode != InputMode::terminal) close(child_input);
    close(child_output);
    if (error_ends[1] >= 0) close(error_ends[1]);
    if (options.output_reader_closed && output_ends[0] >= 0) {
        close(output_ends[0]);
        output_ends[0] = -1;
    }

    // Feed the input while collecting output, so that neither side blocks.
    std::string pending = from_path ? std::string() : input;
    // Ctrl-D ends input at the start of a line; after an unfinished line the
    // first one hands that line over and the second ends input.
    if (!from_path && mode == InputMode::terminal && options.terminal_end_of_input) pending += "\x04\x04";
    if (input_write >= 0) set_non_blocking(input_write);
    if (output_ends[0] >= 0) set_non_blocking(output_ends[0]);
    if (error_ends[0] >= 0) set_non_blocking(error_ends[0]);
    if (mode == InputMode::pipe && pending.empty()) {
        close(input_write);
        input_write = -1;
    }

    bool notified = options.wait_for_output.empty();
    if (notified && options.after_output) options.after_output(child);
    const auto deadline = std::chrono::steady_clock::now() + options.time_limit;
    int status = 0;
    bool exited = false;
    while (!exited || output_ends[0] >= 0 || error_ends[0] >= 0) {
        if (!exited) {
            rusage usage{};
            const pid_t waited = wait4(child, &status, WNOHANG, &usage);
            if (waited == child) {
                exited = true;
                result.peak_resident_kib = usage.ru_maxrss;
            }
        }
        if (std::chrono::steady_clock::now() > deadline) {
            result.timed_out = true;
            kill(child, SIGKILL);
            if (!exited) waitpid(child, &status, 0);
            exited = true;
            break;
        }
        pollfd watched[3];
        nfds_t count = 0;
        if (output_ends[0] >= 0) watched[count++] = {output_ends[0], POLLIN, 0};
        if (error_ends[0] >= 0) watched[count++] = {error_ends[0], POLLIN, 0};
        const bool feeding = input_write >= 0 && !pending.empty();
        if (feeding) watched[count++] = {input_write, POLLOUT, 0};
        poll(watched, count, 10);

        if (feeding) {
            const ssize_t written = write(input_write, pending.data(), std::min<std::size_t>(pending.size(), 4096));
            if (written > 0) {
                pending.erase(0, static_cast<std::size_t>(written));
            } else if (written < 0 && errno != EAGAIN && errno != EINTR) {
                pending.clear();  // the reader has gone
            }
            if (pending.empty() && mode == InputMode::pipe) {
                close(input_write);
                input_write = -1;
            }
        }
        for (int* descriptor : {&output_ends[0], &error_ends[0]}) {
            if (*descriptor < 0) continue;
            char buffer[65536];
            for (;;) {
                const ssize_t got = read(*descriptor, buffer, sizeof buffer);
                if (got > 0) {
                    (descriptor == &output_ends[0] ? result.output : result.error).append(buffer, static_cast<std::size_t>(got));
                    continue;
                }
                if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
                    close(*descriptor);
                    *descriptor = -1;
                }
                break;
            }
        }
        if (!notified && result.output.find(options.wait_for_output) != std::string::npos) {
            notified = true;
            if (options.after_output) options.after_output(child);
        }
    }
    if (output_ends[0] >= 0) close(output_ends[0]);
    if (error_ends[0] >= 0) close(error_ends[0]);
    if (input_write >= 0) close(input_write);
    if (!from_path && mode == InputMode::terminal) close(child_input);
    if (!input_path.empty()) unlink(input_path.c_str());

    if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

}  // namespace hairpin::test
