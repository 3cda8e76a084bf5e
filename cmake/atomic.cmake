# Atomics that the compiler does not inline. The program's flags (the end of
# a run is claimed once, the line state a report needs) are std::atomic<bool>
# and std::atomic<std::uint32_t>; on some processors (riscv64 with GCC 12:
# no byte-wide compare-and-swap instruction) the compiler turns their
# operations into calls such as __atomic_compare_exchange_1, which live in
# libatomic. Whether that library is needed is found out by compiling and
# linking those operations, not from the processor's name:
#
#   links as it is                 nothing added (x86-64, arm64, ppc64el ...)
#   links only with -latomic       libatomic linked where the atomics are
#   links in neither way           configuration stops
include(CheckCXXSourceCompiles)
include(CMakePushCheckState)

set(hairpin_atomic_probe [[
#include <atomic>
#include <cstdint>
std::atomic<bool> flag{false};
std::atomic<std::uint32_t> word{0};
int main() {
    bool expected = false;
    const bool swapped = flag.compare_exchange_strong(expected, true);
    const bool before = flag.exchange(false);
    std::uint32_t seen = 0;
    word.compare_exchange_strong(seen, 7u);
    return static_cast<int>(swapped) + static_cast<int>(before) + static_cast<int>(word.exchange(0u));
}
]])

cmake_push_check_state(RESET)
check_cxx_source_compiles("${hairpin_atomic_probe}" HAIRPIN_ATOMICS_INLINE)
if(NOT HAIRPIN_ATOMICS_INLINE)
  set(CMAKE_REQUIRED_LIBRARIES atomic)
  check_cxx_source_compiles("${hairpin_atomic_probe}" HAIRPIN_ATOMICS_WITH_LIBATOMIC)
  if(NOT HAIRPIN_ATOMICS_WITH_LIBATOMIC)
    message(FATAL_ERROR "std::atomic<bool> does not link, with or without libatomic")
  endif()
  # The rooms that use atomics; whatever links them (the program, the tests)
  # gets the library with them.
  foreach(target hairpin_platform hairpin_console)
    target_link_libraries(${target} PRIVATE atomic)
  endforeach()
endif()
cmake_pop_check_state()
