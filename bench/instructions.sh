#!/usr/bin/env bash
# Instructions per call of the routines that bench/hairpin_bench compares,
# counted by valgrind (callgrind): unlike times, the counts do not depend on
# what else the machine is doing.
#
#   bench/instructions.sh [BUILD_DIR]      (default: build-bench)
#
# Each benchmark runs under callgrind with collection only inside it; the
# routine's inclusive count divided by its number of calls is the figure.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-bench}" && pwd)
bench=$build/bench/hairpin_bench
[ -x "$bench" ] || { echo "missing $bench: build $build first" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# per_call BENCHMARK FILTER ROUTINE: instructions per call of ROUTINE made
# by BENCHMARK.
per_call() {
  valgrind --tool=callgrind --callgrind-out-file="$work/out" --toggle-collect="*$1(*" \
    "$bench" --benchmark_filter="$2" --benchmark_min_time=0.05 >/dev/null 2>&1
  callgrind_annotate --inclusive=yes --tree=caller "$work/out" 2>/dev/null |
    awk -v caller="$1" -v routine="$3" '
      /^ *$/ { cost = "" }
      /^ *[0-9,]+ .* < / && index($0, caller) { cost = $1; calls = $0; sub(/.*\(/, "", calls); sub(/x\).*/, "", calls) }
      /\*  / && index($0, routine) && cost != "" && !done { gsub(/,/, "", cost); gsub(/,/, "", calls); printf "%.0f\n", cost / calls; done = 1 }'
}

format_real=$(per_call BM_format_real '^BM_format_real/0$' 'hairpin::format_real(')
snprintf=$(per_call BM_snprintf_e6 '^BM_snprintf_e6/0$' 'snprintf')
format_fixed=$(per_call BM_format_real '^BM_format_real/1$' 'hairpin::format_real(')
snprintf_fixed=$(per_call BM_snprintf_e6 '^BM_snprintf_e6/1$' 'snprintf')
parse_real=$(per_call BM_parse_real '^BM_parse_real$' 'hairpin::parse_real(')
strtof=$(per_call BM_strtof '^BM_strtof$' 'strtof')

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a / b }'; }
echo "instructions per call (callgrind):"
printf '  %-40s %6s   %-10s %6s   ratio %s\n' "format_real, every binade" "$format_real" snprintf "$snprintf" \
  "$(ratio "$snprintf" "$format_real")"
printf '  %-40s %6s   %-10s %6s   ratio %s\n' "format_real, fixed form" "$format_fixed" snprintf "$snprintf_fixed" \
  "$(ratio "$snprintf_fixed" "$format_fixed")"
printf '  %-40s %6s   %-10s %6s   ratio %s\n' "parse_real, answers and range edges" "$parse_real" strtof "$strtof" \
  "$(ratio "$strtof" "$parse_real")"
