#include "sweep/output/output_files.h"

#include <cerrno>
#include <cstdint>
#include <random>
#include <streambuf>
#include <system_error>
#include <vector>

#include "sweep/output/temporary_guard.h"

namespace hairpin::sweep {
namespace {

// The longest name a directory entry may have on the systems served
// (NAME_MAX on Linux and the BSDs, 255 UTF-16 units on Windows).
constexpr std::size_t longest_name = 255;

std::string temporary_name(const std::string& path, std::mt19937_64& random) {
    const PathParts target = split_path(path);
    static constexpr char hex[] = "0123456789abcdef";
    std::string tag;
    std::uint64_t bits = random();
    for (int i = 0; i < 8; ++i, bits >>= 4) tag += hex[bits & 15];
    // Appended piece by piece: GCC 12 at -O3 warns (-Wrestrict, wrongly) on
    // a literal + std::string chain. The target's name is in it when the
    // whole still fits in a name: ".NAME." and ".tmp" add 14 characters.
    std::string file = target.folder;
    file += '.';
    if (target.name.size() + 1 + 1 + tag.size() + 4 <= longest_name) {
        file += target.name;
        file += '.';
    }
    file += tag;
    file += ".tmp";
    return file;
}

// A stream buffer that hands its bytes to a SystemFile 64 KiB at a time.
// A failed write makes the stream bad; the file keeps the system's message.
class FileBuffer : public std::streambuf {
public:
    explicit FileBuffer(SystemFile& file) : file_(file), buffer_(std::size_t{1} << 16) {
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }
    FileBuffer(const FileBuffer&) = delete;
    FileBuffer& operator=(const FileBuffer&) = delete;

protected:
    int_type overflow(int_type c) override {
        if (!drain()) return traits_type::eof();
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
        return c;
    }
    std::streamsize xsputn(const char* bytes, std::streamsize count) override {
        // What does not fit in the buffer goes straight to the file.
        if (count <= epptr() - pptr()) {
            traits_type::copy(pptr(), bytes, static_cast<std::size_t>(count));
            pbump(static_cast<int>(count));
            return count;
        }
        if (!drain() || !file_.write({bytes, static_cast<std::size_t>(count)})) return 0;
        return count;
    }
    int sync() override { return drain() ? 0 : -1; }

private:
    bool drain() {
        const std::string_view bytes(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return file_.write(bytes);
    }
    SystemFile& file_;
    std::vector<char> buffer_;
};

}  // namespace

PendingOutputs::~PendingOutputs() { discard(); }

bool PendingOutputs::fail(const Pending& pending, const std::string& why) {
    error_ = pending.path + ": cannot be written: " + why;
    discard();
    return false;
}

bool PendingOutputs::add(const std::string& path, Writer writer) {
    pending_.push_back(std::make_unique<Pending>());
    Pending& pending = *pending_.back();
    pending.path = path;
    pending.writer = std::move(writer);
    const OutputPlace place = find_output_place(path);
    if (!place.error.empty()) return fail(pending, place.error);
    pending.target = place.path;
    switch (place.kind) {
    case FileKind::directory:
        return fail(pending, std::generic_category().message(EISDIR));
    case FileKind::other:
        pending.in_place = true;
        return true;
    case FileKind::regular:
        // Refused as the shell's ">" would refuse it, though a rename
        // would not ask the file itself.
        if (const std::string why = cannot_open_for_writing(place.path); !why.empty()) return fail(pending, why);
        pending.replaces = true;
        return true;
    case FileKind::absent:
        return true;
    }
    return true;
}

bool PendingOutputs::create_temporary(Pending& pending) {
    static std::mt19937_64 random{std::random_device{}()};
    std::string temporary;
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary = temporary_name(pending.target, random);
        if (file_kind(temporary) == FileKind::absent) break;
    }
    // Guarded before it exists: a signal from now on removes it.
    pending.guard = guard_temporary(temporary);
    if (!pending.file.create_new(temporary)) {
        release_temporary(pending.guard);
        pending.guard = -1;
        return false;
    }
    pending.temporary = temporary;
    return !pending.replaces || pending.file.keep_attributes_of(pending.target);
}

bool PendingOutputs::open() {
    guard_temporaries();
    // What is written in place first: a FIFO may wait here for its reader,
    // and no temporary file exists yet to be left behind.
    for (auto& pending : pending_) {
        if (pending->in_place && !pending->file.open_existing(pending->target)) {
            return fail(*pending, pending->file.error());
        }
    }
    for (auto& pending : pending_) {
        if (!pending->in_place && !create_temporary(*pending)) return fail(*pending, pending->file.error());
    }
    return true;
}

bool PendingOutputs::write_out(Pending& pending) {
    bool written = false;
    {
        FileBuffer buffer(pending.file);
        std::ostream out(&buffer);
        pending.writer(out);
        written = static_cast<bool>(out.flush());
    }
    pending.writer = nullptr;  // what it holds is needed no more
    if (written && pending.file.close()) return true;
    return fail(pending, pending.file.error());
}

bool PendingOutputs::write() {
    // The temporary files first, then what is written in place: a device
    // gets its bytes only when every file is whole.
    for (const bool in_place : {false, true}) {
        for (auto& pending : pending_) {
            if (pending->in_place == in_place && !write_out(*pending)) return false;
        }
    }
    return true;
}

bool PendingOutputs::publish() {
    for (auto& pending : pending_) {
        if (pending->temporary.empty()) continue;
        std::string why;
        if (!move_into_place(pending->temporary, pending->target, pending->replaces, why)) return fail(*pending, why);
        pending->temporary.clear();
        release_temporary(pending->guard);
        pending->guard = -1;
    }
    pending_.clear();
    return true;
}

void PendingOutputs::discard() {
    for (auto& pending : pending_) {
        if (pending->file.is_open()) pending->file.close();
        if (!pending->temporary.empty()) remove_temporary(pending->temporary);
        release_temporary(pending->guard);
    }
    pending_.clear();
}

}  // namespace hairpin::sweep
