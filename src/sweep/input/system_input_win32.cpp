#include "sweep/input/system_input.h"

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstring>

namespace hairpin::sweep {

SystemInput::~SystemInput() {
    if (owned_ && handle_ >= 0) _close(handle_);
}

bool SystemInput::open(const std::string& path) {
    handle_ = _open(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    owned_ = handle_ >= 0;
    if (handle_ < 0) failure_ = std::strerror(errno);
    return handle_ >= 0;
}

void SystemInput::use_standard_input() {
    handle_ = 0;
    owned_ = false;
    _setmode(handle_, _O_BINARY);  // the bytes as they are: CR LF and Ctrl-Z included
}

std::size_t SystemInput::read(char* buffer, std::size_t size) {
    if (handle_ < 0 || !failure_.empty()) return 0;
    const unsigned piece = size < (1u << 30) ? static_cast<unsigned>(size) : (1u << 30);
    const int count = _read(handle_, buffer, piece);
    if (count >= 0) return static_cast<std::size_t>(count);
    failure_ = std::strerror(errno);
    return 0;
}

}  // namespace hairpin::sweep
