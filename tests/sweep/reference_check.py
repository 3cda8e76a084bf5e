#!/usr/bin/python3
"""hairpin-sweep's CSV against scikit-rf, an independent reference.

For every S-parameter fixture scikit-rf reads, and for each hairpin model
(inductor, and the shorted two-wire stub), this runs the program with --csv
and --json, then lets scikit-rf:
  - read the same Touchstone file (a 1-port Network, renormalised to the line);
  - build the hairpin across the antenna with its own network arithmetic: the
    shunt inductor L = XHP / (2 pi F) of a media of the line's impedance, or a
    short-circuited line of impedance Z0HP whose electrical length is
    atan(XHP / Z0HP) at F (a lossless line: it scales with f), shunted across
    the line by a tee;
  - for the trimmed estimate, a series impedance j (XaReq - Xa(F)) between the
    hairpin and the antenna, Xa(F) interpolated linearly in frequency from
    scikit-rf's own reading of the file;
  - take the VSWR of each, infinite where |S11| >= 1;
and compares the program's frequency, R, X and three SWR columns with those to
1e-9 relative. XHP, Z0HP and XaReq come from the program's --json: they are
the dialogue's singles, each written as the shortest decimal of that single.

Debian's scikit-rf reads S-parameter Touchstone files only, option line in the
usual order. The other fixtures (Z and Y data, the mixed-up option line, the
2.0 files scikit-rf cannot parse, CSV) are made from the same model: the
program's reading of each must agree with scikit-rf's reading of the matching
S-parameter fixture to 1e-9, and its SWR curves with scikit-rf's curves of that
network.

Exit 0: all agree; 1: a difference or a failed run; 77: scikit-rf or the
program is missing (skipped).
"""

import argparse
import csv
import json
import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "fixtures")
TOLERANCE = 1e-9

try:
    import numpy
    # Debian's scikit-rf 0.15 predates numpy 1.24, which dropped these names.
    numpy.complex = complex
    numpy.float = float
    numpy.int = int
    import skrf
    from skrf.media import DefinedGammaZ0
except Exception as error:  # any import failure: the reference is not there
    print("skipped: scikit-rf cannot be imported (%s)" % error)
    sys.exit(77)

# S fixtures scikit-rf reads directly.
DIRECT = ["s_ri_mhz_r50.s1p", "s_ma_khz_r50.s1p", "s_db_hz_r75.s1p", "s_ri_ghz_r75.s1p",
          "s_ma_defaults.s1p", "ts2_s_ri_mhz_r50.ts"]
# Other fixtures -> the S fixture of the same points.
MATCHING = {
    "s_ri_mhz_r50_mixed.s1p": "s_ri_mhz_r50.s1p",
    "z_ri_mhz_r50.s1p": "s_ri_mhz_r50.s1p",
    "y_ri_mhz_r50.s1p": "s_ri_mhz_r50.s1p",
    "z_ri_hz_r75.s1p": "s_db_hz_r75.s1p",
    "ts2_z_ri_mhz_r50.ts": "ts2_s_ri_mhz_r50.ts",
    "ts2_y_ri_mhz_r50.ts": "ts2_s_ri_mhz_r50.ts",
    "ts2_s_ma_khz_r75.ts": "s_ma_khz_r50.s1p",
    "csv_comma_mhz.csv": "s_ri_mhz_r50.s1p",
    "csv_semicolon_hz.csv": "s_db_hz_r75.s1p",
    "csv_tab_khz.csv": "s_ma_khz_r50.s1p",
}
# (label, options): the design frequency on a point of every grid, and between
# points of most; both hairpin models; a 75-ohm line.
RUNS = [
    ("inductor at 14.2 MHz", ["--frequency", "14.2", "--model", "inductor"]),
    ("stub 2 mm / 50 mm at 14.205 MHz", ["--frequency", "14.205", "--wire", "2mm", "--spacing", "50mm"]),
    ("stub 0.1 in / 3 in at 14.13 MHz, line 75", ["--frequency", "14.13", "--wire", "0.1in", "--spacing", "3in",
                                                  "--line", "75"]),
]


def single(text):
    """A decimal that the program wrote as the shortest form of a single, as
    that single's exact value (a double)."""
    value = numpy.float32(float(text))
    if float(numpy.format_float_positional(value, unique=True)) != float(text):
        raise ValueError("not the shortest form of a single: " + text)
    return float(value)


def relative(a, b):
    if math.isinf(a) or math.isinf(b):
        return 0.0 if a == b else math.inf
    scale = max(abs(a), abs(b))
    return 0.0 if scale == 0.0 else abs(a - b) / scale


def vswr(network):
    magnitude = numpy.abs(network.s[:, 0, 0])
    with numpy.errstate(divide="ignore"):
        result = (1.0 + magnitude) / (1.0 - magnitude)
    return numpy.where(magnitude >= 1.0, numpy.inf, result)


