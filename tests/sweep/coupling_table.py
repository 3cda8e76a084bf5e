#!/usr/bin/python3
"""Writes coupling_table.inc and element_line_table.inc, the reference
values of coupling_test.cpp and element_line_test.cpp,
from the Python reference coupling_model.py (the model NEC-2 checks in
nec_coupling_check.py): the partial inductances, the shared inductance on
the geometries of the decks, the two-branch impedance and its inverse, the
element's line rate, and the design with the coupling on each deck's
element as NEC-2 measures it (Za at F and the rates per metre between two
lengths, nec2c 1.3, the finer segmentation; written here so that the table
needs no nec2c).

Usage:
    /usr/bin/python3 coupling_table.py           write the tables
    /usr/bin/python3 coupling_table.py --check   exit 1 unless the committed
                                                 tables are exactly these
"""

import os
import sys

import coupling_model as cm

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "coupling_table.inc")
RATE_TABLE = os.path.join(HERE, "element_line_table.inc")
HEAD = ["// Written by coupling_table.py from coupling_model.py; do not edit.", ""]

# label, gap, spacing, wire, element half, F MHz, line, Za at F, dRa/dL, dXa/dL (ohm/m)
DECKS = [
    ("20 m 3-el, 20 mm tube, 4/50", 0.05, 0.05, 0.004, 5.0, 14.20, 50.0, 30.12 - 16.46j, 11.0, 127.3),
    ("10 m 3-el, 12 mm tube, 2/25", 0.025, 0.025, 0.002, 2.5, 28.40, 50.0, 28.39 - 11.44j, 20.9, 252.4),
    ("6 m 3-el, 10 mm tube, 4/50", 0.05, 0.05, 0.004, 1.4172, 50.10, 50.0, 20.59 - 3.40j, 27.7, 364.6),
    ("20 m 2-el, 6/100", 0.1, 0.1, 0.006, 5.0, 14.15, 50.0, 12.14 - 3.82j, 0.4, 114.1),
    ("20 m 3-el, 3 m boom, 2/25", 0.025, 0.025, 0.002, 5.0, 14.10, 50.0, 28.23 - 50.57j, 14.1, 118.4),
    ("first antenna, 100 mm gap, 6/100", 0.1, 0.1, 0.006, 5.0, 14.05, 50.0, 31.75 - 25.09j, 11.4, 117.1),
    ("15 m 3-el, 16 mm tube, 4/50", 0.05, 0.05, 0.004, 3.3491, 21.20, 50.0, 26.98 - 12.32j, 14.9, 178.3),
    ("6 m, legs under 2 S, 6/100", 0.1, 0.1, 0.006, 1.4172, 50.10, 50.0, 19.32 - 4.86j, 25.8, 339.9),
    ("a gap of twice the spacing", 0.1, 0.05, 0.004, 5.0, 14.20, 50.0, 30.12 - 16.46j, 11.0, 127.3),
    ("no Ra rate", 0.05, 0.05, 0.004, 5.0, 14.20, 50.0, 25.0 - 10.0j, 0.0, 100.0),
]

# a1, b1, a2, b2, D
FILAMENTS = [
    ("a 1 m wire of 4 mm, its own", 0.0, 1.0, 0.0, 1.0, 0.002),
    ("collinear, touching", -0.025, 0.025, 0.025, 5.0, 0.0),
    ("collinear, apart", 0.0, 1.0, 2.0, 3.0, 0.0),
    ("facing, 0.3 m apart", -0.025, 0.025, -0.025, 0.025, 0.3),
    ("offset, 0.1 m apart", 0.025, 5.0, -0.05, 0.05, 0.1),
]

# za, zh, zm
BRANCHES = [
    ("no coupling", 30 - 16j, 60j, 0j),
    ("20 m Yagi as fitted", 30.12 - 16.46j, 60.78j, -0.88 + 5.63j),
    ("short loop", 19.32 - 4.86j, 39.4j, -0.88 + 17.62j),
    ("dipole-like", 64 - 40j, 110j, -4.7 + 4.3j),
]

# length, tube, feed, F MHz
RATES = [
    ("20 m, 20 mm tube, 4 mm feed", 10.0, 0.02, 0.004, 14.2),
    ("6 m, 10 mm tube, 4 mm feed", 2.8344, 0.01, 0.004, 50.1),
    ("20 m, uniform 25 mm", 10.0, 0.025, 0.025, 14.2),
    ("a half wave", 10.5, 0.025, 0.025, 14.2),
]


