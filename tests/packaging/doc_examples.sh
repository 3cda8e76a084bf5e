#!/usr/bin/env bash
# The examples in the manual page and the README are the program's real
# output: each one is run against the program and compared.
#
# Manual page: every example block (.EX ... .EE) whose lines starting with
# "$ " are all commands that a script can run (no interactive "$ hairpin"
# alone) is run as one bash script, with `hairpin` the program under test;
# its standard output and standard error together, with carriage returns and
# trailing blanks taken away, must be the block's other lines. A line "..."
# stands for any number of lines.
#
# README: the block after the marker comment is the command, the block after
# it the exact output (carriage returns taken away, trailing blanks kept);
# every line must end in CR LF and the exit status must be 0.
#
# usage: doc_examples.sh <program> <source dir>
set -uo pipefail
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source=$(cd "$2" && pwd) || exit 1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/run"
ln -s "$program" "$work/bin/hairpin"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Roff text of an example line to plain text.
unroff() {
  sed -e 's/\\(aq/'"'"'/g' -e 's/\\-/-/g' -e 's/\\&//g' -e 's/\\e/\\/g'
}

# Compares expected lines ("..." matches any run of lines) with actual lines.
matches() {
  local -n want=$1 got=$2
  local i=0 j=0
  while [ "$i" -lt "${#want[@]}" ]; do
    if [ "${want[$i]}" = "..." ]; then
      i=$((i + 1))
      if [ "$i" -eq "${#want[@]}" ]; then return 0; fi
      while [ "$j" -lt "${#got[@]}" ] && [ "${got[$j]}" != "${want[$i]}" ]; do j=$((j + 1)); done
      [ "$j" -lt "${#got[@]}" ] || return 1
    else
      [ "$j" -lt "${#got[@]}" ] && [ "${got[$j]}" = "${want[$i]}" ] || return 1
      i=$((i + 1)); j=$((j + 1))
    fi
  done
  [ "$j" -eq "${#got[@]}" ]
}

# --- Manual page ---------------------------------------------------------
page=$source/man/hairpin.1
blocks=0
run_block() {
  local block=$1
  local commands=() expected=() line
  while IFS= read -r line; do
    if [[ $line == '$ '* ]]; then commands+=("${line#\$ }"); else expected+=("$line"); fi
  done <"$block"
  [ "${#commands[@]}" -gt 0 ] || return 0
  local command
  for command in "${commands[@]}"; do
    # Only what a script can do: feed the program from printf or a file.
    [[ $command == printf* || $command == echo* || $command == "hairpin <"* ]] || return 0
  done
  blocks=$((blocks + 1))
  printf '%s\n' "${commands[@]}" >"$work/script"
  (cd "$work/run" && PATH="$work/bin:$PATH" bash "$work/script" 2>&1) | tr -d '\r' | sed 's/ *$//' >"$work/actual"
  local actual=()
  mapfile -t actual <"$work/actual"
  # A trailing empty expected line stands for the program's last empty record.
  if ! matches expected actual; then
    fail "manual page example \"${commands[0]}\" does not give the output shown:"
    diff <(printf '%s\n' "${expected[@]}") "$work/actual" | head -20
  fi
}
index=0
in_block=0
while IFS= read -r line; do
  if [ "$line" = ".EX" ]; then in_block=1; index=$((index + 1)); : >"$work/block$index"; continue; fi
  if [ "$line" = ".EE" ]; then in_block=0; run_block "$work/block$index"; continue; fi
  [ "$in_block" -eq 1 ] && printf '%s\n' "$line" >>"$work/block$index"
done < <(unroff <"$page")
[ "$blocks" -gt 0 ] || fail "no runnable example found in $page"

# --- README --------------------------------------------------------------
readme=$source/README.md
marker='<!-- The two blocks below are run and compared by tests/packaging/doc_examples.sh. -->'
if ! grep -qxF "$marker" "$readme"; then
  fail "README.md has lost its checked example (marker comment not found)"
else
  # The first two fenced blocks after the marker.
  awk -v marker="$marker" -v dir="$work" '
    BEGIN { n = 0 }
    $0 == marker { armed = 1; next }
    armed && /^```/ { if (inside) { inside = 0; n++; if (n == 2) exit } else inside = 1; next }
    armed && inside { print > (dir "/readme" n) }
  ' "$readme"
  command=$(cat "$work/readme0")
  if [[ $command != "printf '"*"' | ./build/hairpin" ]]; then
    fail "README example command is not of the form printf '...' | ./build/hairpin: $command"
  else
    format=${command#printf \'}
    format=${format%\' | ./build/hairpin}
    # shellcheck disable=SC2059
    printf "$format" | "$program" >"$work/readme.out"
    status=$?
    [ "$status" -eq 0 ] || fail "README example: exit status $status, the README says 0"
    tr -d '\r' <"$work/readme.out" >"$work/readme.plain"
    if ! cmp -s "$work/readme.plain" "$work/readme1"; then
      fail "README example output differs from the program's:"
      diff "$work/readme1" "$work/readme.plain" | head -20
    fi
    lines=$(grep -c '' "$work/readme.out")
    crlf=$(grep -c $'\r$' "$work/readme.out")
    [ "$lines" -eq "$crlf" ] || fail "README example: $((lines - crlf)) of $lines lines do not end in CR LF"
  fi
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "documentation examples: $blocks from the manual page and the README's script reproduced"
