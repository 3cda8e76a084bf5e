#!/usr/bin/env bash
# Exactness (build-b): format_real for all 2^32 single bit patterns against
# the C library's correctly rounded digits, on both cores (about 4 minutes
# on a busy 2-core machine), then the conversion oracle with a corpus ten
# times its usual size, then the extended log and atan (and the single
# rounding of the log) against MPFR on 10 million random arguments each
# (about a minute and a half on both cores). HAIRPIN_EXHAUSTIVE_SAMPLE=1
# checks only the sample (every 97th pattern and all edges) instead of all
# patterns.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake -S . -B build-b -G Ninja -DHAIRPIN_EXHAUSTIVE=ON -DHAIRPIN_WERROR=ON -DHAIRPIN_TESTS=ON
cmake --build build-b --parallel 2 --target format_real_exhaustive conversion_oracle_tests
if [ "${HAIRPIN_EXHAUSTIVE_SAMPLE:-0}" = 1 ]; then
  build-b/tests/format_real_exhaustive --sample --threads 2
else
  build-b/tests/format_real_exhaustive --all --threads 2
fi
HAIRPIN_ORACLE_SCALE=10 build-b/tests/conversion_oracle_tests --gtest_brief=1
# Configured only where MPFR is found (tests/numeric.cmake).
if grep -q '^build tests/extended_math_exhaustive[ :]' build-b/build.ninja; then
  cmake --build build-b --parallel 2 --target extended_math_exhaustive
  build-b/tests/extended_math_exhaustive --count 10000000 --threads 2
else
  echo "extended maths against MPFR skipped: MPFR not found (Debian: libmpfr-dev)"
fi
