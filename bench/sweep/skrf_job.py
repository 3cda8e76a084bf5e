#!/usr/bin/python3
"""The benchmark's job done with scikit-rf and numpy, as hairpin-sweep does it:
read the Touchstone file, build the hairpin across the antenna (a shorted
two-wire stub of impedance Z0HP and electrical length atan(XHP / Z0HP) at F,
shunted across the line) and the trimmed estimate (a series j (XaReq - Xa(F))),
take the three VSWR curves and write the same CSV as hairpin-sweep --csv.

    /usr/bin/python3 skrf_job.py SWEEP.s1p OUTPUT.csv F_HZ LINE_OHM XHP Z0HP XAREQ

The design values are the program's (its --json), so both do the same sums.
"""

import math
import sys

import numpy
numpy.complex = complex  # Debian's scikit-rf 0.15 predates numpy 1.24
numpy.float = float
numpy.int = int
import skrf  # noqa: E402
from skrf.media import DefinedGammaZ0  # noqa: E402


def vswr(network):
    magnitude = numpy.abs(network.s[:, 0, 0])
    with numpy.errstate(divide="ignore"):
        result = (1.0 + magnitude) / (1.0 - magnitude)
    return numpy.where(magnitude >= 1.0, numpy.inf, result)


def main():
    path, output = sys.argv[1], sys.argv[2]
    design_hz, line_ohm, xhp, z0hp, xa_req = (float(v) for v in sys.argv[3:8])
    antenna = skrf.Network(path)
    antenna.renormalize(line_ohm)
    za = antenna.z[:, 0, 0]
    line = DefinedGammaZ0(frequency=antenna.frequency, z0=line_ohm, Z0=line_ohm)
    stub_media = DefinedGammaZ0(frequency=antenna.frequency, Z0=z0hp, gamma=1j * antenna.frequency.w / skrf.c)
    stub = stub_media.delay_short(math.atan(xhp / z0hp) * skrf.c / (2.0 * math.pi * design_hz), unit="m")
    stub.renormalize(line_ohm)
    shunt = line.shunt(stub)
    matched = shunt ** antenna
    trim = xa_req - float(numpy.interp(design_hz, antenna.f, za.imag))
    trimmed = shunt ** line.resistor(1j * trim) ** antenna
    table = numpy.column_stack([antenna.f, za.real, za.imag, vswr(antenna), vswr(matched), vswr(trimmed)])
    numpy.savetxt(output, table, fmt="%.17g", delimiter=",",
                  header="frequency_hz,r_ohm,x_ohm,swr_antenna,swr_hairpin,swr_trimmed", comments="")


if __name__ == "__main__":
    main()
