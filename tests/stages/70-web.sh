#!/usr/bin/env bash
# The WebAssembly build (cmake/wasi.cmake) into build-wasi, its programs run
# under Node's node:wasi by tools/wasi_run.mjs:
#
#   - hairpin.wasm against every golden transcript from a disk file, a pipe
#     and a terminal, through the native end-to-end runner
#     (HAIRPIN_TEST_PLATFORM=wasi selects the NAME.wasi.*out files of the
#     sessions that cannot be the common ones, each with its .reason), and
#     the runner's write failures (a reader gone, a full disk: report 38) and
#     a report completing a prompt on the same terminal; not its console
#     events, processor exceptions and call-stack listing, which WASI has not
#     (docs/ARCHITECTURE.md, "The WebAssembly build");
#   - the number conversions: what the build reads (the C library's strtod,
#     libc++ having no floating-point from_chars) and writes (libc++'s
#     to_chars) on hard and random decimals, the native build's bytes;
#   - hairpin-sweep.wasm through its JSON entry against the native
#     hairpin-sweep's command line: standard output, standard error, status
#     and the CSV, JSON, S1P and SVG on the example, on project fixtures of
#     every format, from standard input, on usage and data errors, on a
#     sweep of 1,000,000 points, and on the real sweeps of /work/shared/data/sweeps where they are (read in place);
#   - the page (tests/web/run.sh): hairpin.html's size, every transcript
#     typed into its terminal and the form against the native hairpin-sweep
#     in Chromium, one case of each kind in Firefox ESR; skipped, and said
#     so, without the browsers or web/node_modules.
#
# Prints one "N passed, N failed" for all of it (each browser case and the
# page's size one each) and the stage's time: 225 s and 243 s in two runs
# from nothing (no build-wasi, the native build done) on 2 cores with other
# builds running (load average 2 to 6), of which the page in the browsers 97
# and 109 s (Chromium 59 and 70, Firefox 38); every case in Firefox too took
# another 100 s.
# With the page's field cases (tests/web/field_cases.mjs: keyboard, phone,
# big sweeps, form words, axe-core): the page 162 s (Chromium 109, Firefox 53)
# at a load average of 7 to 11, where the page before them took 128 s (82 and
# 46) under the same load.
# Exits 77 when the WebAssembly toolchain or
# node is missing (Debian: clang-14, lld-14, wasi-libc, libc++-14-dev-wasm32,
# libc++abi-14-dev-wasm32, libclang-rt-14-dev-wasm32, binaryen, nodejs;
# bash tests/setup.sh installs them). HAIRPIN_NATIVE_BUILD names the native
# build that provides the runner and the reference programs (default build,
# as stage 10 leaves it).
set -euo pipefail
cd "$(dirname "$0")/../.."

source tools/wasi_toolchain.sh
missing=$(wasi_toolchain_missing)
if [ -n "$missing" ]; then
  echo "skipped: the WebAssembly toolchain is incomplete, missing:$missing (bash tests/setup.sh installs it)"
  exit 77
fi
if ! node -e 'require("node:wasi")' 2>/dev/null; then
  echo "skipped: this node ($(node --version)) has no node:wasi"
  exit 77
fi

started=$SECONDS
passed=0
failed=0
pass() { passed=$((passed + 1)); }
fail() {
  echo "FAILED: $*"
  failed=$((failed + 1))
}

echo "--- WebAssembly build (build-wasi)"
cmake -S . -B build-wasi -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/wasi.cmake -DHAIRPIN_WERROR=ON --no-warn-unused-cli >/dev/null
cmake --build build-wasi --parallel 2
for program in hairpin hairpin-sweep; do
  echo "$program.wasm: $(stat -c %s "build-wasi/$program.wasm") bytes (linked: $(stat -c %s "build-wasi/$program") bytes)"
done
run_wasm=(node "$PWD/tools/wasi_run.mjs")

source tests/stages/native_build.sh
native_build e2e_tests hairpin-sweep decimal_conversion_check

