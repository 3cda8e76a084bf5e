#include "sweep/output/output_files.h"

#include <cerrno>
#include <cstring>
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

std::ostream* PendingOutputs::open(const std::string& path) {
    static std::mt19937_64 random{std::random_device{}()};
    auto pending = std::make_unique<Pending>();
    pending->path = path;
    for (int attempt = 0; attempt < 16; ++attempt) {
        pending->temporary = temporary_name(path, random);
        std::error_code ignored;
        if (!std::filesystem::exists(pending->temporary, ignored)) break;
    }
    errno = 0;
    pending->stream.open(pending->temporary, std::ios::binary | std::ios::out | std::ios::trunc);
    if (!pending->stream) {
        const int cause = errno;
        error_ = path + ": cannot be written: " +
                 (cause ? std::generic_category().message(cause) : std::string("cannot create a file there"));
        return nullptr;
    }
    pending_.push_back(std::move(pending));
    return &pending_.back()->stream;
}

bool PendingOutputs::commit() {
    for (auto& pending : pending_) {
        pending->stream.close();
        if (!pending->stream) {
            error_ = pending->path + ": cannot be written: writing the data failed";
            discard();
            return false;
        }
    }
    for (auto& pending : pending_) {
        std::error_code error;
        std::filesystem::rename(pending->temporary, pending->path, error);
        if (error) {
            error_ = pending->path + ": cannot be written: " + error.message();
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
        if (pending->stream.is_open()) pending->stream.close();
        if (!pending->temporary.empty()) {
            std::error_code ignored;
            std::filesystem::remove(pending->temporary, ignored);
        }
    }
    pending_.clear();
}

}  // namespace hairpin::sweep
