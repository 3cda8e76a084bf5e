#!/usr/bin/env bash
# hairpin-sweep against scikit-rf on one large sweep, side by side in one
# hyperfine run: read a 1,000,000-point Touchstone file, build the hairpin
# (the shorted stub) across the antenna and the trimmed estimate, and write
# the six-column CSV of the whole sweep. Then the two CSVs are compared
# (1e-9 relative) and the program's peak resident size is measured against
# the size of its data.
#
# The job is the whole sweep, so hairpin-sweep runs with --band all (its
# default window is F +- 5 %); its report's table of points is no part of
# scikit-rf's job, so it runs with --quiet (the report's summary stays).
#
#   bash bench/sweep/run.sh PROGRAM [WORK] [POINTS] [RUNS]
#
# PROGRAM: a hairpin-sweep built with optimisation (e.g. build/hairpin-sweep);
# WORK: where the sweep and the outputs go (default /tmp/hairpin-sweep-bench,
# about 300 MB); POINTS: 1000000; RUNS: hyperfine runs of each, 3.
# Needs hyperfine, /usr/bin/time and scikit-rf for /usr/bin/python3.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
program="$(realpath "${1:?usage: run.sh PROGRAM [WORK] [POINTS] [RUNS]}")"
work="${2:-/tmp/hairpin-sweep-bench}"
points="${3:-1000000}"
runs="${4:-3}"
python=/usr/bin/python3
mkdir -p "$work"
sweep="$work/sweep-$points.s1p"
# The same model on both sides: scikit-rf's job is the ideal shorted stub of
# Z0HP, so the program runs its stub model (its default, the loop as built,
# differs from the ideal line by a few parts in 1e8).
design_options=(--frequency 14.2 --wire 2mm --spacing 50mm --model stub)
job_options=(--band all --quiet)

if [ ! -s "$sweep" ]; then
  echo "--- writing $sweep"
  "$python" "$here/make_sweep.py" "$sweep" "$points"
fi
ls -l "$sweep"

# The design (the dialogue's singles, as exact doubles) for scikit-rf's job.
# It does not depend on the window: a narrow one around F (holding the
# antenna's resonance, which spares a warning) keeps the JSON's points few.
"$program" "${design_options[@]}" --band 14.19-14.29 --quiet --json "$work/design.json" "$sweep" >/dev/null
read -r design_hz line_ohm xhp z0hp xa_req < <("$python" - "$work/design.json" <<'PY'
import json, sys
import numpy
d = json.load(open(sys.argv[1]), parse_float=str)
exact = lambda text: repr(float(numpy.float32(float(text))))
print(repr(float(d["inputs"]["frequency_hz"])), d["inputs"]["line_ohm"],
      exact(d["design"]["hairpin_reactance_ohm"]), exact(d["loop"]["line_z0_ohm"]),
      exact(d["design"]["xa_required_ohm"]))
PY
)
echo "design: F $design_hz Hz, line $line_ohm ohm, XHP $xhp, Z0HP $z0hp, XaReq $xa_req"

echo "--- hyperfine, $runs runs each"
rm -f "$work/program.csv" "$work/skrf.csv"
hyperfine --style basic --runs "$runs" --export-markdown "$work/hyperfine.md" --export-json "$work/hyperfine.json" \
  -n hairpin-sweep "$program ${design_options[*]} ${job_options[*]} --csv $work/program.csv $sweep" \
  -n scikit-rf "$python $here/skrf_job.py $sweep $work/skrf.csv $design_hz $line_ohm $xhp $z0hp $xa_req"
cat "$work/hyperfine.md"
"$python" - "$work/hyperfine.json" <<'PY'
import json, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
p, s = r["hairpin-sweep"], r["scikit-rf"]
print("scikit-rf / hairpin-sweep, mean wall time: %.1f; user+system time: %.1f"
      % (s["mean"] / p["mean"], (s["user"] + s["system"]) / (p["user"] + p["system"])))
PY

echo "--- the same CSV"
status=0
"$python" - "$work/program.csv" "$work/skrf.csv" <<'PY' || status=1
import sys
import numpy
a = numpy.loadtxt(sys.argv[1], delimiter=",", skiprows=1)
b = numpy.loadtxt(sys.argv[2], delimiter=",", skiprows=1)
assert a.shape == b.shape, (a.shape, b.shape)
both_inf = numpy.isinf(a) & numpy.isinf(b) & (a == b)
scale = numpy.maximum(numpy.abs(a), numpy.abs(b))
scale[:, 1:3] = numpy.hypot(a[:, 1], a[:, 2])[:, None]  # R and X against |Za|
with numpy.errstate(invalid="ignore"):
    diff = numpy.where(both_inf, 0.0, numpy.abs(a - b) / scale)
print("%d rows; largest relative difference %.2e (%s)" % (a.shape[0], diff.max(), "agree" if diff.max() <= 1e-9 else "DIFFER"))
sys.exit(0 if diff.max() <= 1e-9 else 1)
PY

echo "--- peak resident size of hairpin-sweep"
/usr/bin/time -v "$program" "${design_options[@]}" "${job_options[@]}" --csv "$work/program.csv" "$sweep" 2>"$work/time.txt" >/dev/null
peak_kb=$(awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}' "$work/time.txt")
"$python" -c "
import sys
peak = $peak_kb * 1024; data = $points * 24; size = $(stat -c %s "$sweep")
print('peak %.1f MiB; the points (3 doubles each) %.1f MiB: %.1f times; the file %.1f MiB' % (peak / 2**20, data / 2**20, peak / data, size / 2**20))"
exit "$status"  # 1: the CSVs differ
