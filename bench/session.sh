#!/usr/bin/env bash
# What a whole session costs, against the floor of any process.
#
#   bench/session.sh [BUILD_DIR [RUNS]]     (default: build-bench, 1000 runs)
#
# 1. A one-case session read from a disk file (14.2, 50, 25, -30, then 3 at
#    the menu) against bench/floor.c, which writes the same bytes in the same
#    number of write calls and does nothing else ("floor"), and against the
#    same with the start-up that the program's design requires: the
#    floating-point environment and a signal-waiting thread ("start-up").
#    They must write the same bytes in the same number of calls, or nothing
#    is compared.
#    - wall time: hyperfine, every command started through the static
#      launcher hairpin_with_stdin (hyperfine cannot redirect input without a
#      shell); the launcher alone is timed too and subtracted ("net"), in
#      ten rounds whose medians are combined;
#    - peak resident size: /usr/bin/time over RUNS/10 alternating runs;
#    - instructions executed (valgrind), when valgrind is there: the figure
#      that does not depend on the load of the machine;
#    - binary sizes.
# 2. The read, seek and write calls of a 1000-case scripted session from a
#    disk file, counted with strace, against the number that the program's
#    documented input and output need. They must be equal.
#
# Other builds are compared by passing their directory; a build made with
# -DHAIRPIN_BENCHMARKS=ON (the default) has the floor and the launcher.
# Exit status: 0 when the outputs agree and the counts are equal.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-bench}" && pwd)
runs=${2:-1000}

hairpin=$build/hairpin
floor=$build/bench/hairpin_floor
floor_start_up=$build/bench/hairpin_floor_start_up
launcher=$build/bench/hairpin_with_stdin
for program in "$hairpin" "$floor" "$floor_start_up" "$launcher"; do
  [ -x "$program" ] || { echo "missing $program: build $build first" >&2; exit 2; }
done
for tool in hyperfine strace /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# The calls of one traced run on one descriptor: count_calls LOG NAME FD
count_calls() { grep -cE "^[0-9]+ +$2\($3," "$1" || true; }

echo "machine: $(nproc) processors, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)," \
     "load average $(cut -d ' ' -f 1-3 /proc/loadavg)"
echo "build:   $build"
echo

# --- 1. One case ------------------------------------------------------------
one=$work/one_case.in
printf '14.2\n50\n25\n-30\n3\n' >"$one"

"$hairpin" <"$one" >"$work/hairpin.out"
"$floor" >"$work/floor.out"
"$floor_start_up" >>"$work/floor.out"
cat "$work/hairpin.out" >>"$work/hairpin.out.twice"
cat "$work/hairpin.out" >>"$work/hairpin.out.twice"
if ! cmp -s "$work/hairpin.out.twice" "$work/floor.out"; then
  echo "FAIL: the floor does not write what hairpin writes for this case (update bench/floor.c):" >&2
  cmp "$work/hairpin.out" "$work/floor.out" >&2 || true
  exit 1
fi
strace -f -qq -e trace=write -o "$work/one_hairpin.trace" "$hairpin" <"$one" >/dev/null
strace -f -qq -e trace=write -o "$work/one_floor.trace" "$floor" >/dev/null
writes_hairpin=$(count_calls "$work/one_hairpin.trace" write 1)
writes_floor=$(count_calls "$work/one_floor.trace" write 1)
echo "one case: $(wc -c <"$work/hairpin.out") bytes in $writes_hairpin write calls (floor: $writes_floor)"
if [ "$writes_hairpin" -ne "$writes_floor" ]; then
  echo "FAIL: hairpin and the floor differ in their number of write calls" >&2
  exit 1
fi

# The programs compared: name and command line after the launcher's file.
names=(floor start-up hairpin)
declare -A program=([floor]="$floor" [start-up]="$floor_start_up" [hairpin]="$hairpin")