def reference_curves(antenna_file, design):
    """scikit-rf's frequency, Za and three SWR curves for one run's design."""
    antenna = skrf.Network(os.path.join(FIXTURES, antenna_file))
    f = antenna.f
    za = antenna.z[:, 0, 0]
    line_ohm = design["line_ohm"]
    line = DefinedGammaZ0(frequency=antenna.frequency, z0=line_ohm, Z0=line_ohm)
    antenna_on_line = antenna.copy()
    antenna_on_line.renormalize(line_ohm)

    design_hz = design["design_hz"]
    xhp = design["XHP"]
    if design["model"] == "inductor":
        shunt = line.shunt_inductor(xhp / (2.0 * math.pi * design_hz))
    else:
        z0hp = design["Z0HP"]
        # A lossless line at the speed of light: its electrical length, gamma d,
        # is atan(XHP / Z0HP) at F and grows with f.
        stub_media = DefinedGammaZ0(frequency=antenna.frequency, Z0=z0hp, gamma=1j * antenna.frequency.w / skrf.c)
        length_m = math.atan(xhp / z0hp) * skrf.c / (2.0 * math.pi * design_hz)
        stub = stub_media.delay_short(length_m, unit="m")
        stub.renormalize(line_ohm)
        shunt = line.shunt(stub)
    matched = shunt ** antenna_on_line

    # Xa at F by linear interpolation in frequency; the trim to XaReq.
    xa_at_f = float(numpy.interp(design_hz, f, za.imag))
    trim = design["XaReq"] - xa_at_f
    series = line.resistor(1j * trim)  # a series impedance j trim (its y is 1 / (j trim))
    trimmed = shunt ** series ** antenna_on_line
    return {"f": f, "za": za, "antenna": vswr(antenna_on_line), "hairpin": vswr(matched),
            "trimmed": vswr(trimmed), "trim": trim}


def run_program(program, fixture, options, work, tag):
    csv_path = os.path.join(work, tag + ".csv")
    json_path = os.path.join(work, tag + ".json")
    # The whole sweep: every point of the fixture is compared.
    command = [program] + options + ["--band", "all", "--csv", csv_path, "--json", json_path, os.path.join(FIXTURES, fixture)]
    done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        raise RuntimeError("%s exited %d: %s" % (" ".join(command), done.returncode, done.stderr.strip()))
    with open(csv_path, newline="") as handle:
        rows = list(csv.reader(handle))
    header = ["frequency_hz", "r_ohm", "x_ohm", "swr_antenna", "swr_hairpin", "swr_trimmed"]
    if rows[0] != header:
        raise RuntimeError("CSV header " + ",".join(rows[0]))
    columns = list(zip(*[[float(v) for v in row] for row in rows[1:]]))
    with open(json_path) as handle:
        document = json.load(handle, parse_float=str, parse_int=str)
    d = document["design"]
    design = {
        "line_ohm": float(document["inputs"]["line_ohm"]),
        "model": document["inputs"]["model"],
        "design_hz": float(document["inputs"]["frequency_hz"]),
        "XHP": single(d["hairpin_reactance_ohm"]),
        "XaReq": single(d["xa_required_ohm"]),
        "trim": float(document["trim"]["reactance_change_ohm"]),
    }
    if design["model"] == "stub":
        design["Z0HP"] = single(document["loop"]["line_z0_ohm"])
    return dict(zip(header, columns)), design


def compare(program_columns, reference, design):
    """The largest relative difference per column."""
    worst = {}
    n = len(reference["f"])
    if len(program_columns["frequency_hz"]) != n:
        raise RuntimeError("%d points in the CSV, %d in scikit-rf's reading" % (len(program_columns["frequency_hz"]), n))
    za = reference["za"]
    magnitude = numpy.abs(za)
    pairs = {
        "frequency_hz": (program_columns["frequency_hz"], reference["f"], None),
        # R and X against |Za|: X crosses zero.
        "r_ohm": (program_columns["r_ohm"], za.real, magnitude),
        "x_ohm": (program_columns["x_ohm"], za.imag, magnitude),
        "swr_antenna": (program_columns["swr_antenna"], reference["antenna"], None),
        "swr_hairpin": (program_columns["swr_hairpin"], reference["hairpin"], None),
        "swr_trimmed": (program_columns["swr_trimmed"], reference["trimmed"], None),
    }
    for name, (mine, theirs, scale) in pairs.items():
        worst[name] = 0.0
        for i in range(n):
            a, b = float(mine[i]), float(theirs[i])
            diff = relative(a, b) if scale is None else abs(a - b) / float(scale[i])
            worst[name] = max(worst[name], diff)
    worst["trim"] = relative(design["trim"], reference["trim"])
    return worst


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--program", default="", help="the hairpin-sweep executable")
    parser.add_argument("--work", default=os.path.join(os.getcwd(), "reference-work"), help="folder for the outputs")
    args = parser.parse_args()
    if not args.program or not os.access(args.program, os.X_OK):
        print("skipped: no hairpin-sweep program (%r)" % args.program)
        sys.exit(77)
    os.makedirs(args.work, exist_ok=True)

    failures = 0
    overall = 0.0
    cases = [(name, name) for name in DIRECT] + sorted(MATCHING.items())
    print("%-26s %-24s %-42s %s" % ("fixture", "scikit-rf reads", "run", "largest relative difference"))
    for run_index, (label, options) in enumerate(RUNS):
        for fixture, s_file in cases:
            tag = "%s-%d" % (fixture.replace(".", "_"), run_index)
            try:
                columns, design = run_program(args.program, fixture, options, args.work, tag)
                worst = compare(columns, reference_curves(s_file, design), design)
            except Exception as error:  # a failed run or a mismatch of shape
                print("%-26s %-24s %-42s FAILED: %s" % (fixture, s_file, label, error))
                failures += 1
                continue
            largest = max(worst.values())
            overall = max(overall, largest)
            bad = [name for name, value in worst.items() if not value <= TOLERANCE]
            print("%-26s %-24s %-42s %.2e%s" % (fixture, s_file, label, largest,
                                                ("  OVER in " + ", ".join(bad)) if bad else ""))
            failures += bool(bad)
    print("%d runs, %d failed; largest relative difference %.2e (tolerance %.0e)"
          % (len(RUNS) * len(cases), failures, overall, TOLERANCE))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
