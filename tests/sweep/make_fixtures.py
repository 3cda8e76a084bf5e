#!/usr/bin/python3
"""Writes the sweep fixtures in tests/sweep/fixtures/ from one model of a Yagi
driven element near 14.2 MHz, in every variant the sweep reader takes, and the
malformed files the tests need.

The model: a series RLC with a resistance that rises gently with frequency,
    R(f) = 22 + 5 (f - 14.2 MHz) / 1 MHz              ohms (20 at 13.8, 24 at 14.6)
    X(f) = 2 pi f L - 1 / (2 pi f C),  L = 9.9 uH, C = 12.57 pF
                                           (X about -59 at 13.8 MHz, -8 at 14.2, +40 at 14.6)
    Za(f) = R(f) + j X(f)
sampled at whole hertz from 13.8 to 14.6 MHz. From Za, against a reference
resistance R0:
    S = (Za - R0) / (Za + R0)
    Touchstone 1.x:  z = Za / R0,  y = R0 / Za     (normalised)
    Touchstone 2.0:  Z = Za ohms,  Y = 1 / Za siemens (not normalised)
    MA: |S| and its angle in degrees; DB: 20 log10 |S| and the angle.
Values are written with 12 significant digits, frequencies exactly in their
unit. Everything here is deterministic: the same files on every run.

The same element taken as 10 m long, after it was shortened by 50 mm:
frequency scaling, Za'(f) = Za(f x 9.95 / 10), the same grid of 101 points
in s_ri_mhz_r50_shorter_50mm.s1p (the second sweep of a trim from two).

One more sweep is a wide one as a small analyzer writes it, 1 to 170 MHz in
501 points, "# MHz S RI R 50", six decimals, comments before and after the
option line: a V-dipole near 70 MHz measured at the far end of 1.66 m of
50-ohm line, velocity factor 0.66, 0.4 dB of matched loss at 70.33 MHz (its
loss growing as the square root of frequency). The dipole, a series RLC
(resonant at 92 MHz, 0.45 uH, R 45 (f / 92 MHz)^2) in series with a parallel
RLC (2500 ohms at 140 MHz, Q 12), is about 34 - 2j ohms at 70.33 MHz; the
line turns it into what the analyzer sees at its input,
    Zm = Z0 (Za + Z0 tanh gl) / (Z0 + Za tanh gl),
    gl = (0.4 / (20 log10 e)) sqrt(f / 70.33 MHz) + j 2 pi f 1.66 / (0.66 c).

Two more models show sweeps too coarse or too noisy for the design at F:
- a magnetic-loop-like antenna, sharp_*.s1p: a series RLC of 25 ohms with
  40 uH, its C set so that X is 0 at 14.2 MHz, in series with a parallel
  tank at 14.0 MHz (150 ohms, Q 1000; its X stays within +-75 ohms, so the
  reactance crosses zero once). Its series resonance is about
  2 R / (4 pi L) = 99.5 kHz wide. Sampled every 2 kHz from 13.9 to
  14.5 MHz (fine), every 40 kHz (coarse: narrower than three spacings) and
  every 200 kHz from 13.8 to 14.6 MHz (five points, one on the tank's
  peak: between it and the next, R is interpolated far above the antenna's).
- the Yagi element's model above, every 1 kHz from 14.1 to 14.3 MHz, clean
  (noise_clean.s1p) and with R jittered by up to +-0.6 ohms and X by up to
  +-0.05 ohms, as a small analyzer's R jitters far more than its X
  (noise_jitter.s1p; uniform, from a 32-bit linear congruential generator
  seeded with 27, so the same on every run).
Both as "# Hz Z RI R 50" (z = Za / 50), 12 significant digits.

Usage:
    /usr/bin/python3 make_fixtures.py           write the fixtures
    /usr/bin/python3 make_fixtures.py --check   exit 1 unless the committed
                                                files are exactly these
Standard library only.
"""

