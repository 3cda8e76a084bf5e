#!/usr/bin/env bash
# The whole unit and end-to-end suite once more, with the program and every
# test built by GCC with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan). Any report ends the process that makes it, so it fails its
# test. The long exactness sample is left to stage 30.
set -euo pipefail
cd "$(dirname "$0")/../.."
# nec2c, the NEC-2 checks' reference, computes each antenna once for stages
# 10, 15 and 20: its outputs are kept by deck in build-nec2c-cache
# (tests/sweep/nec_decks.py says how).
export HAIRPIN_NEC2C_CACHE=${HAIRPIN_NEC2C_CACHE:-$PWD/build-nec2c-cache}
# The benchmarks are left out: they time the program rather than test it.
# The default build type's code (-O2), with line tables only for debugging
# information (-g1): the sanitizers' reports still name every function, file
# and line, and the build is quicker (a test file: 12.5 s of processor time
# with -g, 8.4 s with -g1; the whole stage about 640 s instead of 800). -g
# changes no generated code.
cmake -S . -B build-asan -G Ninja -DHAIRPIN_SANITIZE=ON -DCMAKE_CXX_COMPILER=g++ -DHAIRPIN_BENCHMARKS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DHAIRPIN_WERROR=ON -DHAIRPIN_TESTS=ON
cmake --build build-asan --parallel 2
# The program handles SIGSEGV, SIGFPE and the rest on its own alternate
# stack and reports them; the sanitizer runtime must leave those signals to
# it, as it does by default. Pinned here so that a different default cannot
# change what the event tests see.
export ASAN_OPTIONS="allow_user_segv_handler=1:detect_leaks=1:abort_on_error=0:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Every test CTest knows, but each GoogleTest program started once per shard
# (two side by side) rather than once per case: the sanitizers' run-time
# makes a start dear, and one process per case cost some 950 of them. A case
# that fails, a report that ends a program (its running case fails; those it
# had not reached run again in a new process) or a case over its TIMEOUT
# fails the stage; the other tests go to CTest as before. build-asan/suite-results.txt lists
# each test with its verdict; the logs are in build-asan/suite-logs/.
/usr/bin/python3 tests/stages/run_suites.py build-asan --jobs 2 --label-exclude exhaustive \
  --results build-asan/suite-results.txt
