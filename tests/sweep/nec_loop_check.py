#!/usr/bin/python3
"""The loop as built (src/sweep/model/physical_loop.h) against NEC-2.

For each row of the table below: a synthetic sweep (constant Ra and Xa
around F) goes through hairpin-sweep --json with the row's wire and spacing;
the leg it gives to cut is then modelled as real wires in nec2c (two legs,
the bar, and the feed wire across the open end, fed at its middle), and the
loop's reactance at F must be within 1.5 % of the hairpin reactance the
design requires. The ideal line's leg (the dialogue's formula) is modelled
too, and printed: how much longer it is, and how much more reactance it has.

The decks are written here, one per loop:
  GW 1  the feed wire across the gap, 3 segments, S long (its middle one fed)
  GW 2  one leg, L long        GW 3  the bar, 3 segments, S long
  GW 4  the other leg, back to the feed wire
  GE 0 (free space, no ground), EX 0 (a 1 V source on wire 1, segment 2),
  FR at F alone.
Every segment is at least 8 wire radii long, as NEC-2's thin-wire kernel
needs: across the gap S / 3 >= 4 d, so the 10 mm wire needs S >= 120 mm.
The legs' segments are about S / 3 long, as the bar's and the gap's.

Figures (nec2c 1.3; X in ohms, legs in mm; "err %": NEC's X with the leg to
cut against the required X; "line leg": the ideal line's leg, "long %" how
much longer it is; "X line", "high %": NEC's X with that leg):
  row                            X req    leg   X NEC   err %  line leg  long %  X line  high %
  d1 S25 7.1MHz                  50.00  696.7   49.71   -0.57     713.6    2.43   50.90    1.80
  d1 S50 14.2MHz                 40.82  212.6   40.75   -0.18     248.0   16.65   46.61   14.17
  d1 S100 50.1MHz                61.24   29.0   61.56    0.53      91.5  215.48  109.55   78.89
  d1.5 S25 28.5MHz               76.38  284.9   75.71   -0.87     300.9    5.63   79.84    4.54
  d2 S25 50.1MHz                 44.32   93.9   43.75   -1.28     108.9   15.98   49.88   12.56
  d2 S50 14.2MHz                 44.32  283.3   44.08   -0.54     316.5   11.75   48.75   10.00
  d2 S75 21.2MHz                 76.38  278.0   76.22   -0.21     329.6   18.56   88.42   15.76
  d3 S50 10.1MHz                 37.50  388.4   37.16   -0.92     420.3    8.20   39.99    6.65
  d3 S75 18.1MHz                 50.00  230.7   49.76   -0.48     279.9   21.32   58.64   17.28
  d4 S50 24.9MHz                 56.41  247.9   55.70   -1.25     278.2   12.22   61.90    9.74
  d4 S100 7.1MHz                 61.24  805.5   60.91   -0.53     872.4    8.31   65.65    7.20
  d5 S75 28.5MHz                100.00  356.0   99.20   -0.80     402.7   13.09  111.29   11.29
  d6 S75 14.2MHz                 50.00  387.6   49.37   -1.27     433.0   11.74   54.65    9.30
  d6 S100 50.1MHz               100.00  162.3   99.57   -0.43     222.4   37.08  128.76   28.76
  d8 S100 21.2MHz                50.00  231.4   49.37   -1.26     290.1   25.36   59.65   19.31
  d8 S100 7.1MHz                 66.67 1088.2   65.84   -1.24    1149.9    5.67   69.46    4.19
  d10 S125 14.2MHz               50.00  358.9   49.39   -1.22     433.0   20.67   58.05   16.10
  d10 S125 28.5MHz              100.00  350.5   99.15   -0.85     424.6   21.14  117.71   17.71
  d8 S100 50.1MHz                50.00   71.1   49.49   -1.03     122.7   72.69   72.67   45.33
  d10 S125 50.1MHz               50.00   62.7   50.14    0.28     122.7   95.69   77.66   55.31
The ideal line's leg is always too long: by a few % where the legs are long
against S, by far more where they are short (the bar and the feed gap are
then much of the loop). NEC's X with the leg to cut falls below the model's
by up to 1.3 %, the more the thicker the wire against S (S = 12.5 d, the
closest spacing the 8 radii allow across the gap, gives the -1.2 to -1.3 %).

Usage: nec_loop_check.py --program PATH [--work DIR]
Exit status: 0 all rows within the bound, 1 a row outside it or a failure,
77 skipped (no nec2c, or no program).
"""