# Wall time in rounds, the order of the commands reversed every other round,
# so that a change in the machine's load touches all of them alike.
rounds=10
per_round=$(( runs / rounds > 10 ? runs / rounds : 10 ))
: >"$work/rounds"
for round in $(seq "$rounds"); do
  order=(launcher "${names[@]}")
  if [ $(( round % 2 )) -eq 0 ]; then order=(hairpin start-up floor launcher); fi
  commands=()
  for name in "${order[@]}"; do
    if [ "$name" = launcher ]; then
      commands+=(-n launcher "$launcher $one")
    else
      commands+=(-n "$name" "$launcher $one ${program[$name]}")
    fi
  done
  hyperfine -N --style none --warmup 10 --runs "$per_round" --export-csv "$work/round.csv" \
    "${commands[@]}" 2>>"$work/hyperfine.log"
  # CSV: command,mean,stddev,median,user,system,min,max (seconds). One line
  # per round and command: round, name, median, user + system (microseconds).
  awk -F, -v round="$round" 'NR > 1 { printf "%d %s %.1f %.1f\n", round, $1, $4 * 1e6, ($5 + $6) * 1e6 }' \
    "$work/round.csv" >>"$work/rounds"
done
# of NAME COLUMN: the median over the rounds (3 wall time, 4 user + system)
of() { awk -v name="$1" -v c="$2" '$2 == name { print $c }' "$work/rounds" | median; }
# net_ratio NAME BASE COLUMN: median over the rounds of (NAME - launcher) / (BASE - launcher)
net_ratio() {
  awk -v name="$1" -v base="$2" -v c="$3" '
    { value[$1, $2] = $c; rounds[$1] = 1 }
    END { for (r in rounds) printf "%.4f\n", (value[r, name] - value[r, "launcher"]) / (value[r, base] - value[r, "launcher"]) }' \
    "$work/rounds" | median | xargs printf '%.2f'
}
echo
echo "wall time, microseconds: median over $rounds rounds of the median of $per_round runs (hyperfine):"
printf '  %-10s %10s %14s %14s\n' "" wall "wall, net" "user+system"
printf '  %-10s %10s %14s %14s\n' launcher "$(of launcher 3)" "" "$(of launcher 4)"
for name in "${names[@]}"; do
  printf '  %-10s %10s %14s %14s\n' "$name" "$(of "$name" 3)" \
    "$(awk -v a="$(of "$name" 3)" -v b="$(of launcher 3)" 'BEGIN { printf "%.1f", a - b }')" "$(of "$name" 4)"
done
echo "  hairpin / floor, net of the launcher (median of the rounds' ratios):" \
     "wall $(net_ratio hairpin floor 3), user+system $(net_ratio hairpin floor 4)"
echo "  hairpin / start-up floor:                                             " \
     "wall $(net_ratio hairpin start-up 3), user+system $(net_ratio hairpin start-up 4)"

rss_runs=$(( runs / 10 > 20 ? runs / 10 : 20 ))
for name in "${names[@]}"; do : >"$work/rss_$name"; done
for _ in $(seq "$rss_runs"); do
  for name in "${names[@]}"; do
    /usr/bin/time -f '%M' -o "$work/rss" "${program[$name]}" <"$one" >/dev/null
    cat "$work/rss" >>"$work/rss_$name"
  done
done
declare -A rss
for name in "${names[@]}"; do rss[$name]=$(median <"$work/rss_$name"); done
echo
echo "peak resident size, KiB, median of $rss_runs runs (/usr/bin/time):" \
     "floor ${rss[floor]}, start-up floor ${rss[start-up]}, hairpin ${rss[hairpin]};"
echo "  hairpin / floor $(ratio "${rss[hairpin]}" "${rss[floor]}")," \
     "hairpin / start-up floor $(ratio "${rss[hairpin]}" "${rss[start-up]}")"

if command -v valgrind >/dev/null; then
  declare -A instructions
  for name in "${names[@]}"; do
    instructions[$name]=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "${program[$name]}" <"$one" 2>&1 >/dev/null |
                            sed -n 's/.*Collected : \([0-9]*\).*/\1/p')
  done
  echo "instructions executed (valgrind, all threads): floor ${instructions[floor]}," \
       "start-up floor ${instructions[start-up]}, hairpin ${instructions[hairpin]};"
  echo "  hairpin / floor $(ratio "${instructions[hairpin]}" "${instructions[floor]}")," \
       "hairpin / start-up floor $(ratio "${instructions[hairpin]}" "${instructions[start-up]}")"
