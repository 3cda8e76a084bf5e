// What a path names, and the system's own calls that write an output there.
// The outputs are written by kind: a new path or a regular file through a
// temporary file renamed into place; a device, FIFO or socket directly,
// where it is. One file per system, chosen by CMake (file_kind_posix.cpp
// also serves WASI, whose files have no mode bits and no owner:
// SystemFile::keep_attributes_of is in file_attributes_posix.cpp or
// file_attributes_wasi.cpp); errors are the system's messages ("No space
// left on device").
//
// Examples (POSIX):
//   file_kind("/dev/null")           -> FileKind::other
//   file_kind("runs")                -> FileKind::directory, runs being a directory
//   find_output_place("out.csv")     -> {"out.csv", absent}  (nothing there yet)
//   find_output_place("/dev/full")   -> {"/dev/full", other} (written in place)
//   find_output_place("/dev/fd/63")  -> {"/dev/fd/63", other} (a pipe)
//   find_output_place("/dev/stdout") -> {"/dev/stdout", other}
//       also when standard output is a regular file: a link that /proc
//       keeps for an open file names the open file, written in place
//   find_output_place("latest.csv")  -> {"runs/7.csv", regular}
//       when latest.csv -> runs/7.csv, a regular file (the link stays)
//   find_output_place("dangling")    -> {"gone.csv", absent}
//       when dangling -> gone.csv, which does not exist (it is created)
//   find_output_place("loop")        -> {"loop", absent, "Too many levels of symbolic links"}
//   split_path("runs/7.csv")         -> {"runs/", "7.csv"};  split_path("7.csv") -> {"", "7.csv"}
//   split_path("/7.csv")             -> {"/", "7.csv"}
// Windows: split_path("C:7.csv") -> {"C:", "7.csv"}, split_path("runs\\7.csv")
// -> {"runs\\", "7.csv"}; "NUL" and "CON" are FileKind::other; a symbolic link that leads
// to a regular file gives that file's own path, as does under Wine a Unix
// symbolic link, which Wine shows as the file it leads to (Wine 8 shows a
// link that leads nowhere as nothing at all: it is then replaced).
#pragma once

#include <string>
#include <string_view>

namespace hairpin::sweep {

enum class FileKind {
    absent,     // nothing of that name (or the name cannot be looked at)
    regular,    // a regular file
    directory,  // a directory
    other,      // a device, FIFO, socket: anything to be written in place
};

// The kind of what `path` names, following symbolic links.
FileKind file_kind(const std::string& path);


struct OutputPlace {
    std::string path;  // where the bytes go: the end of a chain of links, or the path itself
    FileKind kind = FileKind::absent;
    std::string error;  // not empty: `path` cannot be written, and why
};

// Where an output named `path` goes. A chain of symbolic links is followed
// to its end for a regular file or a new path, so that the link stays and
// its target is written; a device, FIFO or socket keeps the path as given.
OutputPlace find_output_place(const std::string& path);

// A path as the folder that holds it and the last name in it, so that
// folder + name is the path: the folder is empty or ends the way the system
// ends one (a separator, or a Windows drive "C:"). A file beside `path` is
// folder + another name.
struct PathParts {
    std::string folder;
    std::string name;
};
PathParts split_path(const std::string& path);

// A file open for writing through the system's own calls. Each call says
// false on failure, with error() holding the system's message.
class SystemFile {
public:
    SystemFile() = default;
    SystemFile(const SystemFile&) = delete;
    SystemFile& operator=(const SystemFile&) = delete;
    ~SystemFile();  // closes what is still open; errors are then ignored

    // A new file of that name, never an existing one, with the mode every
    // new file gets (POSIX: 0666 less the umask).
    bool create_new(const std::string& path);
    // An existing device, FIFO or socket, neither created nor truncated.
    bool open_existing(const std::string& path);
    // The mode bits of the regular file `existing`, and its owner and group
    // where the system lets this process give them (POSIX; on Windows
    // move_into_place keeps the replaced file's attributes).
    bool keep_attributes_of(const std::string& existing);
    // Every byte, or false.
    bool write(std::string_view bytes);
    bool close();
    bool is_open() const { return handle_ >= 0; }
    const std::string& error() const { return error_; }

private:
    int handle_ = -1;
    std::string error_;
};

// What makes a file itself, whatever path reaches it: the device and the
// file's number on it (POSIX st_dev and st_ino; Windows the volume's serial
// number and the file index). Two paths name one file when their identities
// are equal; `known` is false when there is no file (or it cannot be
// looked at).
//   file_identity("in.s1p") == file_identity("./in.s1p")    (and through links)
//   file_identity("no/such") -> known false
struct FileIdentity {
    bool known = false;
    bool regular = false;  // a regular file (not a device, FIFO, directory...)
    unsigned long long device = 0, number = 0;
    bool same_file(const FileIdentity& other) const {
        return known && other.known && device == other.device && number == other.number;
    }
};
FileIdentity file_identity(const std::string& path);
// The file standard input (0) or standard output (1) is open on.
FileIdentity standard_stream_identity(int stream);

// Whether the existing file `path` could be opened for writing as the
// shell's ">" would open it (its mode, its owner, a read-only file system,
// an immutable file): empty when it could, else the system's message
// ("Permission denied"). Nothing is written or truncated.
std::string cannot_open_for_writing(const std::string& path);

// Renames the closed file `temporary` to `path` in one step; `replaces` says
// that `path` is an existing regular file whose place it takes. False with
// `error` set when it cannot.
bool move_into_place(const std::string& temporary, const std::string& path, bool replaces, std::string& error);

// Removes a temporary file; errors are ignored.
void remove_temporary(const std::string& path);

}  // namespace hairpin::sweep
