#!/usr/bin/env bash
# A manual page's footer names the project's version and release date, as
# the top-level CMakeLists.txt gives them (project(... VERSION) and
# HAIRPIN_RELEASE_DATE): the .TH line of NAME.1 must read
#   .TH <NAME in capitals> 1 <release date> "hairpin <version>" "User Commands"
# (man/hairpin.1: ".TH HAIRPIN 1 ...", man/hairpin-sweep.1: ".TH HAIRPIN-SWEEP 1 ...").
#
# usage: manual_version.sh <manual page> <version> <release date>
set -uo pipefail
page=$1
version=$2
date=$3

name=$(basename "$page" .1 | tr '[:lower:]' '[:upper:]')
expected=".TH $name 1 $date \"hairpin $version\" \"User Commands\""
lines=$(grep -c '^\.TH ' "$page")
actual=$(grep -m 1 '^\.TH ' "$page")
if [ "$lines" -ne 1 ] || [ "$actual" != "$expected" ]; then
  echo "FAIL: $page has $lines .TH line(s), the first: '$actual'"
  echo "      expected: '$expected' (from the top-level CMakeLists.txt)"
  exit 1
fi
echo "$page: $actual"
