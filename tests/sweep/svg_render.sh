#!/usr/bin/env bash
# The pictures hairpin-sweep writes render without error in a real SVG
# renderer (rsvg-convert, Debian librsvg2-bin), for each hairpin model, an
# SWR bound above the axis's usual top, a sweep with an infinite SWR, a
# sweep far longer than the picture draws and one whose curves leave the
# legend no room in the plot; each PNG has the size the picture declares
# (1000 wide, 470 high, or more when the legend goes below the plot).
# Exit 77 (skipped) without rsvg-convert.
#
# usage: svg_render.sh <hairpin-sweep> <fixtures dir>
set -uo pipefail
program=$1
fixtures=$2
if ! command -v rsvg-convert >/dev/null 2>&1; then
  echo "skipped: rsvg-convert is not installed (Debian: librsvg2-bin)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A long sweep: 30001 points of a series RLC on 50 ohms, as CSV.
awk 'BEGIN {
  print "Frequency (Hz),R,X"
  for (k = 0; k <= 30000; k++) {
    f = 13.8e6 + k * 800e6 / 30000 / 1000
    w = 2 * 3.141592653589793 * f
    printf "%.3f,%.6f,%.6f\n", f, 22 + 5 * (f - 14.2e6) / 1e6, w * 9.9e-6 - 1 / (w * 12.57e-12)
  }
}' >"$work/long.csv"

# Curves rising above the axis and falling back all across the plot.
awk 'BEGIN {
  print "Frequency (MHz),R,X"
  for (k = 0; k <= 600; k++) {
    f = 13.5 + k * 1.5 / 600
    printf "%.6f,25,%.6f\n", f, 80 * sin(2 * 3.141592653589793 * (f - 13.5) / 0.125)
  }
}' >"$work/everywhere.csv"

# label | arguments
cases="inductor model|$fixtures/s_ri_mhz_r50.s1p --frequency 14.2
stub model, limit 3|$fixtures/s_ri_mhz_r50.s1p --frequency 14.1 --wire 2mm --spacing 25mm --limit 3
limit 8, axis above 5|$fixtures/z_ri_hz_r75.s1p --frequency 14.2 --line 75 --limit 8
infinite SWR at a point|$fixtures/program/short_at_edge.csv --frequency 14.2
30001 points|$work/long.csv --frequency 14.25 --wire 0.08in --spacing 2in
legend below the plot|$work/everywhere.csv --frequency 14.2"
n=0
while IFS='|' read -r label arguments; do
  n=$((n + 1))
  # shellcheck disable=SC2086
  if ! "$program" $arguments --svg "$work/$n.svg" >/dev/null 2>"$work/err"; then
    fail "$label: the program failed: $(cat "$work/err")"
    continue
  fi
  if ! rsvg-convert -o "$work/$n.png" "$work/$n.svg" 2>"$work/render"; then
    fail "$label: rsvg-convert failed: $(head -3 "$work/render")"
    continue
  fi
  [ -s "$work/render" ] && fail "$label: rsvg-convert warned: $(head -3 "$work/render")"
  # PNG header: width and height, big-endian, at bytes 16..23.
  size=$(od -An -tu1 -j16 -N8 "$work/$n.png" | awk '{ print ($1*2^24+$2*2^16+$3*2^8+$4) "x" ($5*2^24+$6*2^16+$7*2^8+$8) }')
  declared=$(sed -n 's/^<svg [^>]* width="\([0-9]*\)" height="\([0-9]*\)".*/\1x\2/p' "$work/$n.svg")
  [ "$size" = "$declared" ] || fail "$label: the PNG is $size, the picture declares ${declared:-no size}"
  case $size in
    1000x47[0-9] | 1000x4[89][0-9] | 1000x[5-9][0-9][0-9]) ;;
    *) fail "$label: the picture is $size, not 1000 wide and at least 470 high" ;;
  esac
  curves=$(grep -c '<path id="swr-' "$work/$n.svg")
  [ "$curves" -eq 3 ] || fail "$label: $curves SWR curves drawn, expected 3"
  traces=$(grep -c '<polyline' "$work/$n.svg")
  [ "$traces" -eq 2 ] || fail "$label: $traces Smith traces drawn, expected 2"
done <<<"$cases"
[ "$failures" -eq 0 ] || exit 1
echo "SVG: $n pictures rendered by rsvg-convert"