echo "--- transcripts and write failures: hairpin.wasm from a disk file, a pipe and a terminal"
log=$(mktemp)
scratch=$(mktemp -d)
trap 'rm -rf "$log" "$scratch"' EXIT
HAIRPIN_TEST_PLATFORM=wasi HAIRPIN_TEST_LAUNCHER="${run_wasm[*]}" HAIRPIN_TEST_BINARY=$PWD/build-wasi/hairpin.wasm \
  "$native/tests/e2e_tests" --gtest_brief=1 --gtest_filter='Sessions/Transcript.*:WriteFailures.*:Reports.AReportOnTheSameHandleCompletesAReleasedPrompt' \
  >"$log" 2>&1 || true
ran=$(sed -n 's/^\[==========\] \([0-9]*\) tests\{0,1\} from .* ran\..*/\1/p' "$log")
ok=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\{0,1\}\..*/\1/p' "$log")
ran=${ran:-0}
ok=${ok:-0}
if [ "$ran" -eq 0 ]; then
  fail "transcripts: the runner ran nothing"
  cat "$log"
fi
passed=$((passed + ok))
if [ "$ok" -lt "$ran" ]; then
  failed=$((failed + ran - ok))
  grep '^\[  FAILED  \]' "$log" | sed 's/^/FAILED: /'
fi
echo "transcripts and write failures: $ok of $ran gave their expected bytes"

echo "--- number conversions: build-wasi against $native"
"$native/tests/sweep/decimal_conversion_check" 100000 >"$scratch/numbers.native"
"${run_wasm[@]}" build-wasi/tests/web/decimal_conversion_check 100000 >"$scratch/numbers.wasm"
if cmp -s "$scratch/numbers.native" "$scratch/numbers.wasm"; then
  pass
  echo "numbers: $(wc -l <"$scratch/numbers.native") decimals read and written alike"
else
  fail "numbers: the WebAssembly build reads or writes differently: $(cmp "$scratch/numbers.native" "$scratch/numbers.wasm" | head -1)"
  diff "$scratch/numbers.native" "$scratch/numbers.wasm" | head -4 | cut -c1-300
fi

echo "--- hairpin-sweep.wasm (JSON options) against the native hairpin-sweep"
# sweep LABEL INPUT [KEY=VALUE]...: the native program with --KEY VALUE
# (--quiet for quiet=true), the WebAssembly one with {"KEY": "VALUE", ...};
# each with all four outputs into a folder of its own. INPUT "-" reads the
# file named by STDIN.
sweep() {
  local label=$1 input=$2
  shift 2
  local arguments=() json="" pair key value side
  for pair in "$@"; do
    key=${pair%%=*}
    value=${pair#*=}
    if [ "$key" = quiet ]; then
      arguments+=(--quiet)
      json+="\"quiet\": true, "
    else
      arguments+=("--$key" "$value")
      json+="\"$key\": \"$value\", "
    fi
  done
  for side in native wasm; do
    local out=$scratch/$label/$side
    mkdir -p "$out"
    local outputs=(csv "$out/out.csv" json "$out/out.json" s1p "$out/out.s1p" svg "$out/out.svg")
    local status=0
    if [ "$side" = native ]; then
      "$native/hairpin-sweep" "$input" "${arguments[@]}" --csv "${outputs[1]}" --json "${outputs[3]}" \
        --s1p "${outputs[5]}" --svg "${outputs[7]}" <"${STDIN:-/dev/null}" >"$out/stdout" 2>"$out/stderr" || status=$?
    else
      local all="{$json\"csv\": \"${outputs[1]}\", \"json\": \"${outputs[3]}\", \"s1p\": \"${outputs[5]}\", \"svg\": \"${outputs[7]}\"}"
      "${run_wasm[@]}" --dir "$scratch" --dir "$(dirname "$(realpath "$input" 2>/dev/null || echo .)")" \
        build-wasi/hairpin-sweep.wasm "$all" "$input" <"${STDIN:-/dev/null}" >"$out/stdout" 2>"$out/stderr" || status=$?
    fi
    echo "$status" >"$out/status"
  done
  local differs=""
  for file in status stdout stderr out.csv out.json out.s1p out.svg; do
    local a=$scratch/$label/native/$file b=$scratch/$label/wasm/$file
    if [ -e "$a" ] && [ -e "$b" ]; then
      cmp -s "$a" "$b" || differs+=" $file"
    elif [ -e "$a" ] || [ -e "$b" ]; then
      differs+=" $file (written by one only)"
    fi
  done
  if [ -z "$differs" ]; then
    pass
    echo "$label: status $(cat "$scratch/$label/native/status"), the same bytes$(
      [ -e "$scratch/$label/native/out.csv" ] && echo " in every output ($(wc -l <"$scratch/$label/native/out.csv") CSV lines)")"
  else
    fail "$label: differs in$differs"
    diff "$scratch/$label/native/stderr" "$scratch/$label/wasm/stderr" | head -4
  fi
}

