#!/usr/bin/env python3
"""Writes examples/driven_element_20m.s1p: the sweep a small antenna analyzer
would save of a 20 m Yagi driven element, 13.8 to 14.6 MHz in 50 kHz steps.

The element is modelled as a series RLC whose resistance rises gently with
frequency (a Yagi's driven element sits well below 50 ohms):
    R(f) = 22 + 5 (f - 14.2 MHz) / 1 MHz      ohms
    X(f) = 2 pi f L - 1 / (2 pi f C),  L = 9.9 uH, C = 12.57 pF
and saved as S11 against 50 ohms, S = (Za - 50) / (Za + 50), in RI form with
nine decimals. Run from the repository's top: python3 examples/make_driven_element.py
"""
import math
import os

L = 9.9e-6
C = 12.57e-12
R0 = 50.0


def impedance(f):
    r = 22.0 + 5.0 * (f - 14.2e6) / 1e6
    x = 2 * math.pi * f * L - 1.0 / (2 * math.pi * f * C)
    return complex(r, x)


def main():
    lines = [
        "! A 20 m Yagi driven element as an antenna analyzer saves it (model: examples/make_driven_element.py)",
        "# MHz S RI R 50",
    ]
    for k in range(17):
        f_mhz = 13.8 + 0.05 * k
        z = impedance(f_mhz * 1e6)
        s = (z - R0) / (z + R0)
        lines.append(f"{f_mhz:.2f} {s.real:.9f} {s.imag:.9f}")
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "driven_element_20m.s1p")
    with open(path, "w", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
