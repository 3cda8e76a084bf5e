#!/usr/bin/env bash
# The same build and suite with the other supported compiler, so that both
# stay free of warnings (every warning is an error) and give the same bits.
set -euo pipefail
if ! command -v clang++-14 >/dev/null; then
  echo "clang++-14 is not installed"
  exit 77
fi
# nec2c, the NEC-2 checks' reference, computes each antenna once for stages
# 10, 15 and 20: its outputs are kept by deck in build-nec2c-cache
# (tests/sweep/nec_decks.py says how).
export HAIRPIN_NEC2C_CACHE=${HAIRPIN_NEC2C_CACHE:-$PWD/build-nec2c-cache}
# In the default build type (RelWithDebInfo): the build matrix (stage 12)
# counts on this stage for that configuration.
cmake -S . -B build-clang -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DHAIRPIN_WERROR=ON -DHAIRPIN_TESTS=ON
cmake --build build-clang --parallel 2
ctest --test-dir build-clang --output-on-failure --parallel 2
