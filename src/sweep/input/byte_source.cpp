#include "sweep/input/byte_source.h"

#include <cerrno>
#include <system_error>

namespace hairpin::sweep {

std::size_t StreamSource::read(char* buffer, std::size_t size) {
    if (!failure_.empty() || !input_) return 0;
    input_.read(buffer, static_cast<std::streamsize>(size));
    const auto count = static_cast<std::size_t>(input_.gcount());
    if (input_.bad()) {
        failure_ = std::generic_category().message(EIO);
        return 0;
    }
    return count;
}

}  // namespace hairpin::sweep
