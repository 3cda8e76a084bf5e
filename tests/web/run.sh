#!/usr/bin/env bash
# The page's part of stage 70: the page built in the WebAssembly build, its
# size, and the page run in Debian's Chromium and Firefox ESR from file://
# (tests/web/page_test.mjs), hairpin-sweep's form against the native program
# of the native build.
#
#   bash tests/web/run.sh [WASI_BUILD [NATIVE_BUILD]]     (build-wasi, build)
#
# Chromium runs every case (each transcript typed once); Firefox runs one
# case of each kind (page_test.mjs --cases few): the same page in another
# engine, in a sixth of the time.
#
# The size: the page, both programs inlined, at most 600 KB (600,000 bytes)
# gzipped (gzip -9), one case of its own.
#
# Prints each browser's cases and, last, "the page: N passed, N failed"
# (the size and every browser's cases; a browser that cannot be driven is a
# failure). Installs nothing (tests/setup.sh does); says "skipped" and prints
# no count when the browsers or web/node_modules are missing.
set -euo pipefail
cd "$(dirname "$0")/../.."
wasi_build=${1:-build-wasi}
native_build=${2:-build}

if [ ! -d web/node_modules/@xterm/xterm ] || [ ! -d web/node_modules/esbuild ] || [ ! -d web/node_modules/puppeteer-core ] || [ ! -x /usr/bin/chromium ]; then
  echo "web page: skipped (needs chromium and web/node_modules: bash tests/setup.sh)"
  exit 0
fi
nice -n 10 cmake --build "$wasi_build" --parallel 2 --target page
nice -n 10 cmake --build "$native_build" --parallel 2 --target hairpin-sweep

passed=0
failed=0
limit=600000
size=$(gzip -9c "$wasi_build/hairpin.html" | wc -c)
if [ "$size" -le "$limit" ]; then
  passed=$((passed + 1))
  echo "ok   hairpin.html: $(stat -c %s "$wasi_build/hairpin.html") bytes, $size gzipped (at most $limit)"
else
  failed=$((failed + 1))
  echo "FAIL hairpin.html: $size bytes gzipped, over $limit"
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
browsers=(chromium)
[ -x /usr/bin/firefox-esr ] && browsers+=(firefox) || echo "not run in Firefox: /usr/bin/firefox-esr is not installed"
for browser in "${browsers[@]}"; do
  cases=all
  [ "$browser" = firefox ] && cases=few
  echo "== the page in $browser ($cases cases)"
  started=$SECONDS
  node tests/web/page_test.mjs --page "$wasi_build/hairpin.html" --native-sweep "$native_build/hairpin-sweep" \
    --browser "$browser" --cases "$cases" 2>&1 | tee "$log" || true
  counts=$(sed -n 's/^\([0-9]*\) passed, \([0-9]*\) failed$/\1 \2/p' "$log" | tail -1)
  if [ -z "$counts" ]; then
    failed=$((failed + 1))
    echo "FAIL $browser: the run ended before its count"
  else
    passed=$((passed + ${counts% *}))
    failed=$((failed + ${counts#* }))
  fi
  echo "$browser: $((SECONDS - started)) s"
done
echo "the page: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
