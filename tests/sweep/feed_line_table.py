#!/usr/bin/python3
"""Writes feed_line_table.inc, the reference values of feed_line_test.cpp:
e^x, sin x and cos x, tanh of a complex, and the impedance moved through a
feed line, each computed by mpmath at 300 bits from the exact double
arguments and rounded once to the nearest double.

The arguments: labelled ones (the ends of each range, the branch points of
the computations, quarter and half waves) and a sample drawn by Python's
random.Random with a fixed seed (the same numbers on every run and every
system).

The moved impedance, for a line of length l (the user's value times its
unit, as the program's to_metres multiplies it), velocity factor VF,
impedance Z0, loss in dB at F, measured Zm at f:
    gl = loss / (20 log10 e) sqrt(f / F) + j 2 pi f l / (VF c),  c = 299792458
    Za = Z0 (Zm - Z0 tanh gl) / (Z0 - Zm tanh gl)

Usage:
    /usr/bin/python3 feed_line_table.py           write the table
    /usr/bin/python3 feed_line_table.py --check   exit 1 unless the committed
                                                  table is exactly this one
Exit 77 (skipped) without mpmath.
"""

import os
import random
import sys
from fractions import Fraction

try:
    from mpmath import mp, mpf, mpc
except ImportError as error:
    print("skipped: mpmath cannot be imported (%s)" % error)
    sys.exit(77)

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "feed_line_table.inc")
mp.prec = 300

# The doubles the program multiplies a length by (model/lengths.cpp).
METRES_PER = {"mm": 0.001, "cm": 0.01, "m": 1.0, "in": 0.0254}


def nearest(value):
    """An mpmath real rounded once to the nearest double (subnormals too:
    Python's division of integers is correctly rounded)."""
    sign, man, exp, _ = mpf(value)._mpf_
    if man == 0:
        return 0.0
    exact = Fraction(man) * Fraction(2) ** exp
    return float(-exact if sign else exact)


def hexf(value):
    return float(value).hex()


def exp_rows():
    rows = [("zero", 0.0), ("one", 1.0), ("minus one", -1.0), ("tiny", 1e-300), ("small negative", -1e-20),
            ("half ln 2, the reduction's edge", 0.34657359027997264), ("just above it", 0.3465735902799727),
            ("three halves ln 2", 1.0397207708399179), ("a line's 0.4 dB in nepers", 0.4 / 8.685889638065037),
            ("20", 20.0), ("near the largest finite", 709.78), ("near the smallest normal", -708.39),
            ("subnormal result", -740.0), ("the smallest subnormal's neighbourhood", -745.0)]
    draw = random.Random(20261212)
    rows += [("sample %d over the range" % i, draw.uniform(-708.0, 709.0)) for i in range(150)]
    rows += [("sample %d near 0" % i, draw.uniform(-2.0, 2.0)) for i in range(100)]
    rows += [("sample %d tiny" % i, draw.uniform(-1.0, 1.0) * 2.0 ** -draw.randint(10, 60)) for i in range(30)]
    return [(label, x, nearest(mp.exp(mpf(x)))) for label, x in rows]


def sine_cosine_rows():
    pi = mp.pi
    rows = [("zero", 0.0), ("tiny", 1e-300), ("one", 1.0), ("pi/4", nearest(pi / 4)), ("pi/2", nearest(pi / 2)),
            ("pi", nearest(pi)), ("3 pi/2", nearest(3 * pi / 2)), ("2 pi", nearest(2 * pi)),
            ("-pi/2", nearest(-pi / 2)), ("-3", -3.0), ("100", 100.0), ("1e5", 1e5),
            ("100 pi/2, near a zero of cos", nearest(50 * pi)), ("1001 pi/2, near a zero of cos", nearest(1001 * pi / 2))]
    draw = random.Random(20261213)
    rows += [("sample %d within 10" % i, draw.uniform(-10.0, 10.0)) for i in range(150)]
    rows += [("sample %d within 1e3" % i, draw.uniform(-1e3, 1e3)) for i in range(80)]
    rows += [("sample %d within 1e5" % i, draw.uniform(-1e5, 1e5)) for i in range(40)]
    return [(label, x, nearest(mp.sin(mpf(x))), nearest(mp.cos(mpf(x)))) for label, x in rows]


def tanh_rows():
    pi = mp.pi
    rows = [("zero", 0.0, 0.0), ("pure imaginary: j tan 0.5", 0.0, 0.5), ("real: tanh 0.5", 0.5, 0.0),
            ("a quarter wave, lossless", 0.0, nearest(pi / 2)), ("a half wave, lossless", 0.0, nearest(pi)),
            ("tiny loss", 1e-10, 1.2), ("small loss, series", 0.046, 3.7), ("just below 1: series", 0.999, -2.0),
            ("1: exponentials", 1.0, -2.0), ("negative real part", -0.7, 0.3), ("just below 20", 19.9, 1.0),
            ("20: the far branch", 20.0, 1.0), ("25", 25.0, -0.4), ("-30", -30.0, 2.5),
            ("beyond the overflow of sinh^2", 400.0, 1.0), ("quarter wave with loss", 0.3, nearest(pi / 2))]
    draw = random.Random(20261214)
    rows += [("sample %d, a line's loss" % i, draw.uniform(0.0, 3.0), draw.uniform(0.0, 60.0)) for i in range(150)]
    rows += [("sample %d, any" % i, draw.uniform(-25.0, 25.0), draw.uniform(-30.0, 30.0)) for i in range(80)]
    result = []
    for label, a, b in rows:
        t = mp.tanh(mpc(a, b))
        result.append((label, a, b, nearest(t.real), nearest(t.imag)))
    return result


