#include "sweep/output/file_kind.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace hairpin::sweep {
namespace {

// The C library's message for errno; the system's own text for an error
// of the Windows calls, without its closing full stop.
std::string message(int cause) { return std::strerror(cause); }

std::string windows_message(DWORD cause) {
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, cause,
        0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string said = length ? std::string(text, length) : "error " + std::to_string(cause);
    if (text) LocalFree(text);
    while (!said.empty() && (said.back() == '\n' || said.back() == '\r' || said.back() == ' ' || said.back() == '.')) {
        said.pop_back();
    }
    return said;
}

// A handle that asks about what `path` names, following links; a device
// such as CON opens only for reading or writing.
HANDLE open_to_look(const std::string& path, DWORD& cause) {
    constexpr DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE handle = CreateFileA(path.c_str(), 0, share, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle != INVALID_HANDLE_VALUE) return handle;
    cause = GetLastError();
    if (cause == ERROR_FILE_NOT_FOUND || cause == ERROR_PATH_NOT_FOUND) return handle;
    handle = CreateFileA(path.c_str(), GENERIC_WRITE, share, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return handle;
    cause = 0;
    return handle;
}

FileKind kind_of(HANDLE handle) {
    if (GetFileType(handle) != FILE_TYPE_DISK) return FileKind::other;
    BY_HANDLE_FILE_INFORMATION facts{};
    if (GetFileInformationByHandle(handle, &facts) && (facts.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return FileKind::directory;
    }
    return FileKind::regular;
}

// The path of the file open as `handle`, as a program names it
// ("C:\dir\file", "\\server\share\file"), through every link.
bool final_path(HANDLE handle, std::string& path) {
    char text[MAX_PATH * 4];
    const DWORD length = GetFinalPathNameByHandleA(handle, text, sizeof text, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0 || length >= sizeof text) return false;
    path.assign(text, length);
    if (path.rfind("\\\\?\\UNC\\", 0) == 0) {
        path = "\\\\" + path.substr(8);
    } else if (path.rfind("\\\\?\\", 0) == 0) {
        path = path.substr(4);
    }
    return true;
}

// The final path of `path` itself when a link leads from it to another
// file: a symbolic link (a reparse point), or one the system does not show
// as such (Wine shows a Unix symbolic link as the file it leads to). Then
// the file's final path is not that of its folder followed by its name.
// Empty when `path` is the file's own name.
std::string linked_file(const std::string& path, HANDLE file) {
    std::string reached;
    if (!final_path(file, reached)) return "";
    char full[MAX_PATH * 4];
    char* name = nullptr;
    const DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, &name);
    if (length == 0 || length >= sizeof full || name == nullptr || name == full) return "";
    const std::string folder_path(full, static_cast<std::size_t>(name - full));  // with its closing backslash
    const HANDLE folder = CreateFileA(folder_path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE) return "";
    std::string named;
    const bool found = final_path(folder, named);
    CloseHandle(folder);
    if (!found) return "";
    if (named.empty() || named.back() != '\\') named += '\\';
    named += name;
    return lstrcmpiA(named.c_str(), reached.c_str()) == 0 ? "" : reached;
}

}  // namespace

bool same_regular_file(const std::string& a, const std::string& b) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::u8path(a), error) || error) return false;
    const bool same = std::filesystem::equivalent(std::filesystem::u8path(a), std::filesystem::u8path(b), error);
    return same && !error;
}

FileKind file_kind(const std::string& path) {
    DWORD cause = 0;
    const HANDLE handle = open_to_look(path, cause);
    if (handle == INVALID_HANDLE_VALUE) return FileKind::absent;
    const FileKind kind = kind_of(handle);
    CloseHandle(handle);
    return kind;
}

OutputPlace find_output_place(const std::string& path) {
    DWORD cause = 0;
    const HANDLE handle = open_to_look(path, cause);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD attributes = GetFileAttributesA(path.c_str());
        const bool link = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
        // A symbolic link to nothing is not replaced by a file.
        if (!link && (cause == ERROR_FILE_NOT_FOUND || cause == ERROR_PATH_NOT_FOUND)) {
            return {path, FileKind::absent, ""};
        }
        return {path, FileKind::absent, windows_message(cause)};
    }
    OutputPlace place{path, kind_of(handle), ""};
    if (place.kind == FileKind::regular) {
        // A link to a regular file: that file is replaced, the link stays.
        const std::string linked = linked_file(path, handle);
        if (!linked.empty()) place.path = linked;
    }
    CloseHandle(handle);
    return place;
}

SystemFile::~SystemFile() {
    if (handle_ >= 0) _close(handle_);
}

bool SystemFile::create_new(const std::string& path) {
    handle_ = _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    if (handle_ < 0) error_ = message(errno);
    return handle_ >= 0;
}

bool SystemFile::open_existing(const std::string& path) {
    handle_ = _open(path.c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
    if (handle_ < 0) error_ = message(errno);
    return handle_ >= 0;
}

// ReplaceFileA in move_into_place gives the new file the replaced one's
// attributes.
// The system's own reading of a path: separators '/' and '\\', a drive
// "C:" as a folder of its own.
PathParts split_path(const std::string& path) {
    const std::filesystem::path whole(path);
    return {(whole.parent_path() / "").string(), whole.filename().string()};
}

bool SystemFile::keep_attributes_of(const std::string&) { return true; }

bool SystemFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const unsigned piece = bytes.size() < (1u << 30) ? static_cast<unsigned>(bytes.size()) : (1u << 30);
        const int written = _write(handle_, bytes.data(), piece);
        if (written <= 0) {
            error_ = message(written < 0 ? errno : ENOSPC);
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool SystemFile::close() {
    const int handle = handle_;
    handle_ = -1;
    if (_close(handle) != 0) {
        error_ = message(errno);
        return false;
    }
    return true;
}

bool move_into_place(const std::string& temporary, const std::string& path, bool replaces, std::string& error) {
    if (replaces &&
        ReplaceFileA(path.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
        return true;
    }
    // A new file, or a file that ReplaceFileA cannot take (another volume).
    if (MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    error = windows_message(GetLastError());
    return false;
}

void remove_temporary(const std::string& path) { DeleteFileA(path.c_str()); }

}  // namespace hairpin::sweep
