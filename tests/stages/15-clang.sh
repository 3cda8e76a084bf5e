#!/usr/bin/env bash
# The same build and suite with the other supported compiler, so that both
# stay free of warnings (every warning is an error) and give the same bits.
set -euo pipefail
if ! command -v clang++-14 >/dev/null; then
  echo "clang++-14 is not installed"
  exit 77
fi
# In the default build type (RelWithDebInfo): the build matrix (stage 12)
# counts on this stage for that configuration.
cmake -S . -B build-clang -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DHAIRPIN_WERROR=ON -DHAIRPIN_TESTS=ON
cmake --build build-clang --parallel 2
ctest --test-dir build-clang --output-on-failure --parallel 2