import json
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import nec_decks  # noqa: E402

BOUND_PERCENT = 1.5

# label, wire d (mm), spacing S (mm), F (MHz), Ra, Xa of the synthetic sweep
ROWS = [
    ("d1 S25 7.1MHz", 1.0, 25.0, 7.1, 25.0, -20.0),
    ("d1 S50 14.2MHz", 1.0, 50.0, 14.2, 20.0, -15.0),
    ("d1 S100 50.1MHz", 1.0, 100.0, 50.1, 30.0, -10.0),
    ("d1.5 S25 28.5MHz", 1.5, 25.0, 28.5, 35.0, -25.0),
    ("d2 S25 50.1MHz", 2.0, 25.0, 50.1, 22.0, -20.0),
    ("d2 S50 14.2MHz", 2.0, 50.0, 14.2, 22.0, -8.4),
    ("d2 S75 21.2MHz", 2.0, 75.0, 21.2, 35.0, -5.0),
    ("d3 S50 10.1MHz", 3.0, 50.0, 10.1, 18.0, -30.0),
    ("d3 S75 18.1MHz", 3.0, 75.0, 18.1, 25.0, -20.0),
    ("d4 S50 24.9MHz", 4.0, 50.0, 24.9, 28.0, -12.0),
    ("d4 S100 7.1MHz", 4.0, 100.0, 7.1, 30.0, -15.0),
    ("d5 S75 28.5MHz", 5.0, 75.0, 28.5, 40.0, -25.0),
    ("d6 S75 14.2MHz", 6.0, 75.0, 14.2, 25.0, -10.0),
    ("d6 S100 50.1MHz", 6.0, 100.0, 50.1, 40.0, -20.0),
    ("d8 S100 21.2MHz", 8.0, 100.0, 21.2, 25.0, -15.0),
    ("d8 S100 7.1MHz", 8.0, 100.0, 7.1, 32.0, -22.0),
    ("d10 S125 14.2MHz", 10.0, 125.0, 14.2, 25.0, -15.0),
    ("d10 S125 28.5MHz", 10.0, 125.0, 28.5, 40.0, -20.0),
    ("d8 S100 50.1MHz", 8.0, 100.0, 50.1, 25.0, -30.0),
    ("d10 S125 50.1MHz", 10.0, 125.0, 50.1, 25.0, -15.0),
]

NUMBER = re.compile(r"[-+]?\d+\.\d+E[-+]\d+")


def sweep_csv(path, f_mhz, ra, xa):
    """Seven points from F - 3 % to F + 3 %, Ra and Xa the same at each."""
    with open(path, "w") as out:
        out.write("Frequency (MHz),R,X\n")
        for k in range(-3, 4):
            out.write("%.6f,%r,%r\n" % (f_mhz * (1 + 0.01 * k), ra, xa))


def design(program, work, label, d_mm, s_mm, f_mhz, ra, xa):
    csv_path = os.path.join(work, label.replace(" ", "_") + ".csv")
    sweep_csv(csv_path, f_mhz, ra, xa)
    command = [program, csv_path, "--frequency", repr(f_mhz), "--wire", "%rmm" % d_mm,
               "--spacing", "%rmm" % s_mm, "--model", "loop", "--json", "-"]
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError("%s exited %d: %s" % (" ".join(command), done.returncode, done.stderr.strip()))
    j = json.loads(done.stdout)
    return (float(j["design"]["hairpin_reactance_ohm"]), j["loop"]["leg_length_m"],
            j["loop"]["line_model_leg_length_m"])