def rows():
    out = HEAD + ["const FilamentRow filament_rows[] = {"]
    for label, a1, b1, a2, b2, d in FILAMENTS:
        out.append('    {"%s", %r, %r, %r, %r, %r, %r},' % (label, a1, b1, a2, b2, d, cm.parallel(a1, b1, a2, b2, d)))
    out += ["};", "", "const SharedRow shared_rows[] = {"]
    for label, gap, s, w, half, f, *_ in DECKS:
        for leg in (0.05, 0.15, 0.5, 1.2):
            out.append('    {"%s, legs %g m", %r, %r, %r, %r, %r, %r},' % (
                label, leg, gap, s, w, half, leg, cm.mutual_inductance(gap, s, w, leg, half)))
    out += ["};", "", "const BranchRow branch_rows[] = {"]
    for label, za, zh, zm in BRANCHES:
        z = cm.two_branch(za, zh, zm)
        out.append('    {"%s", %r, %r, %r, %r, %r, %r, %r, %r},' % (
            label, za.real, za.imag, zh.real, zh.imag, zm.real, zm.imag, z.real, z.imag))
    out += ["};", "", "const DesignRow design_rows[] = {"]
    for label, gap, s, w, half, f, line, za, rr, rx in DECKS:
        d = cm.design(za, rr, rx, f * 1e6, line, w, s, gap, half)
        change, leg, zad, zm = d
        out.append('    {"%s", %r, %r, %r, %r, %r, %r, %r, %r, %r, %r, %r, %r, %r, %r, %r, %r},' % (
            label, gap, s, w, half, f * 1e6, line, za.real, za.imag, rr, rx, change, leg,
            zad.real, zad.imag, zm.real, zm.imag))
    out += ["};", "", "// The finishing step from each deck's design, the sweep with the hairpin",
            "// fitted made by the model with a Zm and an element unlike the model's.",
            "const FinishRow finish_rows[] = {"]
    for label, gap, s, w, half, f, line, za, rr, rx in DECKS:
        change, leg, zad, zm = cm.design(za, rr, rx, f * 1e6, line, w, s, gap, half)
        zh = 1j * cm.loop_reactance(leg, w, s, f * 1e6)
        for what, zm_factor, za_miss in (("Zm 20 % larger", 1.2, 0j), ("Xa 2 ohms lower, Ra 1 higher", 1.0, 1 - 2j)):
            zin = cm.two_branch(zad + za_miss, zh, zm * zm_factor)
            c2, l2, zfit = cm.finishing_step(za, rr, rx, f * 1e6, line, w, s, gap, half, change, leg, zin)
            out.append('    {"%s, %s", %r, %r, %r, %r, %r, %r, %r, %r, %r, %r, %r, %r, %r, %r, %r, %r, %r, %r},' % (
                label, what, gap, s, w, half, f * 1e6, line, za.real, za.imag, rr, rx, change, leg,
                zin.real, zin.imag, c2, l2, zfit.real, zfit.imag))
    out += ["};", "", "// Zin across frequency at each deck's design, the element's Za moved by 2 %.",
            "const CurveRow curve_rows[] = {"]
    for label, gap, s, w, half, f, line, za, rr, rx in DECKS:
        change, leg, zad, zm = cm.design(za, rr, rx, f * 1e6, line, w, s, gap, half)
        for k in (0.98, 1.0, 1.02):
            za_f = zad + complex(0, 1000 * (k - 1))
            z = cm.coupled_impedance_at(za_f, f * 1e6 * k, w, s, gap, half, leg)
            out.append('    {"%s, f x %g", %r, %r, %r, %r, %r, %r, %r, %r, %r, %r, %r, %r},' % (
                label, k, gap, s, w, half, f * 1e6, line, leg, f * 1e6 * k, za_f.real, za_f.imag, z.real, z.imag))
    out += ["};", "", "// The loop's change on the antenna, the bar slid 1 cm, at each deck's design.",
            "const TuningRow tuning_rows[] = {"]
    for label, gap, s, w, half, f, line, za, rr, rx in DECKS:
        change, leg, zad, zm = cm.design(za, rr, rx, f * 1e6, line, w, s, gap, half)
        out.append('    {"%s", %r, %r, %r, %r, %r, %r, %r, %r, %r, %r, %r, %r, %r},' % (
            label, gap, s, w, half, f * 1e6, line, za.real, za.imag, rr, rx, change, leg,
            cm.loop_change_on_antenna(za, rr, rx, f * 1e6, w, s, gap, half, change, leg, 0.01)))
    out += ["};", ""]
    return "\n".join(out)


def rate_rows():
    out = HEAD + ["const RateRow rate_rows[] = {"]
    for label, length, tube, feed, f in RATES:
        out.append('    {"%s", %r, %r, %r, %r, %r},' % (label, length, tube, feed, f * 1e6,
                                                      cm.element_reactance_rate(length, tube, feed, f * 1e6)))
    out += ["};", ""]
    return "\n".join(out)


def main():
    tables = ((TABLE, rows()), (RATE_TABLE, rate_rows()))
    if sys.argv[1:] == ["--check"]:
        for path, text in tables:
            with open(path) as f:
                if f.read() != text:
                    print("FAIL %s is not what coupling_table.py writes" % os.path.basename(path))
                    sys.exit(1)
        sys.exit(0)
    for path, text in tables:
        with open(path, "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