def moved(value, unit, vf, z0, loss_db, design_hz, f_hz, zm):
    metres = value * METRES_PER[unit]  # the double the program computes
    gl = mpc(mpf(loss_db) / (20 / mp.log(10)) * mp.sqrt(mpf(f_hz) / mpf(design_hz)),
             2 * mp.pi * mpf(f_hz) * mpf(metres) / (mpf(vf) * 299792458))
    t = mp.tanh(gl)
    zm = mpc(zm.real, zm.imag)
    za = z0 * (zm - z0 * t) / (z0 - zm * t)
    return nearest(za.real), nearest(za.imag)


def move_rows():
    # label, length value, unit, VF, Z0, loss dB at F, F Hz, f Hz, Zm
    rows = [
        ("1.66 m of RG-174 at F, lossless", 1.66, "m", 0.66, 50.0, 0.0, 70.33e6, 70.33e6, complex(40, -25)),
        ("1.66 m of RG-174 at F, 0.4 dB", 1.66, "m", 0.66, 50.0, 0.4, 70.33e6, 70.33e6, complex(40, -25)),
        ("the same line at 170 MHz: the loss grows as sqrt(f)", 1.66, "m", 0.66, 50.0, 0.4, 70.33e6, 170e6,
         complex(70, -100)),
        ("the same line at 1 MHz, a near-short measured", 1.66, "m", 0.66, 50.0, 0.4, 70.33e6, 1e6,
         complex(1.3, -770)),
        ("166 cm, the length in cm", 166.0, "cm", 0.66, 50.0, 0.4, 70.33e6, 52.4e6, complex(2.0, -0.5)),
        ("75-ohm line, 10 m, VF 0.82, 1.5 dB", 10.0, "m", 0.82, 75.0, 1.5, 14.2e6, 14.2e6, complex(30, 40)),
        ("100 m, VF 0.85, 3 dB at 7.1 MHz, at 29 MHz", 100.0, "m", 0.85, 50.0, 3.0, 7.1e6, 29e6, complex(61, 12)),
        ("a short measured", 5.0, "m", 0.66, 50.0, 0.8, 14.2e6, 14.0e6, complex(0, 0)),
        ("a large impedance measured", 5.0, "m", 0.66, 50.0, 0.8, 14.2e6, 14.4e6, complex(1e5, -3e4)),
        ("0.01 dB: the series for sinh", 3.0, "m", 0.78, 50.0, 0.01, 144e6, 146e6, complex(35, -12)),
        ("25 dB: the exponentials", 40.0, "m", 0.66, 50.0, 25.0, 14.2e6, 14.2e6, complex(48, 3)),
        ("200 dB: tanh's far branch", 40.0, "m", 0.66, 50.0, 200.0, 14.2e6, 14.2e6, complex(48, 3)),
        ("12 in of 300-ohm twin lead", 12.0, "in", 0.8, 300.0, 0.05, 28.5e6, 28.5e6, complex(120, -250)),
        ("near a quarter wave, lossless", 3.4835, "m", 0.66, 50.0, 0.0, 14.2e6, 14.2e6, complex(25, -30)),
    ]
    return [(label, value, unit, vf, z0, loss, big_f, f, zm) + moved(value, unit, vf, z0, loss, big_f, f, zm)
            for label, value, unit, vf, z0, loss, big_f, f, zm in rows]


def table():
    lines = ["// Generated by feed_line_table.py (mpmath at 300 bits, each value rounded once",
             "// to the nearest double): do not edit, run the script.", "",
             "// {label, x, e^x}", "const ExpRow exp_rows[] = {"]
    lines += ['    {"%s", %s, %s},' % (label, hexf(x), hexf(e)) for label, x, e in exp_rows()]
    lines += ["};", "", "// {label, x, sin x, cos x}", "const SineCosineRow sine_cosine_rows[] = {"]
    lines += ['    {"%s", %s, %s, %s},' % (label, hexf(x), hexf(s), hexf(c)) for label, x, s, c in sine_cosine_rows()]
    lines += ["};", "", "// {label, a, b, Re tanh(a + jb), Im tanh(a + jb)}", "const TanhRow tanh_rows[] = {"]
    lines += ['    {"%s", %s, %s, %s, %s},' % (label, hexf(a), hexf(b), hexf(re), hexf(im))
              for label, a, b, re, im in tanh_rows()]
    lines += ["};", "",
              "// {label, length, unit, VF, Z0, loss dB at F, F Hz, f Hz, Zm (R, X), Za (R, X)}",
              "const MoveRow move_rows[] = {"]
    for label, value, unit, vf, z0, loss, big_f, f, zm, za_r, za_x in move_rows():
        lines.append('    {"%s", %s, LengthUnit::%s, %s, %s, %s, %s, %s, %s, %s, %s, %s},' % (
            label, hexf(value), unit, hexf(vf), hexf(z0), hexf(loss), hexf(big_f), hexf(f), hexf(zm.real),
            hexf(zm.imag), hexf(za_r), hexf(za_x)))
    lines.append("};")
    return ("\n".join(lines) + "\n").encode("utf-8")


def main():
    if sys.argv[1:] not in ([], ["--check"]):
        sys.exit("usage: feed_line_table.py [--check]")
    wanted = table()
    if sys.argv[1:] == ["--check"]:
        try:
            with open(TABLE, "rb") as committed:
                same = committed.read() == wanted
        except OSError:
            same = False
        print("feed_line_table.inc " + ("is reproduced" if same else "differs from what the script writes"))
        sys.exit(0 if same else 1)
    with open(TABLE, "wb") as out:
        out.write(wanted)
    print("wrote " + TABLE)


if __name__ == "__main__":
    main()