import cmath
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "fixtures")

L_HENRY = 9.9e-6
C_FARAD = 12.57e-12
F_LOW_HZ = 13_800_000
F_HIGH_HZ = 14_600_000

UNITS = {"Hz": 0, "kHz": 3, "MHz": 6, "GHz": 9}


def impedance(f_hz):
    """The model's feed-point impedance at f_hz, ohms."""
    w = 2.0 * math.pi * f_hz
    r = 22.0 + 5.0 * (f_hz - 14_200_000) / 1_000_000
    x = w * L_HENRY - 1.0 / (w * C_FARAD)
    return complex(r, x)


def grid(points):
    """points whole-hertz frequencies from F_LOW_HZ to F_HIGH_HZ, evenly."""
    step, rest = divmod(F_HIGH_HZ - F_LOW_HZ, points - 1)
    assert rest == 0, points
    return [F_LOW_HZ + i * step for i in range(points)]


def in_unit(f_hz, unit):
    """The whole number f_hz divided by the unit, as an exact decimal."""
    shift = UNITS[unit]
    if shift == 0:
        return str(f_hz)
    whole, fraction = divmod(f_hz, 10 ** shift)
    text = str(whole)
    fraction_text = str(fraction).rjust(shift, "0").rstrip("0")
    return text + "." + fraction_text if fraction_text else text


def num(value):
    return "%.12g" % value


def pair(value, fmt):
    if fmt == "RI":
        return num(value.real), num(value.imag)
    angle = math.degrees(cmath.phase(value))
    if fmt == "MA":
        return num(abs(value)), num(angle)
    return num(20.0 * math.log10(abs(value))), num(angle)


def data_value(za, parameter, r0, normalised):
    if parameter == "S":
        return (za - r0) / (za + r0)
    if parameter == "Z":
        return za / r0 if normalised else za
    return r0 / za if normalised else 1.0 / za


def dipole_through_line(f_hz):
    """The V-dipole's impedance at f_hz as seen through the 1.66 m line."""
    w = 2.0 * math.pi * f_hz
    series_f, series_l = 92e6, 0.45e-6
    series_c = 1.0 / ((2.0 * math.pi * series_f) ** 2 * series_l)
    series = complex(45.0 * (f_hz / series_f) ** 2, w * series_l - 1.0 / (w * series_c))
    parallel_f, parallel_r, q = 140e6, 2500.0, 12.0
    parallel_l = parallel_r / (q * 2.0 * math.pi * parallel_f)
    parallel_c = 1.0 / ((2.0 * math.pi * parallel_f) ** 2 * parallel_l)
    za = series + 1.0 / complex(1.0 / parallel_r, w * parallel_c - 1.0 / (w * parallel_l))
    z0 = 50.0
    gl = complex(0.4 / (20.0 / math.log(10.0)) * math.sqrt(f_hz / 70.33e6), w * 1.66 / (0.66 * 299792458.0))
    t = cmath.tanh(gl)
    return z0 * (za + z0 * t) / (z0 + za * t)


def wide_through_line():
    lines = ["! Wide sweep of a V-dipole near 70 MHz, measured through 1.66 m of 50-ohm line,",
             "! VF 0.66, 0.4 dB at 70.33 MHz (make_fixtures.py)",
             "# MHz S RI R 50",
             "! Frequency S-real S-imaginary, normalised to 50 ohms"]
    for i in range(501):
        f = 1_000_000 + 338_000 * i
        zm = dipole_through_line(f)
        s = (zm - 50.0) / (zm + 50.0)
        lines.append("%s %.6f %.6f" % (in_unit(f, "MHz"), s.real, s.imag))
    return "\n".join(lines) + "\n"


