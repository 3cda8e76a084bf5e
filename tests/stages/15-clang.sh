#!/usr/bin/env bash
# The same build and suite with the other supported compiler, so that both
# stay free of warnings (every warning is an error) and give the same bits.
set -euo pipefail
if ! command -v clang++-14 >/dev/null; then
  echo "clang++-14 is not installed"
  exit 77
fi
CXX=clang++-14 cmake -S . -B build-clang -G Ninja -DHAIRPIN_WERROR=ON -DHAIRPIN_TESTS=ON
cmake --build build-clang --parallel 2
ctest --test-dir build-clang --output-on-failure --parallel 2
