#!/usr/bin/env bash
# The manual page's footer names the project's version and release date, as
# the top-level CMakeLists.txt gives them (project(... VERSION) and
# HAIRPIN_RELEASE_DATE): its .TH line must read
#   .TH HAIRPIN 1 <release date> "hairpin <version>" "User Commands"
#
# usage: manual_version.sh <manual page> <version> <release date>
set -uo pipefail
page=$1
version=$2
date=$3

expected=".TH HAIRPIN 1 $date \"hairpin $version\" \"User Commands\""
lines=$(grep -c '^\.TH ' "$page")
actual=$(grep -m 1 '^\.TH ' "$page")
if [ "$lines" -ne 1 ] || [ "$actual" != "$expected" ]; then
  echo "FAIL: $page has $lines .TH line(s), the first: '$actual'"
  echo "      expected: '$expected' (from the top-level CMakeLists.txt)"
  exit 1
fi
echo "$page: $actual"
