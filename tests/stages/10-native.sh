#!/usr/bin/env bash
# The native build: unit tests and the end-to-end suite (disk file, pipe and
# terminal input) against the real binary.
set -euo pipefail
# nec2c, the NEC-2 checks' reference, computes each antenna once for stages
# 10, 15 and 20: its outputs are kept by deck in build-nec2c-cache
# (tests/sweep/nec_decks.py says how).
export HAIRPIN_NEC2C_CACHE=${HAIRPIN_NEC2C_CACHE:-$PWD/build-nec2c-cache}
# GCC in the default build type (RelWithDebInfo): the build matrix (stage 12)
# counts on this stage for that configuration, and the later stages run its
# programs (tests/stages/native_build.sh says how it is configured). Always
# in build, which stage 60 packs.
source tests/stages/native_build.sh
native=build
native_configure
cmake --build build --parallel 2
ctest --test-dir build --output-on-failure --parallel 2
