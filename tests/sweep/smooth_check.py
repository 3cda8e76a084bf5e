#!/usr/bin/python3
"""hairpin-sweep's --smooth against numpy's polyfit, an independent fit.

For the coarse and noisy fixtures (make_fixtures.py) and the example sweep,
at design frequencies on a point, between points and near the sweep's ends,
and for several N, this runs the program with --smooth N --json and does
the fit itself:
  - the N points nearest F, by (|f - F|, f): the lower of two equally near;
  - numpy.polyfit(f - F, R, 2) and the same for X, the value at f = F the
    constant term;
  - the residual, the RMS of R - polyval over those points (and of X);
and compares the JSON's at_frequency, smoothing.points, smoothing.low_hz,
smoothing.high_hz, smoothing.r_rms_ohm and smoothing.x_rms_ohm with them:
the fit's values to 1e-9 ohm plus 1e-9 relative, the residuals to 1e-7 ohm
(a residual is a difference of nearly equal numbers). The points are read
here from the files: "# Hz Z RI R 50" fixtures by this script, S-parameter
files (the example; an analyzer's export given with --real) by scikit-rf
when it can be imported.

Exit 0: all agree; 1: a difference or a failed run; 77: numpy or the program
is missing (skipped).
"""

import argparse
import json
import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "fixtures")
EXAMPLE = os.path.join(HERE, "..", "..", "examples", "driven_element_20m.s1p")

try:
    import numpy
except Exception as error:
    print("skipped: numpy cannot be imported (%s)" % error)
    sys.exit(77)


def read_z_fixture(path):
    """(f Hz, R, X) of a '# Hz Z RI R 50' file."""
    points = []
    with open(path) as f:
        lines = f.read().splitlines()
    assert "# Hz Z RI R 50" in lines, path
    for line in lines:
        line = line.split("!")[0].strip()
        if not line or line.startswith("#"):
            continue
        f_hz, re_z, im_z = line.split()
        points.append((float(f_hz), 50.0 * float(re_z), 50.0 * float(im_z)))
    return points


def read_with_skrf(path):
    numpy.complex = complex  # Debian's scikit-rf 0.15 predates numpy 1.24
    numpy.float = float
    numpy.int = int
    import skrf
    network = skrf.Network(path)
    z = network.z[:, 0, 0]
    return [(float(f), float(v.real), float(v.imag)) for f, v in zip(network.f, z)]


def reference_fit(points, f_hz, count):
    chosen = sorted(points, key=lambda p: (abs(p[0] - f_hz), p[0]))[:count]
    chosen.sort()
    u = numpy.array([p[0] - f_hz for p in chosen])
    result = {"points": count, "low_hz": chosen[0][0], "high_hz": chosen[-1][0]}
    for name, column in (("r", 1), ("x", 2)):
        y = numpy.array([p[column] for p in chosen])
        coefficients = numpy.polyfit(u, y, 2)
        result[name] = float(coefficients[-1])
        residual = y - numpy.polyval(coefficients, u)
        result[name + "_rms"] = float(math.sqrt(numpy.mean(residual * residual)))
    return result


def run(program, work, path, f_mhz, count):
    out = os.path.join(work, "run.json")
    done = subprocess.run([program, path, "--frequency", f_mhz, "--smooth", str(count), "--json", out],
                          capture_output=True, text=True)
    if done.returncode != 0:
        return None, done.stderr
    with open(out) as f:
        return json.load(f), done.stderr


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--real", action="append", default=[],
                        help="PATH@MHZ: an analyzer's S-parameter export and a design frequency inside it")
    args = parser.parse_args()
    if not args.program or not os.path.exists(args.program):
        print("skipped: no program")
        sys.exit(77)
    os.makedirs(args.work, exist_ok=True)

    cases = []  # (label, path, points, F in MHz, N)
    for name, frequencies in (("noise_jitter.s1p", ["14.2", "14.2005", "14.1", "14.29987"]),
                              ("noise_clean.s1p", ["14.2", "14.2333"]),
                              ("sharp_fine.s1p", ["14.15", "14.2", "13.9011"]),
                              ("sharp_coarse.s1p", ["14.15", "14.2", "14.48"])):
        path = os.path.join(FIXTURES, name)
        points = read_z_fixture(path)
        for f_mhz in frequencies:
            for count in (5, 9, 21, 51):
                if count <= len(points):
                    cases.append((name, path, points, f_mhz, count))
    readers = [(EXAMPLE, "14.2")] + [tuple(real.rsplit("@", 1)) for real in args.real]
    for path, f_mhz in readers:
        try:
            points = read_with_skrf(path)
        except Exception as error:
            print("not checked (scikit-rf cannot read it: %s): %s" % (error, path))
            continue
        for count in (5, 9, 21, 51, 101):
            if count <= len(points):
                cases.append((os.path.basename(path), path, points, f_mhz, count))

    problems = 0
    for label, path, points, f_mhz, count in cases:
        want = reference_fit(points, float(f_mhz) * 1e6, count)
        got, err = run(args.program, args.work, path, f_mhz, count)
        where = "%s at %s MHz, --smooth %d" % (label, f_mhz, count)
        if got is None:
            print("FAILED %s: %s" % (where, err.strip()))
            problems += 1
            continue
        s = got.get("smoothing", {})
        checks = [
            ("points", s.get("points"), want["points"], 0.0),
            ("order", s.get("order"), 2, 0.0),
            ("low_hz", s.get("low_hz"), want["low_hz"], 0.0),
            ("high_hz", s.get("high_hz"), want["high_hz"], 0.0),
            ("at_frequency.r_ohm", got["at_frequency"]["r_ohm"], want["r"], 1e-9 + 1e-9 * abs(want["r"])),
            ("at_frequency.x_ohm", got["at_frequency"]["x_ohm"], want["x"], 1e-9 + 1e-9 * abs(want["x"])),
            ("r_rms_ohm", s.get("r_rms_ohm"), want["r_rms"], 1e-7),
            ("x_rms_ohm", s.get("x_rms_ohm"), want["x_rms"], 1e-7),
        ]
        bad = [(key, value, expected) for key, value, expected, tolerance in checks
               if value is None or abs(value - expected) > tolerance]
        for key, value, expected in bad:
            print("DIFFERS %s: %s %r, numpy %r" % (where, key, value, expected))
        problems += 1 if bad else 0
        if not bad and args.real and path in [r[0] for r in readers[1:]]:
            print("%s: R %.4f X %.4f (residual %.4f, %.4f)" % (where, want["r"], want["x"], want["r_rms"],
                                                              want["x_rms"]))
    print("%d runs against numpy.polyfit, %d differ" % (len(cases), problems))
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
