#!/usr/bin/python3
"""Writes a large 1-port Touchstone sweep for the hairpin-sweep benchmark:
POINTS points (1,000,000 by default) from 13.8 to 14.6 MHz, S RI against
50 ohms, frequencies in Hz, from the same series-RLC model of a driven element
as tests/sweep/make_fixtures.py (values with 12 significant digits).

    /usr/bin/python3 make_sweep.py OUTPUT [POINTS]

Standard library only; the same bytes on every run.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "sweep"))
from make_fixtures import impedance  # noqa: E402  the model

F_LOW_HZ = 13_800_000
SPAN_HZ = 800_000


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: make_sweep.py OUTPUT [POINTS]")
    points = int(sys.argv[2]) if len(sys.argv) == 3 else 1_000_000
    r0 = 50.0
    with open(sys.argv[1], "w", newline="\n") as out:
        out.write("! hairpin-sweep benchmark: %d points of the driven-element model\n" % points)
        out.write("# Hz S RI R 50\n")
        lines = []
        for i in range(points):
            # Whole tenths of a hertz: the frequency as an exact decimal.
            tenths = F_LOW_HZ * 10 + (SPAN_HZ * 10 * i) // (points - 1)
            f_hz = tenths / 10
            za = impedance(f_hz)
            s = (za - r0) / (za + r0)
            lines.append("%d.%d %.12g %.12g\n" % (tenths // 10, tenths % 10, s.real, s.imag))
            if len(lines) == 10000:
                out.write("".join(lines))
                lines.clear()
        out.write("".join(lines))


if __name__ == "__main__":
    main()