def loop_deck(leg, d, s, f_mhz):
    """The loop as wires, in metres: legs along x, the feed wire at x = 0."""
    a = d / 2
    across = s / 3
    count = max(1, round(leg / across))
    count = min(count, int(leg / (8 * a)))
    if count < 1 or across < 8 * a:
        raise RuntimeError("a segment would be shorter than 8 wire radii")
    y = s / 2
    cards = [
        "CM the hairpin loop alone: feed wire, two legs and the bar",
        "CE",
        "GW 1 3 0 %r 0 0 %r 0 %r" % (-y, y, a),
        "GW 2 %d 0 %r 0 %r %r 0 %r" % (count, y, leg, y, a),
        "GW 3 3 %r %r 0 %r %r 0 %r" % (leg, y, leg, -y, a),
        "GW 4 %d %r %r 0 0 %r 0 %r" % (count, leg, -y, -y, a),
        "GE 0",
        "EX 0 1 2 0 1 0",
        "FR 0 1 0 0 %r 0" % f_mhz,
        "XQ",
        "EN",
    ]
    return "\n".join(cards) + "\n"


def nec_reactance(work, name, deck):
    deck_path = os.path.join(work, name + ".nec")
    out_path = os.path.join(work, name + ".out")
    with open(deck_path, "w") as out:
        out.write(deck)
    done = nec_decks.nec2c_files(deck_path, out_path)
    if done.returncode != 0:
        raise RuntimeError("nec2c on %s exited %d: %s" % (deck_path, done.returncode, done.stderr.strip()))
    with open(out_path) as handle:
        text = handle.read()
    at = text.find("ANTENNA INPUT PARAMETERS")
    if at < 0:
        raise RuntimeError("%s: no ANTENNA INPUT PARAMETERS" % out_path)
    for line in text[at:].splitlines()[1:]:
        numbers = NUMBER.findall(line)
        if len(numbers) >= 8:
            # voltage (2), current (2), impedance (2), ...
            return float(numbers[4]), float(numbers[5])
    raise RuntimeError("%s: no input impedance" % out_path)


def check(program, work):
    """The rows; the failures, each one line."""

    failures = []
    print("%-28s %7s %6s %7s %7s %9s %7s %7s %7s" % (
        "row", "X req", "leg", "X NEC", "err %", "line leg", "long %", "X line", "high %"))
    for label, d_mm, s_mm, f_mhz, ra, xa in ROWS:
        xhp, leg, line_leg = design(program, work, label, d_mm, s_mm, f_mhz, ra, xa)
        if leg is None:
            failures.append("%s: the program gives no leg to cut" % label)
            continue
        d, s = d_mm / 1000, s_mm / 1000
        name = label.replace(" ", "_")
        _, x = nec_reactance(work, name, loop_deck(leg, d, s, f_mhz))
        _, x_line = nec_reactance(work, name + "_line", loop_deck(line_leg, d, s, f_mhz))
        error = (x / xhp - 1) * 100
        print("%-28s %7.2f %6.1f %7.2f %7.2f %9.1f %7.2f %7.2f %7.2f" % (
            label, xhp, leg * 1000, x, error, line_leg * 1000, (line_leg / leg - 1) * 100, x_line,
            (x_line / xhp - 1) * 100))
        if not abs(error) <= BOUND_PERCENT:
            failures.append("%s: NEC gives %.3f ohms for the leg %.1f mm, %.2f %% from the required %.3f"
                            % (label, x, leg * 1000, error, xhp))
    return failures


if __name__ == "__main__":
    nec_decks.run_check("nec_loop_", check)