def touchstone_1(unit, parameter, fmt, r0, points, header_comment, scale=1.0):
    """scale: the element's length against the model's (Za(f scale))."""
    lines = ["! " + header_comment, "# %s %s %s R %s" % (unit, parameter, fmt, num(r0)),
             "! freq  %s11 (%s)" % (parameter, fmt)]
    for f in grid(points):
        a, b = pair(data_value(impedance(f * scale), parameter, r0, True), fmt)
        lines.append("%s %s %s" % (in_unit(f, unit), a, b))
    return "\n".join(lines) + "\n"


def touchstone_2(unit, parameter, fmt, r0, points, header_comment, split=False):
    """A 2.0 file. split: [Reference] with its value on the same line, an
    information block, and each pair on the line after its frequency;
    otherwise the value on the line after [Reference] and one line a point
    (the form Debian's scikit-rf 0.15 reads)."""
    lines = ["! " + header_comment, "[Version] 2.0", "# %s %s %s R %s" % (unit, parameter, fmt, num(r0)),
             "[Number of Ports] 1", "[Number of Frequencies] %d" % points]
    if split:
        lines += ["[Reference] " + num(r0), "[Begin Information]", "! how the sweep was made",
                  "Model: series RLC, see make_fixtures.py", "[End Information]"]
    else:
        lines += ["[Reference]", num(r0)]
    lines.append("[Network Data]")
    for f in grid(points):
        a, b = pair(data_value(impedance(f), parameter, r0, False), fmt)
        if split:
            lines += [in_unit(f, unit), "    %s %s" % (a, b)]
        else:
            lines.append("%s %s %s" % (in_unit(f, unit), a, b))
    lines.append("[End]")
    return "\n".join(lines) + "\n"


def csv(header, delimiter, unit, points, extra_column=False):
    lines = [delimiter.join(header)]
    for f in grid(points):
        za = impedance(f)
        row = [in_unit(f, unit), num(za.real), num(za.imag)]
        if extra_column:
            row.append(num(abs(za)))
        lines.append(delimiter.join(row))
    return "\n".join(lines) + "\n"


SHARP_RS = 25.0
SHARP_L = 40e-6
SHARP_F_HZ = 14_200_000
TANK_F_HZ = 14_000_000
TANK_RP = 150.0
TANK_Q = 1000.0


def tank_impedance(f_hz):
    w, w0 = 2.0 * math.pi * f_hz, 2.0 * math.pi * TANK_F_HZ
    lp = TANK_RP / (TANK_Q * w0)
    cp = 1.0 / (w0 * w0 * lp)
    return 1.0 / (1.0 / TANK_RP + 1j * (w * cp - 1.0 / (w * lp)))


def sharp_impedance(f_hz):
    """The loop-like antenna's Za: X is 0 at SHARP_F_HZ, tank included."""
    w0 = 2.0 * math.pi * SHARP_F_HZ
    c = 1.0 / (w0 * (w0 * SHARP_L + tank_impedance(SHARP_F_HZ).imag))
    w = 2.0 * math.pi * f_hz
    return complex(SHARP_RS, w * SHARP_L - 1.0 / (w * c)) + tank_impedance(f_hz)


def jitter(count, seed, size):
    """count values uniform in [-size, size) from a 32-bit LCG."""
    state, values = seed, []
    for _ in range(count):
        state = (1664525 * state + 1013904223) % 2 ** 32
        values.append(size * (2.0 * state / 2 ** 32 - 1.0))
    return values


def z_sweep(comment, frequencies, za_of, noise=None):
    lines = ["! " + comment, "# Hz Z RI R 50", "! freq  z11 (RI, Za / 50)"]
    for i, f in enumerate(frequencies):
        za = za_of(f)
        if noise:
            za += noise[i]
        lines.append("%d %s %s" % (f, num(za.real / 50.0), num(za.imag / 50.0)))
    return "\n".join(lines) + "\n"


