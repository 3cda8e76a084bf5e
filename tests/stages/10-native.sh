#!/usr/bin/env bash
# The native build: unit tests and the end-to-end suite (disk file, pipe and
# terminal input) against the real binary.
set -euo pipefail
# nec2c, the NEC-2 checks' reference, computes each antenna once for stages
# 10, 15 and 20: its outputs are kept by deck in build-nec2c-cache
# (tests/sweep/nec_decks.py says how).
export HAIRPIN_NEC2C_CACHE=${HAIRPIN_NEC2C_CACHE:-$PWD/build-nec2c-cache}
# GCC in the default build type (RelWithDebInfo): the build matrix (stage 12)
# counts on this stage for that configuration.
# A fresh cache: build.sh configures this folder with the default compiler
# (c++), and CMake, seeing the compiler changed, wipes the cache and
# configures again without the -D options given here, -Werror among them; the
# package stage after would then build everything a second time.
rm -f build/CMakeCache.txt
cmake -S . -B build -G Ninja -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHAIRPIN_WERROR=ON \
  -DHAIRPIN_TESTS=ON -DHAIRPIN_BENCHMARKS=ON
grep -qx 'HAIRPIN_WERROR:BOOL=ON' build/CMakeCache.txt || { echo "FAILED: build is configured without -Werror"; exit 1; }
cmake --build build --parallel 2
ctest --test-dir build --output-on-failure --parallel 2
