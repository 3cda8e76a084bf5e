#!/usr/bin/env bash
# The native build: unit tests and the end-to-end suite (disk file, pipe and
# terminal input) against the real binary.
set -euo pipefail
cmake -S . -B build -G Ninja -DHAIRPIN_WERROR=ON -DHAIRPIN_TESTS=ON -DHAIRPIN_BENCHMARKS=ON
cmake --build build --parallel 2
ctest --test-dir build --output-on-failure --parallel 2