def fragile_sweeps():
    """The coarse and noisy sweeps (see the top of this file)."""
    sharp = "Loop-like antenna, resonant at 14.2 MHz, tank at 14.0 MHz (make_fixtures.py)"
    every = lambda low, high, step: list(range(low, high + 1, step))
    noisy = "Yagi driven element model near 14.2 MHz, every 1 kHz (make_fixtures.py)"
    grid_1k = every(14_100_000, 14_300_000, 1_000)
    unit = jitter(2 * len(grid_1k), 27, 1.0)
    noise = [complex(0.6 * unit[2 * i], 0.05 * unit[2 * i + 1]) for i in range(len(grid_1k))]
    return {
        "sharp_fine.s1p": z_sweep(sharp + ", every 2 kHz", every(13_900_000, 14_500_000, 2_000), sharp_impedance),
        "sharp_coarse.s1p": z_sweep(sharp + ", every 40 kHz", every(13_900_000, 14_500_000, 40_000), sharp_impedance),
        "sharp_five.s1p": z_sweep(sharp + ", five points", every(13_800_000, 14_600_000, 200_000), sharp_impedance),
        "noise_clean.s1p": z_sweep(noisy, grid_1k, impedance),
        "noise_jitter.s1p": z_sweep(noisy + ", R jittered by up to 0.6 ohms, X by up to 0.05", grid_1k, impedance,
                                    noise),
    }


