#include "sweep/output/file_kind.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace hairpin::sweep {
namespace {

std::string message(int cause) { return std::strerror(cause); }

FileKind kind_of(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::regular;
    if (S_ISDIR(mode)) return FileKind::directory;
    return FileKind::other;
}

// The text of the symbolic link `path`, whose lstat gave `size`.
bool read_link(const std::string& path, off_t size, std::string& target) {
    std::vector<char> text(static_cast<std::size_t>(size > 0 ? size : 255) + 1);
    for (;;) {
        const ssize_t length = ::readlink(path.c_str(), text.data(), text.size());
        if (length < 0) return false;
        if (static_cast<std::size_t>(length) < text.size()) {
            target.assign(text.data(), static_cast<std::size_t>(length));
            return true;
        }
        text.resize(text.size() * 2);  // the link changed since lstat
    }
}

// Where the link `link` points: its text as it is when absolute, else taken
// from the link's own directory.
std::string next_in_chain(const std::string& link, const std::string& target) {
    if (!target.empty() && target.front() == '/') return target;
    const auto slash = link.rfind('/');
    return slash == std::string::npos ? target : link.substr(0, slash + 1) + target;
}

}  // namespace

bool same_regular_file(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
    return S_ISREG(sa.st_mode) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

FileKind file_kind(const std::string& path) {
    struct stat facts {};
    if (::stat(path.c_str(), &facts) != 0) return FileKind::absent;
    return kind_of(facts.st_mode);
}

PathParts split_path(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return {"", path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

OutputPlace find_output_place(const std::string& path) {
    // What the system itself reaches through the path decides the kind: a
    // pipe behind /dev/fd/63 or a terminal behind /dev/stdout is written
    // where it is.
    struct stat reached {};
    const bool exists = ::stat(path.c_str(), &reached) == 0;
    if (!exists && errno != ENOENT) return {path, FileKind::absent, message(errno)};
    if (exists && !S_ISREG(reached.st_mode)) return {path, kind_of(reached.st_mode), ""};

    // A regular file or nothing: the end of the chain of links is replaced
    // or created, and the links stay. A link that /proc keeps for an open
    // file (/dev/stdout -> /proc/self/fd/1 -> the file the shell opened)
    // names that open file, which is written in place: a file renamed onto
    // its name would not be the one the descriptor holds.
    struct stat proc {};
    const bool has_proc = ::stat("/proc/self", &proc) == 0;
    std::string current = path;
    for (int links = 0;; ++links) {
        struct stat facts {};
        if (::lstat(current.c_str(), &facts) != 0) {
            const int cause = errno;
            if (cause == ENOENT && !exists) return {current, FileKind::absent, ""};
            return {path, FileKind::absent, message(cause)};
        }
        if (!S_ISLNK(facts.st_mode)) {
            if (!exists) return {current, kind_of(facts.st_mode), ""};  // made since the first look
            // The chain ends at the file the system reaches, or the path is
            // not one to be followed by its text: written in place.
            if (facts.st_dev != reached.st_dev || facts.st_ino != reached.st_ino) return {path, FileKind::other, ""};
            return {current, FileKind::regular, ""};
        }
        if (exists && has_proc && facts.st_dev == proc.st_dev) return {path, FileKind::other, ""};
        if (links == 40) return {path, FileKind::absent, message(ELOOP)};
        std::string target;
        if (!read_link(current, facts.st_size, target)) return {path, FileKind::absent, message(errno)};
        current = next_in_chain(current, target);
    }
}

SystemFile::~SystemFile() {
    if (handle_ >= 0) ::close(handle_);
}

bool SystemFile::create_new(const std::string& path) {
    handle_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (handle_ < 0) error_ = message(errno);
    return handle_ >= 0;
}

bool SystemFile::open_existing(const std::string& path) {
    handle_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (handle_ < 0) error_ = message(errno);
    return handle_ >= 0;
}

bool SystemFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(handle_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            error_ = message(errno);
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool SystemFile::close() {
    const int handle = handle_;
    handle_ = -1;
    if (::close(handle) != 0 && errno != EINTR) {
        error_ = message(errno);
        return false;
    }
    return true;
}

bool move_into_place(const std::string& temporary, const std::string& path, bool, std::string& error) {
    if (std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    error = message(errno);
    return false;
}

void remove_temporary(const std::string& path) { ::unlink(path.c_str()); }

}  // namespace hairpin::sweep
