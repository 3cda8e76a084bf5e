#!/usr/bin/python3
"""Writes portable_math_table.inc: the sine and cosine of angles in degrees,
and 10^(x/20), correctly rounded to doubles from mpmath at 256 bits, for
tests/sweep/portable_math_test.cpp.

Two tables of each: named rows (the exact angles, the edges of the ranges,
the hardest arguments seen) and a sample of seeded random arguments over
the ranges a sweep file holds and beyond. Arguments and results are written
as C++ hexadecimal literals, exactly.

Angles are reduced by fmod(x, 360), which is exact, and evaluated as
sinpi(r / 180) and cospi(r / 180), so the multiples of 90 degrees come out
exactly 0, 1 or -1. A zero result is written with the program's sign: the
sine of a negative angle -0 (the sine is odd), every other zero +0.

Usage:
    /usr/bin/python3 make_portable_math_table.py           write the table
    /usr/bin/python3 make_portable_math_table.py --check   exit 1 unless the
                                                           committed table is this
Needs python3-mpmath (Debian); --check exits 77 without it.
"""

import fractions
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "portable_math_table.inc")
SAMPLE = 500


def correctly_rounded(value):
    """The mpmath value as the nearest double, ties to even (subnormals too)."""
    if value == 0:
        return 0.0
    sign, man, exp, bits = value._mpf_
    if exp + bits > 1100:  # beyond the largest double, 2^1024
        return -math.inf if sign else math.inf
    if exp + bits < -1100:  # below half the least subnormal, 2^-1075
        return -0.0 if sign else 0.0
    exact = fractions.Fraction(man) * (fractions.Fraction(2) ** exp)
    try:
        result = float(exact)  # integer division, correctly rounded
    except OverflowError:
        result = math.inf
    return -result if sign else result


def literal(x):
    if math.isinf(x):
        return "-infinity" if x < 0 else "infinity"
    if x == 0:
        return "-0.0" if math.copysign(1.0, x) < 0 else "0.0"
    return x.hex()


def sin_cos(degrees):
    """The sine and cosine, and whether both are doubles exactly (to 256 bits)."""
    import mpmath
    turn = mpmath.mpf(math.fmod(degrees, 360.0)) / 180
    exact_sine, exact_cosine = mpmath.sinpi(turn), mpmath.cospi(turn)
    sine, cosine = correctly_rounded(exact_sine), correctly_rounded(exact_cosine)
    exact = mpmath.mpf(sine) == exact_sine and mpmath.mpf(cosine) == exact_cosine
    if sine == 0:
        sine = -0.0 if math.copysign(1.0, degrees) < 0 else 0.0
    if cosine == 0:
        cosine = 0.0
    return sine, cosine, exact


def db_magnitude(db):
    """10^(db/20), and whether it is a double exactly, to 256 bits (an
    infinity or a zero beyond the range is taken as exact too)."""
    import mpmath
    exact_value = mpmath.power(10, mpmath.mpf(db) / 20)
    value = correctly_rounded(exact_value)
    return value, math.isinf(value) or value == 0 or mpmath.mpf(value) == exact_value


NAMED_ANGLES = [
    ("zero", 0.0), ("negative zero", -0.0), ("90", 90.0), ("180", 180.0), ("270", 270.0), ("a turn", 360.0),
    ("minus 90", -90.0), ("minus 180", -180.0), ("minus 270", -270.0), ("a turn and 90", 450.0), ("minus 7 turns and 180", -2700.0),
    ("one degree", 1.0), ("30", 30.0), ("45", 45.0), ("60", 60.0), ("135", 135.0), ("225", 225.0), ("315", 315.0),
    ("the double below 45", math.nextafter(45.0, 0.0)), ("the double above 45", math.nextafter(45.0, 90.0)),
    ("the double below 90", math.nextafter(90.0, 0.0)), ("the double above 90", math.nextafter(90.0, 180.0)),
    ("the double below a turn", math.nextafter(360.0, 0.0)), ("the double above -180", math.nextafter(-180.0, 0.0)),
    ("tiny", 1e-300), ("subnormal", 1e-310), ("least subnormal", 5e-324),
    ("many turns and a half", 360e9 + 180.0), ("1e15 and an eighth", 1e15 + 0.125), ("2 to the 60", 2.0**60),
    ("1e22", 1e22), ("largest double", sys.float_info.max), ("negative largest double", -sys.float_info.max),
    ("hard sine", -41.90465207415296), ("hard cosine", 240.1127624691194),
    ("hardest sine of a million", 224.78090804516148), ("hardest cosine of a million", -314.4426490236169),
]