sweep example examples/driven_element_20m.s1p frequency=14.2 wire=2mm spacing=25mm limit=2.5
sweep example-stub-band examples/driven_element_20m.s1p frequency=14.2 wire=2mm spacing=25mm model=stub band=14-14.35 quiet=true
fixtures=tests/sweep/fixtures
sweep touchstone-ma-khz $fixtures/s_ma_khz_r50.s1p frequency=14.2
sweep touchstone-db-hz $fixtures/s_db_hz_r75.s1p frequency=14.2 line=75
sweep touchstone2-z $fixtures/ts2_z_ri_mhz_r50.ts frequency=14.2 band=all
sweep csv-semicolon $fixtures/csv_semicolon_hz.csv frequency=14.2 through=1.5m through-vf=0.8 through-loss=0.2
sweep trim-one-sweep examples/driven_element_20m.s1p frequency=14.2 element-length=10.2m
sweep trim-two-sweeps $fixtures/s_ri_mhz_r50.s1p frequency=14.2 element-length=10m \
  after=$fixtures/s_ri_mhz_r50_shorter_50mm.s1p changed-by=-50mm
STDIN=$fixtures/s_ri_mhz_r50.s1p sweep standard-input - frequency=14.2 wire=0.125in spacing=1in
sweep usage-wire-alone $fixtures/s_ri_mhz_r50.s1p frequency=14.2 wire=2mm
sweep usage-not-a-number $fixtures/s_ri_mhz_r50.s1p frequency=14,2
sweep data-bad-number $fixtures/bad_number.s1p frequency=14.2
sweep data-no-file "$scratch/no-such-sweep.s1p" frequency=14.2
sweep data-outside $fixtures/s_ri_mhz_r50.s1p frequency=99
# A large sweep, where the memory grows to hundreds of MiB: 1,000,000
# points (Node 20 crashed from 625,000 points before the memory's growth was
# changed; cmake/wasi_programs.cmake).
/usr/bin/python3 bench/sweep/make_sweep.py "$scratch/large.s1p" 1000000
sweep large-1000000-points "$scratch/large.s1p" frequency=14.2 wire=2mm spacing=50mm band=all quiet=true
rm -f "$scratch/large.s1p" "$scratch"/large-1000000-points/*/out.*
shared=/work/shared/data/sweeps
if [ -d "$shared" ]; then
  [ -f "$shared/loop-20m.s1p" ] && sweep real-loop-20m "$shared/loop-20m.s1p" frequency=14.2
  [ -f "$shared/lwa-A-NS-fieldfox.s1p" ] && sweep real-fieldfox-db "$shared/lwa-A-NS-fieldfox.s1p" frequency=32.9 band=all
  [ -f "$shared/dipole-2m04-aa30zero.s1p" ] &&
    sweep real-dipole-through-line "$shared/dipole-2m04-aa30zero.s1p" frequency=70.33 through=1.66m through-z0=50 line=100
else
  echo "not run: no real sweeps in $shared"
fi

echo "--- the page (tests/web/run.sh) in the browsers"
page_started=$SECONDS
bash tests/web/run.sh build-wasi "$native" 2>&1 | tee "$log" || true
counts=$(sed -n 's/^the page: \([0-9]*\) passed, \([0-9]*\) failed$/\1 \2/p' "$log")
if [ -n "$counts" ]; then
  passed=$((passed + ${counts% *}))
  failed=$((failed + ${counts#* }))
elif grep -q '^web page: skipped' "$log"; then
  echo "not run: the page in the browsers (see above)"
else
  fail "the page: tests/web/run.sh ended before its count"
fi
echo "the page: $((SECONDS - page_started)) s"

echo "stage run time: $((SECONDS - started)) s"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
