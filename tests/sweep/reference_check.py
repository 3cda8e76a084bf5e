#!/usr/bin/python3
"""hairpin-sweep's CSV against scikit-rf, an independent reference.

For every S-parameter fixture scikit-rf reads, and for each hairpin model
(inductor, the shorted two-wire stub, and the loop as built: a shorted line
of the loop's Z0 and effective length from the --json), this runs the program with --csv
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

Sweeps measured through a feed line (--through): the program runs with the
line's options on every fixture, lossless and lossy, and on a wide fixture
made like a small analyzer's 1-170 MHz export of a dipole behind 1.66 m of
line; scikit-rf de-embeds the line from its own reading of the file: a
DefinedGammaZ0 media of the line's impedance with
gamma = alpha + j beta per metre, beta = 2 pi f / (VF c),
alpha = loss / (20 log10 e) sqrt(f / F) / length, its line(length) network,
and line.inv ** measured (the measurement renormalised to the line's
impedance). The program's R and X must agree with that network's impedance,
and its three SWR curves with scikit-rf's curves built on it, to 1e-9; the
JSON's "through" object must name the line. --real PATH adds an analyzer's
own export measured through a line (when the file exists), with the options
given in REAL_RUN.

Each curve's lowest SWR in the --json (curves.CURVE.lowest_swr and
lowest_at_hz, found between the points) against scikit-rf's curves on Za
interpolated linearly between the points, as the program interpolates it:
a grid of SUBSTEPS per interval, then as fine a grid again around the
grid's least; the program's least must be no higher than that (to
LOWEST_TOLERANCE), and scikit-rf's SWR at the program's frequency must be
the program's least (to 1e-9), with lowest_at_window_edge set where the
least is an end of the sweep.

Exit 0: all agree; 1: a difference or a failed run; 77: scikit-rf or the
program is missing (skipped).
"""

import argparse
import csv
import fractions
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
    ("stub 2 mm / 50 mm at 14.205 MHz", ["--frequency", "14.205", "--wire", "2mm", "--spacing", "50mm",
                                         "--model", "stub"]),
    ("stub 0.1 in / 3 in at 14.13 MHz, line 75", ["--frequency", "14.13", "--wire", "0.1in", "--spacing", "3in",
                                                  "--line", "75", "--model", "stub"]),
    ("loop 2 mm / 50 mm at 14.205 MHz", ["--frequency", "14.205", "--wire", "2mm", "--spacing", "50mm",
                                         "--model", "loop"]),
    ("loop 0.1 in / 3 in at 14.13 MHz, line 75, VF 0.9", ["--frequency", "14.13", "--wire", "0.1in", "--spacing",
                                                          "3in", "--line", "75", "--velocity-factor", "0.9",
                                                          "--model", "loop"]),
]

# (label, options, the line as the options give it: length in metres, VF, Z0,
# loss in dB at F), run on every fixture. The second leaves VF and Z0 to their
# defaults (0.66 and the --line impedance).
THROUGH_RUNS = [
    ("through 1.66 m, lossless, inductor", ["--frequency", "14.2", "--model", "inductor", "--through", "1.66m",
                                           "--through-vf", "0.66"], (1.66, 0.66, 50.0, 0.0)),
    ("through 4.1 m, 1.2 dB, line 75", ["--frequency", "14.205", "--line", "75", "--model", "inductor",
                                       "--through", "4.1m", "--through-loss", "1.2"], (4.1, 0.66, 75.0, 1.2)),
    ("through 750 cm of 75, 0.7 dB, stub", ["--frequency", "14.13", "--wire", "2mm", "--spacing", "50mm",
                                           "--model", "stub", "--through", "750cm", "--through-vf", "0.8", "--through-z0", "75",
                                           "--through-loss", "0.7"], (7.5, 0.8, 75.0, 0.7)),
]
# The wide fixture, with the line it was made through and without its loss.
WIDE = "s_ri_mhz_r50_through_line.s1p"
WIDE_RUNS = [
    ("wide: 1.66 m, 0.4 dB, inductor", ["--frequency", "70.33", "--through", "1.66m", "--through-vf", "0.66",
                                        "--through-loss", "0.4"], (1.66, 0.66, 50.0, 0.4)),
    ("wide: 166 cm, lossless, stub", ["--frequency", "70.33", "--wire", "0.125in", "--spacing", "1in",
                                      "--model", "stub", "--through", "166cm"], (1.66, 0.66, 50.0, 0.0)),
    ("wide: 166 cm, lossless, loop", ["--frequency", "70.33", "--wire", "0.125in", "--spacing", "1in",
                                      "--model", "loop", "--through", "166cm"], (1.66, 0.66, 50.0, 0.0)),
]
# An analyzer's export measured through 1.66 m of 50-ohm line (--real): at
# 70.33 MHz its feed point is above 50 ohms, so the hairpin is designed for a
# 100-ohm line, and the measured line's 50 ohms is given.
REAL_RUN = ("real export: 1.66 m, VF 0.66", ["--frequency", "70.33", "--line", "100", "--through", "1.66m",
                                              "--through-vf", "0.66", "--through-z0", "50"], (1.66, 0.66, 50.0, 0.0))