else
  echo "instructions executed: valgrind is not installed"
fi

stripped_size() { strip -o "$work/stripped" "$1" && stat -c %s "$work/stripped"; }
echo "binary size, bytes, as built / stripped:"
for name in "${names[@]}"; do
  printf '  %-10s %8s / %s\n' "$name" "$(stat -c %s "${program[$name]}")" "$(stripped_size "${program[$name]}")"
done
echo "hairpin needs: $(readelf -d "$hairpin" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p' | tr '\n' ' ')"

# --- 2. A 1000-case scripted session: system calls ----------------------------
cases=1000
script=$work/cases.in
# Every 13th case starts with an empty line, every 7th gives a resistance at
# or above the line impedance first, every 11th a reactance of zero first;
# the menu answer is 1 (another case), 3 (quit) after the last case.
awk -v n="$cases" 'BEGIN {
  for (i = 1; i <= n; i++) {
    if (i % 13 == 0) print ""
    printf "%.1f\n", 1.8 + (i % 280) * 0.5
    print 50
    if (i % 7 == 0) print 75
    print 10 + i % 35
    if (i % 11 == 0) print 0
    print -(5 + i % 40)
    print (i < n ? 1 : 3)
  }
}' >"$script"
empty_lines=$(( cases / 13 ))
refused_resistances=$(( cases / 7 ))
refused_reactances=$(( cases / 11 ))

# From the documented behaviour. Input from a disk file: every line (all are
# shorter than 256 bytes) is one 256-byte read, and the position is set back
# to the byte after its LF whenever the read took bytes beyond it, which is
# every line but the last. Output: every ended line is one write; a prompt
# is never released when input is not a console, so it is written with the
# line that continues it, or dropped at the end. Per case: the empty line at
# the case top, the frequency and line impedance prompts ended together, the
# resistance prompt, the reactance prompt (each ended by the next line), the
# 13 lines of the report, the 2 lines of the menu text and its empty line:
# 20 writes. A refused resistance adds its message line (the prompt ends
# with it); a refused reactance adds its message line and the empty line
# before the repeated prompt. The banner is 2 lines; the last menu prompt is
# dropped at the end.
lines=$(wc -l <"$script")
expected_reads=$lines
expected_seeks=$(( lines - 1 ))
expected_writes=$(( 2 + 20 * cases + refused_resistances + 2 * refused_reactances ))

strace -f -qq -e trace=read,write,lseek -o "$work/session.trace" "$hairpin" <"$script" >/dev/null
reads=$(count_calls "$work/session.trace" read 0)
seeks=$(count_calls "$work/session.trace" lseek 0)
writes=$(count_calls "$work/session.trace" write 1)
strace -f -c -o "$work/session.summary" "$hairpin" <"$script" >/dev/null
summary() { awk -v name="$1" '$NF == name { print $4 }' "$work/session.summary"; }

echo
echo "$cases-case session from a disk file ($lines lines: $empty_lines empty," \
     "$refused_resistances refused resistances, $refused_reactances refused reactances):"
printf '  %-22s %8s %8s %8s\n' "" read lseek write
printf '  %-22s %8s %8s %8s\n' "needed (documented)" "$expected_reads" "$expected_seeks" "$expected_writes"
printf '  %-22s %8s %8s %8s\n' "made on fds 0 and 1" "$reads" "$seeks" "$writes"
printf '  %-22s %8s %8s %8s\n' "all (strace -c -f)" "$(summary read)" "$(summary lseek)" "$(summary write)"
echo "  (strace -c also counts the loader's reads of the shared libraries)"
if [ "$reads" -ne "$expected_reads" ] || [ "$seeks" -ne "$expected_seeks" ] || [ "$writes" -ne "$expected_writes" ]; then
  echo "FAIL: the session's system calls differ from what its documented behaviour needs" >&2
  exit 1
fi
echo "  equal"
echo
echo "load average at the end: $(cut -d ' ' -f 1-3 /proc/loadavg)"
