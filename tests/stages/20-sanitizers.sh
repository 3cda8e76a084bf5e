#!/usr/bin/env bash
# The whole unit and end-to-end suite once more, with the program and every
# test built by GCC with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan). Any report ends the process that makes it, so it fails its
# test. The long exactness sample is left to stage 30.
set -euo pipefail
cd "$(dirname "$0")/../.."
# The benchmarks are left out: they time the program rather than test it.
cmake -S . -B build-asan -G Ninja -DHAIRPIN_SANITIZE=ON -DCMAKE_CXX_COMPILER=g++ -DHAIRPIN_BENCHMARKS=OFF \
  -DHAIRPIN_WERROR=ON -DHAIRPIN_TESTS=ON
cmake --build build-asan --parallel 2
# The program handles SIGSEGV, SIGFPE and the rest on its own alternate
# stack and reports them; the sanitizer runtime must leave those signals to
# it, as it does by default. Pinned here so that a different default cannot
# change what the event tests see.
export ASAN_OPTIONS="allow_user_segv_handler=1:detect_leaks=1:abort_on_error=0:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir build-asan --output-on-failure --parallel 2 --label-exclude exhaustive
