#include "sweep/input/system_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace hairpin::sweep {

SystemInput::~SystemInput() {
    if (owned_ && handle_ >= 0) ::close(handle_);
}

bool SystemInput::open(const std::string& path) {
    handle_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    owned_ = handle_ >= 0;
    if (handle_ < 0) failure_ = std::strerror(errno);
    return handle_ >= 0;
}

void SystemInput::use_standard_input() {
    handle_ = STDIN_FILENO;
    owned_ = false;
}

std::size_t SystemInput::read(char* buffer, std::size_t size) {
    if (handle_ < 0 || !failure_.empty()) return 0;
    for (;;) {
        const ssize_t count = ::read(handle_, buffer, size);
        if (count >= 0) return static_cast<std::size_t>(count);
        if (errno == EINTR) continue;
        failure_ = std::strerror(errno);
        return 0;
    }
}

}  // namespace hairpin::sweep
