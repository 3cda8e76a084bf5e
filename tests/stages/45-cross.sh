#!/usr/bin/env bash
# Other Debian architectures: the program and its tests cross-built with
# Debian's cross compilers (cmake/debian-cross.cmake) into build-x-<arch>
# and run under qemu-user, for arm64, armhf, i386, ppc64el, s390x and
# riscv64 (HAIRPIN_CROSS_ARCHS may name fewer). For each architecture:
#
#   - the unit tests;
#   - the end-to-end suite against the cross-built program: every golden
#     transcript from a disk file, a pipe and a terminal, byte for byte
#     against the same .out, .tty.out, .err and .status files as natively,
#     and the console events, processor exceptions and write failures. The
#     runner is the native one (stage 10's build, or HAIRPIN_NATIVE_BUILD), which
#     starts the program through qemu (HAIRPIN_TEST_LAUNCHER);
#   - format_real against both references on a lighter sample than the native
#     one (--stride 2999: every 2999th pattern, a 31st of the short binary
#     fractions, every edge; about 1.8 million values), since the emulated
#     processor is some 20 times slower;
#   - the conversion oracle tests, in two shards side by side;
#   - the digest of the extended log and atan, their rounding and the
#     rendering over a fixed sequence of arguments (extended_math_digest,
#     200 000 of them), which must equal the native build's: those results
#     are checked against MPFR natively, so equal digests mean the same bits.
#
# An architecture whose build fails is reported and the others still run.
# Exit status: 1 when anything failed; 77 (skipped) when a cross compiler,
# qemu or the GoogleTest sources are missing, after running the
# architectures that are there; 0 only when all of them ran and passed.
#
# Run time on 2 cores, all six architectures built anew, each while the one
# before it is tested: 450 s (805 s of processor time) in a fresh Debian,
# where one after the other took 569 s; per architecture 51 to 82 s to build
# (the first alone, the others partly beside the tests) and 28 to 53 s for
# the tests. The output ends with each architecture's figures and the total.
set -uo pipefail
cd "$(dirname "$0")/../.."

# architecture  triple  qemu
table="arm64 aarch64-linux-gnu aarch64
armhf arm-linux-gnueabihf arm
i386 i686-linux-gnu i386
ppc64el powerpc64le-linux-gnu ppc64le
s390x s390x-linux-gnu s390x
riscv64 riscv64-linux-gnu riscv64"
wanted=${HAIRPIN_CROSS_ARCHS:-"arm64 armhf i386 ppc64el s390x riscv64"}
stride=2999

if [ ! -f /usr/src/googletest/googletest/CMakeLists.txt ]; then
  echo "skipped: the GoogleTest sources for the cross-built unit tests are not installed (Debian: googletest)"
  exit 77
fi

missing=()
runnable=()
for arch in $wanted; do
  row=$(grep "^$arch " <<<"$table") || { echo "unknown architecture $arch"; exit 2; }
  read -r _ triple qemu <<<"$row"
  absent=""
  command -v "$triple-g++" >/dev/null 2>&1 || absent+=" g++-$triple"
  command -v "qemu-$qemu" >/dev/null 2>&1 || absent+=" qemu-user (qemu-$qemu)"
  if [ -n "$absent" ]; then
    missing+=("$arch:$absent")
  else
    runnable+=("$arch")
  fi
done
if [ "${#runnable[@]}" -eq 0 ]; then
  echo "skipped: no cross compiler with its qemu is installed (Debian: qemu-user and g++-<triple>); missing:"
  printf '  %s\n' "${missing[@]}"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Sets cpu to the processor time (user + system) of every finished child so
# far, in seconds: the stage's cost without the other load of a shared
# machine. (times runs in this shell, not in a pipeline's subshell.)
cpu_now() {
  times >"$work/times"
  cpu=$(awk 'NR == 2 { split($1, u, /[ms]/); split($2, s, /[ms]/); printf "%d", u[1] * 60 + u[2] + s[1] * 60 + s[2] }' "$work/times")
}

started=$SECONDS
failures=()
summary=()
fail() {
  echo "FAILED: $*"
  failures+=("$*")
}

# Records a GoogleTest run: prints its result line and adds it to results;
# on failure shows the failed tests and remembers the failure.
# usage: gtest_result ARCH WHAT LOG STATUS
gtest_result() {
  local arch=$1 what=$2 log=$3 status=$4
  local passed line
  passed=$(grep -o '\[  PASSED  \] [0-9]* test' "$log" | awk '{ sum += $4 } END { print sum + 0 }')
  if [ "$status" -ne 0 ]; then
    grep -E '^\[  FAILED  \]|Failure|Expected|Which is|actual' "$log" | head -40
    fail "$arch: $what (status $status)"
    line="$what: FAILED, $passed passed"
  else
    line="$what: $passed passed"
  fi
  echo "$line"
  results+=("$line")
}

source tests/stages/native_build.sh
echo "--- native end-to-end runner ($native)"
native_build e2e_tests extended_math_digest || exit 1
runner=$PWD/$native/tests/e2e_tests
digest_count=200000
native_digest=$("$native/tests/extended_math_digest" --count "$digest_count") || {
  echo "FAILED: the native extended_math_digest"
  exit 1
}
echo "native: $native_digest"

