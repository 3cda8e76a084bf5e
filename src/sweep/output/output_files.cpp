#include "sweep/output/output_files.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <random>
#include <system_error>

namespace hairpin::sweep {
namespace {

std::string temporary_name(const std::string& path, std::mt19937_64& random) {
    const std::filesystem::path target(path);
    static constexpr char hex[] = "0123456789abcdef";
    std::string tag;
    std::uint64_t bits = random();
    for (int i = 0; i < 8; ++i, bits >>= 4) tag += hex[bits & 15];
    // Appended piece by piece: GCC 12 at -O3 warns (-Wrestrict, wrongly) on
    // a literal + std::string chain.
    std::string file = ".";
    file += target.filename().string();
    file += '.';
    file += tag;
    file += ".tmp";
    return (target.parent_path() / file).string();
}

}  // namespace

PendingOutputs::~PendingOutputs() { discard(); }

std::nullptr_t PendingOutputs::fail(const std::string& why) {
    Pending& pending = *pending_.back();
    error_ = pending.path + ": cannot be written: " + why;
    if (pending.file.is_open()) pending.file.close();
    if (!pending.temporary.empty()) remove_temporary(pending.temporary);
    pending_.pop_back();
    return nullptr;
}

std::ostream* PendingOutputs::open(const std::string& path) {
    static std::mt19937_64 random{std::random_device{}()};
    pending_.push_back(std::make_unique<Pending>());
    Pending& pending = *pending_.back();  // registered first: fail() removes what it leaves
    pending.path = path;
    const OutputPlace place = find_output_place(path);
    if (!place.error.empty()) return fail(place.error);
    pending.target = place.path;
    switch (place.kind) {
    case FileKind::directory:
        return fail(std::generic_category().message(EISDIR));
    case FileKind::other:
        if (!pending.file.open_existing(place.path)) return fail(pending.file.error());
        return &pending.text;
    case FileKind::regular:
    case FileKind::absent:
        break;
    }
    std::string temporary;
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary = temporary_name(place.path, random);
        std::error_code ignored;
        if (!std::filesystem::exists(temporary, ignored)) break;
    }
    if (!pending.file.create_new(temporary)) return fail(pending.file.error());
    pending.temporary = temporary;
    pending.replaces = place.kind == FileKind::regular;
    if (pending.replaces && !pending.file.keep_attributes_of(place.path)) return fail(pending.file.error());
    return &pending.text;
}

bool PendingOutputs::write_out(Pending& pending) {
    const std::string bytes = std::move(pending.text).str();
    if (pending.file.write(bytes) && pending.file.close()) return true;
    error_ = pending.path + ": cannot be written: " + pending.file.error();
    return false;
}

bool PendingOutputs::commit() {
    // The temporary files first, then what is written in place: a device
    // gets its bytes only when every file is whole.
    for (const bool in_place : {false, true}) {
        for (auto& pending : pending_) {
            if (pending->temporary.empty() == in_place && !write_out(*pending)) {
                discard();
                return false;
            }
        }
    }
    for (auto& pending : pending_) {
        if (pending->temporary.empty()) continue;
        std::string why;
        if (!move_into_place(pending->temporary, pending->target, pending->replaces, why)) {
            error_ = pending->path + ": cannot be written: " + why;
            discard();
            return false;
        }
        pending->temporary.clear();
    }
    pending_.clear();
    return true;
}

void PendingOutputs::discard() {
    for (auto& pending : pending_) {
        if (pending->file.is_open()) pending->file.close();
        if (!pending->temporary.empty()) remove_temporary(pending->temporary);
    }
    pending_.clear();
}

}  // namespace hairpin::sweep