NAMED_DBS = [
    ("zero", 0.0), ("negative zero", -0.0), ("20 dB, ten", 20.0), ("minus 20 dB, a tenth", -20.0), ("40 dB", 40.0),
    ("minus 40 dB", -40.0), ("440 dB, 10 to the 22", 440.0), ("460 dB, 10 to the 23", 460.0),
    ("minus 440 dB", -440.0), ("minus 6 dB", -6.0), ("6 dB", 6.0), ("3 dB", 3.0), ("minus 3 dB", -3.0), ("a tenth of a dB", 0.1),
    ("tiny", 1e-300), ("negative tiny", -1e-300), ("just below the overflow", 6165.0),
    ("just above the overflow", 6166.0), ("7000 dB", 7000.0), ("largest double", sys.float_info.max),
    ("subnormal result", -6400.0), ("least subnormal result", -6466.0), ("below the least subnormal", -6480.0),
    ("minus 7000 dB", -7000.0), ("negative largest double", -sys.float_info.max),
    ("hard", -39.11584688924289), ("hard, a subnormal result", -6164.565206914378),
    ("hardest of half a million, a subnormal result", -6153.515808149512),
]


def sample_angles(rng):
    angles = []
    for i in range(SAMPLE):
        kind = i % 6
        if kind == 0:
            angles.append(rng.uniform(-360.0, 360.0))
        elif kind == 1:
            angles.append(rng.uniform(-45.0, 45.0))
        elif kind == 2:
            angles.append(math.copysign(10.0 ** rng.uniform(-12.0, 8.0), rng.random() - 0.5))
        elif kind == 3:
            angles.append(rng.randint(-8, 8) * 90.0 + rng.uniform(-1e-6, 1e-6))
        elif kind == 4:
            angles.append(rng.randint(-100000, 100000) * 0.5)
        else:
            angles.append(rng.uniform(-180.0, 180.0) + rng.randint(-1000, 1000) * 360.0)
    return angles


def sample_dbs(rng):
    dbs = []
    for i in range(SAMPLE):
        kind = i % 4
        if kind == 0:
            dbs.append(rng.uniform(-100.0, 20.0))
        elif kind == 1:
            dbs.append(rng.uniform(-6450.0, 6160.0))
        elif kind == 2:
            dbs.append(rng.uniform(-1e-3, 1e-3))
        else:
            dbs.append(rng.uniform(-0.2, 0.0))
    return dbs


def table():
    import mpmath
    mpmath.mp.prec = 256
    rng = random.Random(20240611)
    lines = ["// Generated by make_portable_math_table.py (mpmath %s, 256 bits); do not edit." % mpmath.__version__,
             "// {label, degrees, sin, cos, exact}: each result correctly rounded; exact when both",
             "// are the true values, or within 2^-256 of them (named rows only): nothing else will do.",
             "const std::vector<SinCosRow> named_sin_cos = {"]
    for label, degrees in NAMED_ANGLES:
        sine, cosine, exact = sin_cos(degrees)
        lines.append('    {"%s", %s, %s, %s, %s},' % (label, literal(degrees), literal(sine), literal(cosine),
                                                     "true" if exact else "false"))
    lines += ["};", "const std::vector<SinCosRow> sample_sin_cos = {"]
    for degrees in sample_angles(rng):
        sine, cosine, _ = sin_cos(degrees)
        lines.append('    {"", %s, %s, %s, false},' % (literal(degrees), literal(sine), literal(cosine)))
    lines += ["};", "// {label, db, 10^(db/20), exact}, correctly rounded; exact as above.", "const std::vector<DbRow> named_db = {"]
    for label, db in NAMED_DBS:
        value, exact = db_magnitude(db)
        lines.append('    {"%s", %s, %s, %s},' % (label, literal(db), literal(value), "true" if exact else "false"))
    lines += ["};", "const std::vector<DbRow> sample_db = {"]
    for db in sample_dbs(rng):
        lines.append('    {"", %s, %s, false},' % (literal(db), literal(db_magnitude(db)[0])))
    lines += ["};"]
    return "\n".join(lines) + "\n"


def main():
    check = sys.argv[1:] == ["--check"]
    if sys.argv[1:] not in ([], ["--check"]):
        sys.exit("usage: make_portable_math_table.py [--check]")
    try:
        import mpmath  # noqa: F401
    except ImportError:
        print("skipped: mpmath is not installed (Debian: python3-mpmath)")
        sys.exit(77 if check else 1)
    wanted = table()
    if not check:
        with open(TABLE, "w") as out:
            out.write(wanted)
        print("wrote %s" % TABLE)
        return
    with open(TABLE) as committed:
        if committed.read() != wanted:
            print("differs: %s (run make_portable_math_table.py)" % TABLE)
            sys.exit(1)
    print("the committed table is the generator's")


if __name__ == "__main__":
    main()
