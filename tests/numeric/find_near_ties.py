#!/usr/bin/python3
"""Searches arguments whose log or atan lies close to a rounding midpoint, for
the labelled table of extended_math_test.cpp. Run with Debian's python3
(python3-mpmath); prints table rows. The search is seeded, so it repeats.

  64-bit near-ties: ln x or atan x within a small fraction of a unit in the
  64th bit of a midpoint between two 64-bit significands.
  24-bit ties of ln x: the 64-bit rounding of ln x exactly halfway between
  two singles (round_to_single must break the tie to even), and traps where
  it is not halfway but its rounding to double is (rounding through a double
  would round twice and go the wrong way).
"""
import random
import mpmath

mpmath.mp.prec = 256
rng = random.Random(20261212)


def frac_to_midpoint(value, bits):
    """(distance of the value from the nearest midpoint in units of the last of
    `bits` bits, signed: positive above the midpoint)."""
    value = abs(value)
    top = int(mpmath.floor(mpmath.log(value, 2)))
    while value >= mpmath.mpf(2) ** (top + 1):
        top += 1
    while value < mpmath.mpf(2) ** top:
        top -= 1
    scaled = value * mpmath.mpf(2) ** (bits - 1 - top)
    fraction = scaled - mpmath.floor(scaled)
    return fraction - mpmath.mpf(0.5)


def round_bits(value, bits):
    top = int(mpmath.floor(mpmath.log(abs(value), 2)))
    while abs(value) >= mpmath.mpf(2) ** (top + 1):
        top += 1
    while abs(value) < mpmath.mpf(2) ** top:
        top -= 1
    unit = mpmath.mpf(2) ** (top - bits + 1)
    return mpmath.nint(value / unit) * unit


def best(candidates, function, count=2):
    above, below = [], []
    for x in candidates:
        d = frac_to_midpoint(function(mpmath.mpf(x)), 64)
        (above if d >= 0 else below).append((abs(d), x, d))
    above.sort()
    below.sort()
    return above[:count] + below[:count]


def row(label, x):
    print('    {"%s", %s},' % (label, float.hex(x)))


def near_ties_64(name, function, families):
    for family_label, candidates in families:
        for distance, x, signed in best(candidates, function):
            exponent = int(mpmath.floor(mpmath.log(distance, 2)))
            side = "above" if signed > 0 else "below"
            row("%s 64-bit near-tie (%s): 2^%d unit %s the midpoint" % (name, family_label, exponent, side), x)


count = 60000
log_families = [
    ("1 + k 2^-52", [1 + rng.randrange(1 << 18, 1 << 23) * 2.0**-52 for _ in range(count)]),
    ("[0.5, 4)", [rng.uniform(0.5, 4.0) for _ in range(count)]),
    ("ArcCosh arguments", [rng.uniform(2.0, 2e4) for _ in range(count)]),
]
atan_families = [
    ("[0, 2)", [rng.uniform(0.0, 2.0) for _ in range(count)]),
    ("tiny", [(1 + rng.random()) * 2.0**rng.randrange(-40, -20) for _ in range(count)]),
    ("large", [(1 + rng.random()) * 2.0**rng.randrange(2, 30) for _ in range(count)]),
]
near_ties_64("log", mpmath.log, log_families)
near_ties_64("atan", mpmath.atan, atan_families)

# 24-bit: midpoints M between singles; x the doubles nearest exp(M).
exact, trap = [], []
tries = 0
while (len(exact) < 4 or len(trap) < 4) and tries < 400000:
    tries += 1
    s = mpmath.mpf(rng.uniform(0.5, 12.0))
    top = int(mpmath.floor(mpmath.log(s, 2)))
    unit = mpmath.mpf(2) ** (top - 23)
    midpoint = (mpmath.floor(s / unit) + mpmath.mpf(0.5)) * unit
    x0 = float(mpmath.exp(midpoint))
    for x in (x0, float(mpmath.mpf(x0) * (1 + mpmath.mpf(2) ** -52)), float(mpmath.mpf(x0) * (1 - mpmath.mpf(2) ** -53))):
        r64 = round_bits(mpmath.log(x), 64)
        below_is_odd = int(mpmath.floor(midpoint / unit)) % 2 == 1
        if r64 == midpoint and sum(1 for e in exact if e[1] == ("up" if below_is_odd else "down")) < 2:
            exact.append((x, "up" if below_is_odd else "down"))
        elif r64 != midpoint and round_bits(r64, 53) == midpoint and len(trap) < 4:
            # A trap only where the tie of the double goes the other way.
            if (r64 < midpoint) == below_is_odd:
                trap.append((x, "above" if r64 > midpoint else "below"))
for x, direction in exact:
    row("log 24-bit exact tie of the 64-bit result: to even is %s" % direction, x)
for x, side in trap:
    row("log 24-bit double-rounding trap: 64-bit result just %s a single midpoint, its double on it, the tie the other way"
        % side, x)
