#!/usr/bin/env bash
# libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer (clang 14,
# build-fuzz): each target runs for HAIRPIN_FUZZ_SECONDS (60 by default; the
# three newest, nec_output, web_options and command_line, for a third of it),
# two targets at a time,
# starting from its seed corpus in fuzz/corpus/. A crash, a sanitizer
# report, an input that takes over 10 s, a single allocation over 512 MB
# or a process over 2 GiB (with the sanitizers libFuzzer settles near 0.5 GiB) fails the
# stage; the input that did it is left in build-fuzz/artifacts/.
set -uo pipefail
cd "$(dirname "$0")/../.."
if ! command -v clang++-14 >/dev/null; then
  echo "clang++-14 not installed"
  exit 77
fi
set -e
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DHAIRPIN_FUZZ=ON \
  -DHAIRPIN_TESTS=OFF -DHAIRPIN_BENCHMARKS=OFF -DHAIRPIN_WERROR=ON
targets="value_reader output_records decimal_to_single sweep_file nec_output web_options command_line"
cmake --build build-fuzz --parallel 2 --target $(for t in $targets; do printf 'fuzz_%s ' "$t"; done)
set +e

seconds=${HAIRPIN_FUZZ_SECONDS:-60}
mkdir -p build-fuzz/logs
# One target's run; its lines are printed together once it is over.
fuzz_one() {
  local target=$1 run_seconds=$seconds status report
  local work=build-fuzz/corpus-work/$target artifacts=build-fuzz/artifacts/$target log=build-fuzz/logs/$target.log
  mkdir -p "$work" "$artifacts"
  case $target in nec_output|web_options|command_line) run_seconds=$(( (seconds + 2) / 3 )) ;; esac
  # New inputs go to the work corpus; the seeds in the repository stay as
  # they are. Status 1 for every kind of failure (libFuzzer's own default
  # would be 77, which reads as "skipped" to the stage runner).
  build-fuzz/fuzz/fuzz_$target -max_total_time="$run_seconds" -rss_limit_mb=2048 -malloc_limit_mb=512 \
    -timeout=10 -max_len=8192 -error_exitcode=1 -timeout_exitcode=1 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$work" "fuzz/corpus/$target" >"$log" 2>&1
  status=$?
  report="--- fuzz_$target for $run_seconds s
$(grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss_mb)' "$log")"
  if [ "$status" -ne 0 ]; then
    report+="
$(tail -n 80 "$log")
--- fuzz_$target FAILED (status $status); inputs in $artifacts, log in $log"
  fi
  printf '%s\n' "$report"
  return "$status"
}

# libFuzzer runs on one processor: two targets side by side, each for its
# own time as before (the stage's fuzzing the same, in about half the wall
# time: 160 s instead of 300 with the default 60 s).
failed=0
running=0
for target in $targets; do
  if [ "$running" -ge 2 ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  fuzz_one "$target" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit $failed
