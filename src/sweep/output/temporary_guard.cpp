#include "sweep/output/temporary_guard.h"

#include <array>
#include <atomic>
#include <cstring>

namespace hairpin::sweep {
namespace {

// Global, for the signal handler to reach: a fixed table, so that neither
// registering nor the handler allocates. A slot is filled before it is
// marked taken, and the handler reads only taken slots.
constexpr std::size_t slot_count = 8;
constexpr std::size_t path_room = 4096;
struct Slot {
    std::atomic<bool> taken{false};
    std::array<char, path_room> path{};
};
std::array<Slot, slot_count> slots;
std::atomic<bool> installed{false};

}  // namespace

void guard_temporaries() {
    if (!installed.exchange(true)) install_temporary_handlers();
}

int guard_temporary(const std::string& path) {
    if (path.size() >= path_room) return -1;
    for (std::size_t i = 0; i < slot_count; ++i) {
        Slot& slot = slots[i];
        if (slot.taken.load()) continue;
        std::memcpy(slot.path.data(), path.c_str(), path.size() + 1);
        slot.taken.store(true);
        return static_cast<int>(i);
    }
    return -1;
}

void release_temporary(int slot) {
    if (slot >= 0 && static_cast<std::size_t>(slot) < slot_count) slots[static_cast<std::size_t>(slot)].taken.store(false);
}

void remove_guarded_temporaries() {
    for (Slot& slot : slots) {
        if (slot.taken.exchange(false)) remove_file_at_signal(slot.path.data());
    }
}

}  // namespace hairpin::sweep