SPEED_OF_LIGHT = 299792458.0
# The lowest SWR's grids: steps per interval between points, then per step.
SUBSTEPS = 100
LOWEST_TOLERANCE = 1e-7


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


def through_line_removed(measured, line, design_hz):
    """scikit-rf's feed point: the line (length m, VF, Z0, loss dB at F)
    de-embedded from the measured network."""
    length_m, velocity_factor, z0, loss_db = line
    f = measured.f
    alpha = loss_db / (20.0 / math.log(10.0)) * numpy.sqrt(f / design_hz) / length_m
    beta = 2.0 * math.pi * f / (velocity_factor * SPEED_OF_LIGHT)
    media = DefinedGammaZ0(frequency=measured.frequency, z0=z0, Z0=z0, gamma=alpha + 1j * beta)
    on_line = measured.copy()
    on_line.renormalize(z0)
    return media.line(length_m, unit="m").inv ** on_line


def reference_curves(antenna, design, xa_at_f=None):
    """scikit-rf's frequency, Za and three SWR curves for one run's design,
    on the antenna network `antenna` (Xa at F from it, unless given)."""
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
    elif design["model"] == "loop":
        # The loop as built: a lossless shorted line of its Z0 and effective
        # length, its wave VF times slower than light.
        z0, effective_m, vf = design["loop"]
        loop_media = DefinedGammaZ0(frequency=antenna.frequency, Z0=z0,
                                    gamma=1j * antenna.frequency.w / (vf * skrf.c))
        loop = loop_media.delay_short(effective_m, unit="m")
        loop.renormalize(line_ohm)
        shunt = line.shunt(loop)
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
    if xa_at_f is None:
        xa_at_f = float(numpy.interp(design_hz, f, za.imag))
    trim = design["XaReq"] - xa_at_f
    series = line.resistor(1j * trim)  # a series impedance j trim (its y is 1 / (j trim))
    trimmed = shunt ** series ** antenna_on_line
    return {"f": f, "za": za, "antenna": vswr(antenna_on_line), "hairpin": vswr(matched),
            "trimmed": vswr(trimmed), "trim": trim}


def interpolated(antenna, frequencies):
    """The network of Za interpolated linearly in frequency between the
    antenna's points, at `frequencies` (inside the sweep)."""
    za = antenna.z[:, 0, 0]
    z = numpy.interp(frequencies, antenna.f, za.real) + 1j * numpy.interp(frequencies, antenna.f, za.imag)
    network = skrf.Network()
    network.frequency = skrf.Frequency.from_f(frequencies, unit="hz")
    network.s = skrf.network.z2s(z.reshape(-1, 1, 1), z0=50.0)
    network.z0 = 50.0
    return network


def lowest_differences(antenna, design, curves):
    """For each curve, how far the program's lowest SWR lies above scikit-rf's
    least on the two grids (relative), and how far scikit-rf's SWR at the
    program's frequency lies from the program's lowest (relative); and
    whether the edge flag is right."""
    f = antenna.f
    fine = numpy.concatenate([numpy.linspace(f[i], f[i + 1], SUBSTEPS, endpoint=False) for i in range(len(f) - 1)]
                             + [f[-1:]])
    xa_at_f = float(numpy.interp(design["design_hz"], f, antenna.z[:, 0, 0].imag))

    def curves_at(frequencies):
        return reference_curves(interpolated(antenna, frequencies), design, xa_at_f)

    coarse = curves_at(fine)
    result = {}
    for name in ("antenna", "hairpin", "trimmed"):
        k = int(numpy.argmin(coarse[name]))
        low, high = fine[max(k - 1, 0)], fine[min(k + 1, len(fine) - 1)]
        finer = numpy.linspace(low, high, 2 * SUBSTEPS + 1)
        least = float(numpy.min(curves_at(finer)[name]))
        least = min(least, float(coarse[name][k]))
        mine = math.inf if curves[name]["lowest_swr"] is None else float(curves[name]["lowest_swr"])
        at = float(curves[name]["lowest_at_hz"])
        theirs_at_mine = float(curves_at(numpy.array([at, at]))[name][0])
        edge = min(abs(at - f[0]), abs(at - f[-1])) <= 1e-12 * f[-1]  # scikit-rf's f to an ulp
        if bool(curves[name]["lowest_at_window_edge"]) != edge:
            raise RuntimeError("%s: lowest_at_window_edge %r at %r Hz" % (name, curves[name]["lowest_at_window_edge"], at))
        result["lowest " + name] = max(0.0, (mine - least) / least)
        result["lowest " + name + " at"] = relative(mine, theirs_at_mine)
    return result


