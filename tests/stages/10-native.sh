#!/usr/bin/env bash
# The native build: unit tests and the end-to-end suite (disk file, pipe and
# terminal input) against the real binary.
set -euo pipefail
# GCC in the default build type (RelWithDebInfo): the build matrix (stage 12)
# counts on this stage for that configuration.
cmake -S . -B build -G Ninja -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHAIRPIN_WERROR=ON \
  -DHAIRPIN_TESTS=ON -DHAIRPIN_BENCHMARKS=ON
cmake --build build --parallel 2
ctest --test-dir build --output-on-failure --parallel 2
