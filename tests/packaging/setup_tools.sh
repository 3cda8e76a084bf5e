#!/usr/bin/env bash
# Every tool the scripts and the build look up by name (`command -v NAME`,
# CMake's find_program(VAR NAME ...), wasi_toolchain.sh's list) is brought
# by a package of tests/packages.sh, so that tests/setup.sh installs it on a
# fresh machine and checks it after: a stage that finds a tool only because
# this machine happens to have it is caught here rather than on a user's.
#
#   setup_tools.sh SOURCE_DIR     status 0, or 1 naming each tool not covered
set -euo pipefail
cd "$1"
source tests/packages.sh

# What every Debian system has (essential or required packages), what the
# scripts look for only to choose a way of working, and what the project
# builds itself; npm, which setup.sh asks for by name where nodejs did not
# bring it; wine and wineserver, looked for before wine64's own programs.
base="apt-get sudo dpkg-query bash gzip script timeout hairpin npm wine wineserver"

covered=" $base "
for row in "${package_table[@]}"; do
  read -r _ things <<<"$row"
  covered+=" $things "
done

# The names looked up, with where.
# (bench/'s scripts are run by hand, with their own optional tools.)
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  scripts=$(git ls-files '*.sh' '*.cmake' 'CMakeLists.txt' '*/CMakeLists.txt')
else
  scripts=$(find . -path ./build\* -prune -o \( -name '*.sh' -o -name '*.cmake' -o -name CMakeLists.txt \) -print | sed 's|^\./||')
fi
scripts=$(grep -v '^bench/.*\.sh$' <<<"$scripts")
looked_up=$(
  # shellcheck disable=SC2086
  grep -oHE 'command -v "?[A-Za-z0-9_.+-]+' $scripts | sed -E 's/command -v "?/ /'
  # shellcheck disable=SC2086
  grep -oHE 'find_program\([A-Za-z0-9_${}]+ [A-Za-z0-9_.+-]+' $scripts | sed -E 's/find_program\([^ ]+ / /'
  for name in $(grep -oE 'for tool in [^;]+' tools/wasi_toolchain.sh | sed -E 's/for tool in //'); do
    echo "tools/wasi_toolchain.sh: $name"
  done
)

failures=0
while read -r where name; do
  # A name made at run time (qemu-$arch) is not checked here.
  [ -n "$name" ] && [[ $name != *- ]] || continue
  if [[ $covered != *" $name "* ]]; then
    echo "FAIL: ${where%:} looks up '$name', which no package of tests/packages.sh brings"
    failures=$((failures + 1))
  fi
done <<<"$looked_up"

# Every package of the table is in the list setup.sh installs (it reads the
# table itself), and no row is without what it brings.
for row in "${package_table[@]}"; do
  read -r package things <<<"$row"
  if [ -z "$things" ]; then
    echo "FAIL: tests/packages.sh: $package says nothing of what the stages take from it"
    failures=$((failures + 1))
  fi
done

echo "$(wc -l <<<"$looked_up") look-ups, $failures not covered"
[ "$failures" -eq 0 ]