def run_program(program, path, options, work, tag):
    csv_path = os.path.join(work, tag + ".csv")
    json_path = os.path.join(work, tag + ".json")
    # The whole sweep: every point of the fixture is compared.
    command = [program] + options + ["--band", "all", "--csv", csv_path, "--json", json_path, path]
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
    if design["model"] == "loop":
        design["loop"] = (float(document["loop"]["loop_z0_ohm"]), float(document["loop"]["loop_effective_length_m"]),
                          float(document["inputs"]["velocity_factor"]))
    # F as the program reads it: the decimal times 10^6, rounded once.
    design["design_hz_exact"] = float(fractions.Fraction(document["inputs"]["frequency_hz"]))
    design["curves"] = document["curves"]
    through = document.get("through")
    design["through"] = None if through is None else tuple(
        float(through[key]) for key in ("length_m", "velocity_factor", "z0_ohm", "loss_db"))
    return dict(zip(header, columns)), design


def reflection_magnitude(swr):
    """|G| = (SWR - 1) / (SWR + 1); 1 for an infinite SWR."""
    return 1.0 if math.isinf(swr) else (swr - 1.0) / (swr + 1.0)


def compare(program_columns, reference, design, swr_as_reflection=False):
    """The largest relative difference per column. With swr_as_reflection,
    the SWR columns are compared as |G| (an absolute difference, |G| <= 1):
    a feed point with R near 0 (a wide sweep far from resonance) has an SWR
    of a million whose digits only its |G| close to 1 decides, so that the
    SWR's relative difference is |G|'s times about SWR / 2."""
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
            if swr_as_reflection and name.startswith("swr_"):
                diff = abs(reflection_magnitude(a) - reflection_magnitude(b))
            else:
                diff = relative(a, b) if scale is None else abs(a - b) / float(scale[i])
            worst[name] = max(worst[name], diff)
    worst["trim"] = relative(design["trim"], reference["trim"])
    return worst


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--program", default="", help="the hairpin-sweep executable")
    parser.add_argument("--work", default=os.path.join(os.getcwd(), "reference-work"), help="folder for the outputs")
    parser.add_argument("--real", default="", help="an analyzer's export measured through REAL_RUN's line")
    args = parser.parse_args()
    if not args.program or not os.access(args.program, os.X_OK):
        print("skipped: no hairpin-sweep program (%r)" % args.program)
        sys.exit(77)
    os.makedirs(args.work, exist_ok=True)

    cases = [(name, name) for name in DIRECT] + sorted(MATCHING.items())
    # (fixture path, the S file scikit-rf reads, label, options, line or None)
    checks = [(os.path.join(FIXTURES, fixture), os.path.join(FIXTURES, s_file), label, options, None)
              for label, options in RUNS for fixture, s_file in cases]
    checks += [(os.path.join(FIXTURES, fixture), os.path.join(FIXTURES, s_file), label, options, line)
               for label, options, line in THROUGH_RUNS for fixture, s_file in cases]
    checks += [(os.path.join(FIXTURES, WIDE), os.path.join(FIXTURES, WIDE), label, options, line)
               for label, options, line in WIDE_RUNS]
    if args.real:
        if os.path.isfile(args.real):
            label, options, line = REAL_RUN
            checks.append((args.real, args.real, label, options, line))
        else:
            print("--real %s: no such file, left out" % args.real)

    failures = 0
    overall = 0.0
    print("%-30s %-30s %-38s %s" % ("fixture", "scikit-rf reads", "run", "largest relative difference"))
    for index, (path, s_path, label, options, line) in enumerate(checks):
        fixture, s_file = os.path.basename(path), os.path.basename(s_path)
        tag = "%s-%d" % (fixture.replace(".", "_"), index)
        try:
            columns, design = run_program(args.program, path, options, args.work, tag)
            if (design["through"] is None) != (line is None) or (
                    line is not None and any(relative(a, b) > 1e-15 for a, b in zip(design["through"], line))):
                raise RuntimeError("the JSON's through is %r, the options say %r" % (design["through"], line))
            antenna = skrf.Network(s_path)
            if line is not None:
                antenna = through_line_removed(antenna, line, design["design_hz_exact"])
            worst = compare(columns, reference_curves(antenna, design), design, swr_as_reflection=line is not None)
            lowest = lowest_differences(antenna, design, design["curves"])
        except Exception as error:  # a failed run or a mismatch of shape
            print("%-30s %-30s %-38s FAILED: %s" % (fixture, s_file, label, error))
            failures += 1
            continue
        largest = max(worst.values())
        overall = max(overall, largest)
        bad = [name for name, value in worst.items() if not value <= TOLERANCE]
        bad += [name for name, value in lowest.items()
                if not value <= (TOLERANCE if name.endswith(" at") else LOWEST_TOLERANCE)]
        print("%-30s %-30s %-38s %.2e%s" % (fixture, s_file, label, largest,
                                            ("  OVER in " + ", ".join(bad)) if bad else ""))
        if line is not None:
            print("%-30s %-30s %-38s R %.2e, X %.2e" % ("", "", "  (R and X against |Za|)", worst["r_ohm"],
                                                           worst["x_ohm"]))
        failures += bool(bad)
    print("%d runs, %d failed; largest relative difference %.2e (tolerance %.0e)"
          % (len(checks), failures, overall, TOLERANCE))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
