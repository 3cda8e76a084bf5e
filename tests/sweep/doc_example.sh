#!/usr/bin/env bash
# The README's hairpin-sweep example is the program's real output: the block
# after the marker comment is the command, run from the source directory with
# ./build/hairpin-sweep standing for the program under test and the picture
# written to a scratch file; the next block must be its standard output
# exactly, and the picture must be the committed docs/ file byte for byte.
#
# usage: doc_example.sh <hairpin-sweep> <source dir>
set -uo pipefail
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source=$(cd "$2" && pwd) || exit 1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

readme=$source/README.md
marker='<!-- hairpin-sweep example: the two blocks below are run and compared by tests/sweep/doc_example.sh. -->'
grep -qxF "$marker" "$readme" || { echo "FAIL: README.md has lost the hairpin-sweep example's marker"; exit 1; }
awk -v marker="$marker" -v dir="$work" 'BEGIN { n = 0 }
  $0 == marker { armed = 1; next }
  armed && /^```/ { if (inside) { inside = 0; n++; if (n == 2) exit } else inside = 1; next }
  armed && inside { print > (dir "/block" n) }
' "$readme"
command=$(cat "$work/block0")
picture=$(sed -n 's/.*--svg \([^ ]*\).*/\1/p' <<<"$command")
[[ $command == "./build/hairpin-sweep "* ]] || fail "the example does not start with ./build/hairpin-sweep: $command"
[ -n "$picture" ] || fail "the example writes no picture (--svg): $command"
read -r -a words <<<"${command#./build/hairpin-sweep }"
for i in "${!words[@]}"; do
  [ "${words[$i]}" = "$picture" ] && words[$i]=$work/picture.svg
done
(cd "$source" && "$program" "${words[@]}") >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 0 ] || fail "the example ends with status $status: $(cat "$work/err")"
if ! cmp -s "$work/out" "$work/block1"; then
  fail "the README's output differs from the program's:"
  diff "$work/block1" "$work/out" | head -20
fi
if ! cmp -s "$work/picture.svg" "$source/$picture"; then
  fail "$picture differs from what the example writes; regenerate it with the README's command"
fi
[ "$failures" -eq 0 ] || exit 1
echo "hairpin-sweep example: output ($(wc -l <"$work/out") lines) and $picture reproduced"
