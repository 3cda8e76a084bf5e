#!/usr/bin/env bash
# Exactness: format_real for all 2^32 single bit patterns against
# the C library's correctly rounded digits, on both cores (about 4 minutes
# on a busy 2-core machine), then the conversion oracle with a corpus ten
# times its usual size, then the extended log and atan (and the single
# rounding of the log) against MPFR on 10 million random arguments each
# (about a minute and a half on both cores). HAIRPIN_EXHAUSTIVE_SAMPLE=1
# checks only the sample (every 97th pattern and all edges) instead of all
# patterns.
#
# The programs are stage 10's (GCC, RelWithDebInfo, in build, or
# HAIRPIN_NATIVE_BUILD), which has already compiled them with the same
# flags; run alone, this stage configures that folder as stage 10 does and
# builds only these programs. They are run here directly, so the folder
# needs no -DHAIRPIN_EXHAUSTIVE (which registers the full run with CTest).
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/stages/native_build.sh
native_build format_real_exhaustive conversion_oracle_tests
if [ "${HAIRPIN_EXHAUSTIVE_SAMPLE:-0}" = 1 ]; then
  "$native/tests/format_real_exhaustive" --sample --threads 2
else
  "$native/tests/format_real_exhaustive" --all --threads 2
fi
# Two shards side by side: each of the oracle's tests runs on one processor
# (the midpoints and the random texts, the two long ones, fall in different
# shards).
shards=()
for shard in 0 1; do
  GTEST_TOTAL_SHARDS=2 GTEST_SHARD_INDEX=$shard HAIRPIN_ORACLE_SCALE=10 \
    "$native/tests/conversion_oracle_tests" --gtest_brief=1 &
  shards+=($!)
done
oracle=0
for pid in "${shards[@]}"; do wait "$pid" || oracle=1; done
[ "$oracle" -eq 0 ] || { echo "FAILED: the conversion oracle"; exit 1; }
# Configured only where MPFR is found (tests/numeric.cmake).
if grep -q '^build tests/extended_math_exhaustive[ :]' "$native/build.ninja"; then
  cmake --build "$native" --parallel 2 --target extended_math_exhaustive
  "$native/tests/extended_math_exhaustive" --count 10000000 --threads 2
else
  echo "extended maths against MPFR skipped: MPFR not found (Debian: libmpfr-dev)"
fi