def fixtures():
    """File name -> bytes: the valid sweeps, then the malformed ones."""
    model = "Yagi driven element model near 14.2 MHz (make_fixtures.py)"
    files = {
        # Touchstone 1.x, option line in the usual order (scikit-rf reads these).
        "s_ri_mhz_r50.s1p": touchstone_1("MHz", "S", "RI", 50.0, 101, model),
        "s_ma_khz_r50.s1p": touchstone_1("kHz", "S", "MA", 50.0, 81, model),
        "s_db_hz_r75.s1p": touchstone_1("Hz", "S", "DB", 75.0, 51, model),
        "s_ri_ghz_r75.s1p": touchstone_1("GHz", "S", "RI", 75.0, 41, model),
        "z_ri_mhz_r50.s1p": touchstone_1("MHz", "Z", "RI", 50.0, 101, model),
        "z_ri_hz_r75.s1p": touchstone_1("Hz", "Z", "RI", 75.0, 51, model),
        "y_ri_mhz_r50.s1p": touchstone_1("MHz", "Y", "RI", 50.0, 101, model),
        # Touchstone 2.0.
        "ts2_s_ri_mhz_r50.ts": touchstone_2("MHz", "S", "RI", 50.0, 101, model),
        "ts2_s_ma_khz_r75.ts": touchstone_2("kHz", "S", "MA", 75.0, 81, model, split=True),
        "ts2_z_ri_mhz_r50.ts": touchstone_2("MHz", "Z", "RI", 50.0, 101, model),
        "ts2_y_ri_mhz_r50.ts": touchstone_2("MHz", "Y", "RI", 50.0, 101, model),
        # CSV as analyzers' programs export it.
        "csv_comma_mhz.csv": csv(["Frequency (MHz)", "R", "X"], ",", "MHz", 101),
        "csv_semicolon_hz.csv": csv(["Freq [Hz]", "Rs", "Xs", "|Z|"], ";", "Hz", 51, extra_column=True),
        "csv_tab_khz.csv": csv(["freq_khz", "R (ohm)", "jX"], "\t", "kHz", 81),
    }
    # The element 50 mm shorter of 10 m (see the top of this file).
    files["s_ri_mhz_r50_shorter_50mm.s1p"] = touchstone_1(
        "MHz", "S", "RI", 50.0, 101, "The same element, 10 m long, shortened by 50 mm (make_fixtures.py)",
        scale=9.95 / 10)
    # A wide sweep measured through a feed line (see the top of this file).
    files["s_ri_mhz_r50_through_line.s1p"] = wide_through_line()
    # The defaults (GHz S MA R 50) from an option line with nothing in it.
    files["s_ma_defaults.s1p"] = touchstone_1("GHz", "S", "MA", 50.0, 41, model).replace(
        "# GHz S MA R 50", "#")
    # The first file again with the option line in another order and case,
    # comments everywhere, CRLF line ends and a UTF-8 byte-order mark.
    mixed = files["s_ri_mhz_r50.s1p"].replace("# MHz S RI R 50", "# r 50 ri s mHz ! any order")
    mixed = "\n".join(line + ("  ! point %d" % i if line[:1].isdigit() else "")
                      for i, line in enumerate(mixed.split("\n")) if line or i == 0)
    files["s_ri_mhz_r50_mixed.s1p"] = "\ufeff" + mixed.replace("\n", "\r\n") + "\r\n"

    files.update(fragile_sweeps())

    # Malformed: each breaks one rule at a known line (see sweep_file_test.cpp).
    good = files["s_ri_mhz_r50.s1p"].split("\n")
    def broken(line_number, text):  # replaces the 1-based line
        lines = list(good)
        lines[line_number - 1] = text
        return "\n".join(lines)
    files["bad_count.s1p"] = broken(8, "13.84 -0.25")
    files["bad_number.s1p"] = broken(9, "13.848 -0.2x5 0.51")
    files["bad_order.s1p"] = broken(10, "13.8 -0.25 0.5")
    files["bad_nan.s1p"] = broken(11, "13.864 nan 0.5")
    files["bad_open.s1p"] = broken(12, "13.872 1 0")
    files["bad_2port.s2p"] = ("# MHz S RI R 50\n14.0 0.1 0.2 0.9 0 0.9 0 0.1 0.2\n")
    files["bad_h.s2p"] = "# MHz H RI R 50\n14.0 0.1 0.2 0.9 0 0.9 0 0.1 0.2\n"
    files["bad_empty.s1p"] = "! no points\n# MHz S RI R 50\n"
    files["bad_csv_no_x.csv"] = csv(["Frequency (MHz)", "R", "Z"], ",", "MHz", 41)
    files["bad_csv_no_unit.csv"] = csv(["Frequency", "R", "X"], ",", "MHz", 41)
    ts2 = files["ts2_s_ri_mhz_r50.ts"]
    files["bad_ts2_no_end.ts"] = ts2.replace("[End]\n", "")
    files["bad_ts2_count.ts"] = ts2.replace("[Number of Frequencies] 101", "[Number of Frequencies] 100")
    files["bad_ts2_ports.ts"] = ts2.replace("[Number of Ports] 1", "[Number of Ports] 2")
    return {name: text.encode("utf-8") for name, text in files.items()}


def main():
    check = sys.argv[1:] == ["--check"]
    if sys.argv[1:] not in ([], ["--check"]):
        sys.exit("usage: make_fixtures.py [--check]")
    wanted = fixtures()
    if not check:
        os.makedirs(FIXTURES, exist_ok=True)
        for name, data in sorted(wanted.items()):
            with open(os.path.join(FIXTURES, name), "wb") as out:
                out.write(data)
        print("wrote %d fixtures in %s" % (len(wanted), FIXTURES))
        return
    problems = []  # files only: folders below belong to other tests
    present = set(name for name in os.listdir(FIXTURES)
                  if os.path.isfile(os.path.join(FIXTURES, name))) if os.path.isdir(FIXTURES) else set()
    for name, data in sorted(wanted.items()):
        path = os.path.join(FIXTURES, name)
        if name not in present:
            problems.append("missing: " + name)
            continue
        with open(path, "rb") as committed:
            if committed.read() != data:
                problems.append("differs: " + name)
    for name in sorted(present - set(wanted)):
        problems.append("not made by the generator: " + name)
    for problem in problems:
        print(problem)
    print("%d fixtures checked, %d problems" % (len(wanted), len(problems)))
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
