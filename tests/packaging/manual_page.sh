#!/usr/bin/env bash
# The manual page renders without a single warning: through man (as a user
# reads it) and through groff with every warning category turned on.
#
# usage: manual_page.sh <manual page>
set -uo pipefail
page=$1

if ! command -v man >/dev/null 2>&1; then
  echo "skipped: man is not installed (apt-get install man-db), the manual page was not checked"
  exit 77
fi

failures=0
export LC_ALL=C.UTF-8 MANWIDTH=80

warnings=$(man --warnings -l "$page" 2>&1 >/dev/null)
status=$?
if [ "$status" -ne 0 ] || [ -n "$warnings" ]; then
  echo "FAIL: man --warnings -l $page (status $status):"
  printf '%s\n' "$warnings"
  failures=$((failures + 1))
fi

if command -v groff >/dev/null 2>&1; then
  warnings=$(groff -t -man -ww -z "$page" 2>&1)
  status=$?
  if [ "$status" -ne 0 ] || [ -n "$warnings" ]; then
    echo "FAIL: groff -ww $page (status $status):"
    printf '%s\n' "$warnings"
    failures=$((failures + 1))
  fi
fi

# A page that renders must also say something: every section a reader looks for.
rendered=$(man -l "$page" 2>/dev/null)
for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" DIAGNOSTICS EXAMPLES AUTHORS; do
  if ! grep -q "^$section\$" <<<"$rendered"; then
    echo "FAIL: the rendered page has no section $section"
    failures=$((failures + 1))
  fi
done

[ "$failures" -eq 0 ] || exit 1
echo "manual page: renders without warnings ($(wc -l <<<"$rendered") lines at 80 columns)"