# Configures and builds one architecture's programs and tests into
# build-x-<arch> at the given niceness, its output in $work/<arch>.log;
# writes "<status> <seconds>" to $work/<arch>.built at its end.
# usage: build_architecture ARCH NICENESS
build_architecture() {
  local arch=$1 niceness=$2 started=$SECONDS status=0
  local build=build-x-$arch
  # The default build type's code (-O2), with line tables only (-g1): the
  # full debugging information, which no test reads, cost a tenth of the
  # builds' processor time (604 s for the six against 539 s).
  nice -n "$niceness" cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/debian-cross.cmake -DHAIRPIN_DEBIAN_ARCH="$arch" \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
      -DHAIRPIN_TESTS=ON -DHAIRPIN_BENCHMARKS=OFF -DHAIRPIN_WERROR=ON >"$work/$arch.log" 2>&1 &&
    nice -n "$niceness" cmake --build "$build" --parallel 2 --target hairpin unit_tests conversion_oracle_tests format_real_exhaustive \
      extended_math_digest >>"$work/$arch.log" 2>&1 || status=$?
  echo "$status $((SECONDS - started))" >"$work/$arch.built"
}

# Each architecture builds while the one before it is tested: the tests
# under qemu leave much of the two processors idle. The build runs at a
# lower priority, so that the tests, some of which wait on a terminal, keep
# their pace.
build_architecture "${runnable[0]}" 0 &
building=$!
for index in "${!runnable[@]}"; do
  arch=${runnable[$index]}
  read -r _ triple qemu <<<"$(grep "^$arch " <<<"$table")"
  build=build-x-$arch
  # As cmake/debian-cross.cmake runs them; it says why LD_LIBRARY_PATH.
  launcher="qemu-$qemu -L /usr/$triple -E LD_LIBRARY_PATH=/lib"
  echo "=== $arch ($triple, under $launcher)"
  waited=$SECONDS
  wait "$building"
  read -r status built <"$work/$arch.built" || { status=1; built=?; }
  waited=$((SECONDS - waited))
  next=$((index + 1))
  if [ "$next" -lt "${#runnable[@]}" ]; then
    build_architecture "${runnable[$next]}" 10 &
    building=$!
  fi
  if [ "$status" -ne 0 ]; then
    if grep -qE 'error|Error|undefined reference' "$work/$arch.log"; then
      grep -E 'error|Error|undefined reference' "$work/$arch.log" | head -30
    else
      tail -30 "$work/$arch.log"
    fi
    fail "$arch: configure or build"
    summary+=("$arch: build failed after $built s")
    continue
  fi
  echo "built in $built s (the last $waited s of them alone): $(file -b "$build/hairpin" | cut -d, -f1-2)"
  tests_started=$SECONDS
  arch_failures=${#failures[@]}
  results=()

  status=0
  $launcher "$build/tests/unit_tests" --gtest_brief=1 >"$work/unit.log" 2>&1 || status=$?
  gtest_result "$arch" "unit tests" "$work/unit.log" "$status"

  status=0
  HAIRPIN_TEST_LAUNCHER=$launcher HAIRPIN_TEST_BINARY=$PWD/$build/hairpin \
    "$runner" --gtest_brief=1 >"$work/e2e.log" 2>&1 || status=$?
  gtest_result "$arch" "end-to-end (transcripts from a file, a pipe and a terminal; events)" "$work/e2e.log" "$status"

  status=0
  $launcher "$build/tests/format_real_exhaustive" --sample --stride "$stride" --threads 2 >"$work/sample.log" 2>&1 ||
    status=$?
  cat "$work/sample.log"
  [ "$status" -eq 0 ] || fail "$arch: format_real sample (status $status)"
  results+=("format_real: $(grep -o '[0-9]* values checked, [0-9]* mismatches' "$work/sample.log" || echo 'no result')")

  # Two shards side by side: the oracle's tests are single-threaded.
  status=0
  shards=()
  for shard in 0 1; do
    GTEST_TOTAL_SHARDS=2 GTEST_SHARD_INDEX=$shard \
      $launcher "$build/tests/conversion_oracle_tests" --gtest_brief=1 >"$work/oracle$shard.log" 2>&1 &
    shards+=($!)
  done
  for pid in "${shards[@]}"; do
    wait "$pid" || status=$?
  done
  cat "$work/oracle0.log" "$work/oracle1.log" >"$work/oracle.log"
  gtest_result "$arch" "conversion oracle" "$work/oracle.log" "$status"

  status=0
  digest=$($launcher "$build/tests/extended_math_digest" --count "$digest_count" 2>&1) || status=$?
  if [ "$status" -ne 0 ] || [ "$digest" != "$native_digest" ]; then
    fail "$arch: extended maths digest (status $status): $digest, natively $native_digest"
    results+=("extended maths digest: DIFFERS from the native one")
  else
    results+=("extended maths digest over $digest_count arguments: the native one")
  fi
  echo "${results[-1]}"

  verdict=passed
  [ "${#failures[@]}" -eq "$arch_failures" ] || verdict=FAILED
  summary+=("$arch: $verdict: build $built s, the last $waited s of them alone; tests $((SECONDS - tests_started)) s")
  summary+=("$(printf '    %s\n' "${results[@]}")")
done

echo "=== summary"
printf '%s\n' "${summary[@]}"
for entry in "${missing[@]}"; do echo "not run: ${entry%%:*}, missing${entry#*:}"; done
cpu_now
echo "stage run time: $((SECONDS - started)) s, $cpu s of processor time"
if [ "${#failures[@]}" -ne 0 ]; then
  printf 'FAILED: %s\n' "${failures[@]}"
  exit 1
fi
if [ "${#missing[@]}" -ne 0 ]; then
  echo "skipped in part: install the missing packages to run every architecture"
  exit 77
fi
