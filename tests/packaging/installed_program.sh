#!/usr/bin/env bash
# Installs the build into a temporary prefix, as the packages do (stripped),
# and runs the installed program on every golden transcript with standard
# input from a disk file: standard output, the first line of standard error
# and the exit status must be those of the transcript. The installed program
# must also write the same call-stack listing as the program in the build
# tree: stripping must not lose the routine names.
#
# usage: installed_program.sh <cmake> <build dir> <source dir> <build-tree program>
set -uo pipefail
cmake=$1
build=$(cd "$2" && pwd) || exit 1
source=$(cd "$3" && pwd) || exit 1
built_program=$(cd "$(dirname "$4")" && pwd)/$(basename "$4")

prefix=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$prefix" "$work"' EXIT

if ! "$cmake" --install "$build" --prefix "$prefix" --strip >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install into $prefix failed"
  exit 1
fi

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

program=$prefix/bin/hairpin
[ -x "$program" ] || { echo "FAIL: no executable $program after the install"; exit 1; }
if [ ! -f "$prefix/share/man/man1/hairpin.1.gz" ] && [ ! -f "$prefix/share/man/man1/hairpin.1" ]; then
  fail "no manual page under $prefix/share/man/man1"
fi
# Nothing but programs, each with its manual page, and the licence and
# changelog.
for file in $(cd "$prefix" && find . -type f | sort); do
  case $file in
    ./bin/*)
      name=${file#./bin/}
      [ -f "$prefix/share/man/man1/$name.1.gz" ] || [ -f "$prefix/share/man/man1/$name.1" ] ||
        fail "the installed program $name has no manual page"
      ;;
    ./share/man/man1/*.1 | ./share/man/man1/*.1.gz)
      name=${file#./share/man/man1/}
      name=${name%.gz}
      [ -x "$prefix/bin/${name%.1}" ] || fail "the manual page $file belongs to no installed program"
      ;;
    ./share/doc/hairpin/copyright | ./share/doc/hairpin/changelog.gz) ;;
    *) fail "the install holds $file, which is neither a program, a manual page, the licence nor the changelog" ;;
  esac
done
grep -q '^License: Expat' "$prefix/share/doc/hairpin/copyright" 2>/dev/null ||
  fail "no share/doc/hairpin/copyright with the licence"

transcripts=$source/tests/e2e/transcripts
count=0
for input in "$transcripts"/*.in; do
  name=$(basename "$input" .in)
  count=$((count + 1))
  # Run from an empty directory, far from the build tree.
  (cd "$work" && "$program" <"$input" >"$work/out" 2>"$work/err")
  status=$?
  cmp -s "$work/out" "$transcripts/$name.out" || fail "$name: standard output differs from $name.out"
  head -n 1 "$work/err" >"$work/err1"
  cmp -s "$work/err1" "$transcripts/$name.err" || fail "$name: first line of standard error differs from $name.err"
  expected_status=$(tr -d '\r\n' <"$transcripts/$name.status")
  [ "$status" -eq "$expected_status" ] || fail "$name: exit status $status, expected $expected_status"
done
[ "$count" -gt 0 ] || fail "no transcripts found in $transcripts"

# The same severe report, listing included, from both programs.
printf 'abc\n' | "$built_program" >/dev/null 2>"$work/built.err"
printf 'abc\n' | "$program" >/dev/null 2>"$work/installed.err"
grep -q '^Image  ' "$work/installed.err" || fail "the installed program's severe report has no call-stack listing"
if ! cmp -s "$work/built.err" "$work/installed.err"; then
  fail "the installed (stripped) program's report differs from the build tree's:"
  diff <(tr -d '\r' <"$work/built.err") <(tr -d '\r' <"$work/installed.err")
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "installed program: $count transcripts reproduced, manual page installed"
