#!/usr/bin/python3
"""The designed hairpin on the antennas of nec_decks.py, in NEC-2 (nec2c).

On each antenna (the 20 m dipole on a 75 ohm line, the 20 m and the 6 m
Yagi on 50 ohms) its feed-point sweep from NEC goes through hairpin-sweep,
and what the program says is modelled in NEC:

 1. The stub curve: the ideal line as the TL card of the program's --nec
    cards (a TL from the source segment to a dummy wire 1 km away, shorted
    there by a shunt admittance of 1E10 S; NEC then prints Za || Zstub at
    the source), across the window: NEC's SWR equals the program's
    --model stub CSV to 1e-3 at every point.
 2. The tuning rate: the loop alone (the --nec deck as written, and with its
    legs 1 cm shorter): NEC's reactance change against the program's
    tuning.reactance_change_ohm, within 10 % (the 25 mm
    spacing of 4 mm wire, S = 6 d, gives the 8 %).
 3. The cards pasted: the element split at its feed, the cards' feed wire
    (tag 900, its source on its middle segment) across the gap, the cards'
    legs and bar added as they are, and the TL variant in their place.
 4. What the models leave out, on a model of the feed that NEC-2 solves
    reliably (wired_deck): the driven element of the hairpin's wire radius
    (nec_decks.thin_driven), split at its feed, its segments growing from
    the feed wire's length away from the gap by a constant ratio
    (nec_decks.split_driven_cards), so that the feed wire, the legs and the
    halves meet with equal radii and equal segments. The element is trimmed
    in that geometry, without the hairpin, until the program's design is a
    perfect match (Xa(F) = XaReq, secant steps on its length), the hairpin
    designed on that sweep (--model loop), then modelled as the ideal line
    (TL: no coupling; the line's impedance, within 2 %), as wires in the
    element's plane (legs along -x, as the cards lie), perpendicular to it
    (legs along -z), and in the plane 1 cm shorter: each within 0.5 ohm of
    the figures below. The bare split element must settle (1.5 % between
    the two finest refinements).
    - the taper: the 20 m driven element as a tapered tube (25 mm at the
      centre, 19 mm, 12.5 mm tips) against the straight 25 mm tube of the
      same length: Xa at F and its change per cm of element.

Figures (nec2c 1.3; ohms; "dX" the loop alone 1 cm shorter, "stub err"
the largest SWR difference, "L trim" the trimmed element in m, the Zin on
it: the ideal line, the wires in the plane, across it, and in the plane
1 cm shorter; SWR on the design's line):
  antenna      wire/S    leg mm dX prog dX NEC stub err L trim TL Zin  in plane      across        1 cm shorter
  dipole 20 m  4mm/25mm  1383.5 -1.076 -1.160  4.5e-05 10.030  75+j0  79.07+j1.40   79.07+j1.40   79.08+j1.60
  Yagi 20 m    4mm/75mm   338.2 -1.315 -1.314  1.7e-04 10.075  50+j0  52.65+j35.42  52.23+j35.58  49.02+j37.27
  Yagi 6 m     3mm/40mm    79.2 -4.268 -4.237  2.1e-04  2.829  50+j0  26.51+j48.41  26.07+j48.10  15.71+j41.32
  SWR in the plane: dipole 1.06, Yagi 20 m 1.97, Yagi 6 m 3.93.
  taper, 20 m Yagi: straight 25 mm      Za(F) 25.08 - j16.26, dXa 1.115 ohms per cm of element
                    tapered 25/19/12.5  Za(F) 23.25 - j39.98, dXa 1.090 ohms per cm of element
Convergence (REFINEMENTS: segment growth away from the gap, the longest
segment in wavelengths; the bare split element at its first length, and
the matched Zin in the plane after trimming and designing again at that
refinement; the check runs 1.12, 1/160):
  refinement    dipole bare    Zin          Yagi 20 m bare  Zin           Yagi 6 m bare  Zin
  1.5  1/40     63.89-j40.68  79.13+j1.41   20.24-j34.86  52.53+j35.53  17.05-j22.86  26.41+j48.38
  1.25 1/80     64.15-j40.17  79.08+j1.38   20.31-j34.42  52.62+j35.45  17.11-j22.19  26.49+j48.41
  1.12 1/160    64.24-j39.85  79.07+j1.40   20.34-j34.09  52.65+j35.42  17.14-j21.69  26.51+j48.41
  1.06 1/320    64.29-j39.62  79.07+j1.40   20.35-j33.86  52.66+j35.42  17.17-j21.35  26.51+j48.42
The matched Zin settles to 0.3 %; the bare element's Xa drifts by under
1 ohm a step, NEC-2's own convergence along a centre-fed wire, which the
trim absorbs. The old model (the 25 mm tube's 0.48 m segments meeting the
feed wire's 25 mm ones) moved the bare Ra from 49 to 81 ohms with the feed
wire's segments. A one-segment feed wire (the source across the whole gap)
gives 51.66+j34.76 on the 20 m Yagi, 22.98+j47.53 on the 6 m one, where a
source segment of a third of the gap is a large part of the short loop.
The mechanism: the loop and the element share the gap and link each
other's magnetic flux (the feed wire carries both currents; the halves'
current, in the direction of the feed wire's, threads the loop). As two
branches across the gap with a mutual impedance Zm, Zin = (Za Zh - Zm^2) /
(Za + Zh - 2 Zm), Za and Zh each measured alone; the one-segment figures
fit Zm = -2.4+j9.8 ohms (20 m Yagi), -4.0+j7.2 (dipole): some 4.4 ohms
the feed wire's own inductance (a 75 mm wire of 4 mm), the rest the
halves'. That is a fifth of the 20 m loop's 43 ohms, more of the
6 m loop's 35: the matched point moves up in X and, on short loops, down
in R. In the plane or across it differs by under 1 % (the element is
round; only the parasitic elements tell the two apart).

Usage: nec_hairpin_check.py --program PATH [--work DIR]
Exit status: 0 every check within its bound, 1 one outside it or a
failure, 77 skipped (no nec2c, or no program).
"""

import csv
import json
import math
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import nec_decks  # noqa: E402

STUB_BOUND = 1e-3
RATE_BOUND = 0.10
POINTS = 21          # across the window, F +- 2 %
MODEL = nec_decks.REFINEMENTS[2]   # the split element's segments for the hairpin as wires
SETTLE_BOUND = 0.015  # the bare split element, the two finest refinements
WIRED_BOUND = 0.5    # ohms, the hairpin's wires against the figures below
# The matched Zin with the hairpin's wires: in the element's plane, across
# it, and in the plane with the legs 1 cm shorter (nec2c 1.3, MODEL).
WIRED = {
    "dipole for 14.2 MHz": (79.07 + 1.40j, 79.07 + 1.40j, 79.08 + 1.60j),
    "3-element Yagi for 14.2 MHz": (52.65 + 35.42j, 52.23 + 35.58j, 49.02 + 37.27j),
    "3-element Yagi for 50.1 MHz": (26.51 + 48.41j, 26.07 + 48.10j, 15.71 + 41.32j),
}

# antenna, line, wire, spacing (for hairpin-sweep)
ANTENNAS = [
    (nec_decks.dipole_20m, 75.0, "4mm", "25mm"),
    (nec_decks.yagi_20m, 50.0, "4mm", "75mm"),
    (nec_decks.yagi_6m, 50.0, "3mm", "40mm"),
]

source_impedances = nec_decks.source_impedances


def swr(z, line):
    g = abs((z - line) / (z + line))
    return (1 + g) / (1 - g)


def split_deck(deck, gap, pasted=(), extra=(), frequencies=None, tubes=None):
    """The antenna with its driven element split at the feed: two halves
    from +-gap/2 to the tips, the pasted GW cards (which must hold the feed
    wire, tag 900, its source on segment 2 or 1), then GE, the extra cards
    (TL), the source and the frequencies (start, step, count)."""
    start, step, count = frequencies
    lines = ["CM %s, the driven element split at its feed" % deck.name, "CE"]
    for t in deck.tubes:
        if t.tag != deck.driven_tag:
            lines.append(t.card())
            continue
        for tag, sign in ((t.tag, -1), (100 + t.tag, 1)):
            for k, (inner, outer, radius) in enumerate(tubes or [(gap / 2, t.length / 2, t.radius)]):
                n = max(1, round((outer - inner) / (t.length / t.segments)))
                lines.append("GW %d %d %r %r 0 %r %r 0 %r" % (tag + 10 * k, n, t.x, sign * inner, t.x,
                                                              sign * outer, radius))
    lines += list(pasted)
    lines += ["GE 0"] + list(extra)
    feed = next(line for line in pasted if line.split()[:2] == ["GW", "900"])
    lines += ["EX 0 900 %d 0 1 0" % (int(feed.split()[2]) // 2 + 1),
              "FR 0 %d 0 0 %r %r" % (count, start, step), "XQ", "EN"]
    return "\n".join(lines) + "\n"


def run(command):
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError("%s exited %d: %s" % (" ".join(command), done.returncode, done.stderr.strip()))
    return done.stdout


class Cards:
    """The program's --nec deck, taken apart."""

    def __init__(self, text):
        self.text = text
        lines = text.splitlines()
        self.wires = [l for l in lines if l.startswith("GW 90") and l.split()[1] in ("901", "902", "903")]
        self.feed = next(l for l in lines if l.startswith("GW 900"))
        self.dummy = next(l[3:] for l in lines if l.startswith("CM GW 904") or l.startswith("GW 904"))
        tl = next(l[3:] if l.startswith("CM ") else l for l in lines if re.match(r"(CM )?TL ", l))
        self.tl = tl
        self.leg = -float(self.wires[0].split()[6])

    def tl_for(self, tag, seg):
        fields = self.tl.split()
        return " ".join(["TL", str(tag), str(seg)] + fields[3:])

    def shorter(self, slide):
        """The legs and bar with the legs `slide` shorter."""
        old, new = "%.6f" % -self.leg, "%.6f" % -(self.leg - slide)
        return [w.replace(old, new) for w in self.wires]

    @staticmethod
    def perpendicular(wires):
        """Legs along -z: x and z swapped."""
        out = []
        for w in wires:
            f = w.split()
            x1, y1, z1, x2, y2, z2 = f[3:9]
            out.append(" ".join(f[:3] + [z1, y1, x1, z2, y2, x2] + f[9:]))
        return out


def design(program, work, name, points, f_mhz, line, wire, spacing, model):
    sweep = os.path.join(work, name + ".csv")
    nec_decks.write_csv(points, sweep)
    csv_out, nec_out = os.path.join(work, name + ".out.csv"), os.path.join(work, name + ".cards.nec")
    j = json.loads(run([program, sweep, "--frequency", repr(f_mhz), "--line", repr(line), "--wire", wire,
                        "--spacing", spacing, "--model", model, "--band", "%r-%r" % (points[0][0], points[-1][0]),
                        "--csv", csv_out, "--nec", nec_out, "--json", "-"]))
    with open(csv_out) as handle:
        rows = [(float(r["frequency_hz"]) / 1e6, float(r["swr_hairpin"])) for r in csv.DictReader(handle)]
    with open(nec_out) as handle:
        return j, rows, Cards(handle.read())


def at_f(deck, gap, pasted, f_mhz, extra=(), tubes=None):
    return source_impedances(nec_decks.run_nec2c(split_deck(deck, gap, pasted, extra, (f_mhz, 0.0, 1),
                                                            tubes)))[0][1]


def trimmed_length(deck, line, impedance):
    """The driven length where Xa(F) = XaReq = -sqrt(Ra (Z0 - Ra)), Xa
    from impedance(deck with that driven length): secant steps."""
    def miss(length):
        z = impedance(deck.with_driven_length(length))
        return z.imag + math.sqrt(z.real * (line - z.real))
    a, b = deck.driven_length, deck.driven_length * 0.99
    fa, fb = miss(a), miss(b)
    for _ in range(8):
        if abs(fb) < 1e-3:
            break
        a, b, fa = b, b - fb * (b - a) / (fb - fa), fb
        fb = miss(b)
    return b


def wired_deck(deck, gap, feed, radius, refinement, pasted=(), extra=(), frequencies=None):
    """The antenna with its driven element split at the feed and graded
    toward the gap (nec_decks.split_driven_cards: the element's first
    segments as long as the feed wire's), the feed wire (the cards' GW
    900, its source on its middle segment), the pasted GW cards, GE, the
    extra cards (TL) and the frequencies (start, step, count)."""
    start, step, count = frequencies
    fields = feed.split()
    feed_segment = gap / int(fields[2])
    lines = ["CM %s, the driven element split at its feed and graded toward it" % deck.name, "CE"]
    lines += [t.card() for t in deck.tubes if t.tag != deck.driven_tag]
    lines += nec_decks.split_driven_cards(deck, gap, radius, feed_segment, refinement)
    lines += [feed] + list(pasted) + ["GE 0"] + list(extra)
    lines += ["EX 0 900 %d 0 1 0" % (int(fields[2]) // 2 + 1), "FR 0 %d 0 0 %r %r" % (count, start, step), "XQ", "EN"]
    return "\n".join(lines) + "\n"


def wired_at_f(deck, gap, feed, radius, refinement, pasted, f_mhz, extra=()):
    return source_impedances(nec_decks.run_nec2c(wired_deck(deck, gap, feed, radius, refinement, pasted, extra,
                                                            (f_mhz, 0.0, 1))))[0][1]


def check(program, work, make, line, wire, spacing, failures, table, converged):
    deck = make()
    f = deck.design_mhz
    gap = float(spacing[:-2]) / 1000
    name = deck.name.split()[0] + "_" + ("%g" % f).replace(".", "_")
    start, step = f * 0.98, f * 0.04 / (POINTS - 1)
    # A first run gives the feed wire the cards put across the gap.
    bare_points = source_impedances(nec_decks.run_nec2c(deck.cards(start, step, POINTS)))
    _, _, first = design(program, work, name + "_bare", bare_points, f, line, wire, spacing, "stub")
    feed = first.feed

    # 1. The stub curve, on the split element: NEC with the TL card against the CSV.
    split = lambda extra, pasted=(): split_deck(deck, gap, [feed] + list(pasted), extra, (start, step, POINTS))
    points = source_impedances(nec_decks.run_nec2c(split(())))
    j, rows, cards = design(program, work, name, points, f, line, wire, spacing, "stub")
    with_tl = source_impedances(nec_decks.run_nec2c(split([cards.tl_for(900, int(feed.split()[2]) // 2 + 1)],
                                                          [cards.dummy])))
    worst = max(abs(swr(z, line) - s) for (_, z), (_, s) in zip(with_tl, rows))
    if len(rows) != POINTS or not worst <= STUB_BOUND:
        failures.append("%s: NEC's SWR with the TL card is %.2e from the stub curve" % (deck.name, worst))

    # 2. The tuning rate: the loop alone, its legs as cut and 1 cm shorter.
    j_loop, _, loop_cards = design(program, work, name + "_loop", points, f, line, wire, spacing, "loop")
    alone = lambda wires: source_impedances(nec_decks.run_nec2c(
        "CM loop alone\nCE\n%s\n%s\nGE 0\nEX 0 900 %d 0 1 0\nFR 0 1 0 0 %r 0\nXQ\nEN\n"
        % (loop_cards.feed, "\n".join(wires), int(feed.split()[2]) // 2 + 1, f)))[0][1].imag
    x_cut, x_short = alone(loop_cards.wires), alone(loop_cards.shorter(0.01))
    rate_program = j_loop["tuning"]["reactance_change_ohm"]
    rate_nec = x_short - x_cut
    if not abs(rate_nec / rate_program - 1) <= RATE_BOUND:
        failures.append("%s: 1 cm shorter, NEC's reactance changes %.3f ohms, the program's %.3f"
                        % (deck.name, rate_nec, rate_program))

    # 3 and 4. The hairpin as real wires, on the split element graded toward
    # the gap with a driven element of the wire's radius (wired_deck).
    radius = float(feed.split()[-1])
    thin = nec_decks.thin_driven(deck, radius)
    wired = lambda d, pasted, extra=(), refinement=MODEL: wired_at_f(d, gap, feed, radius, refinement, pasted, f, extra)
    bare = [wired(thin, (), refinement=r) for r in nec_decks.REFINEMENTS]
    settle = abs(bare[-1] - bare[-2]) / abs(bare[-1])
    if not settle <= SETTLE_BOUND:
        failures.append("%s: the bare split element moves %.1f %% at the finest refinement" % (deck.name, 100 * settle))
    length = trimmed_length(thin, line, lambda d: wired(d, ()))
    trimmed = thin.with_driven_length(length)
    tpoints = source_impedances(nec_decks.run_nec2c(wired_deck(trimmed, gap, feed, radius, MODEL, (), (),
                                                               (start, step, POINTS))))
    _, _, tc = design(program, work, name + "_trimmed", tpoints, f, line, wire, spacing, "loop")
    seg = int(feed.split()[2]) // 2 + 1
    z_line = wired(trimmed, [tc.dummy], [tc.tl_for(900, seg)])
    z_plane = wired(trimmed, tc.wires)
    z_across = wired(trimmed, Cards.perpendicular(tc.wires))
    z_slid = wired(trimmed, tc.shorter(0.01))
    if not abs(z_line - line) <= 0.02 * line:
        failures.append("%s: the ideal line on the trimmed element gives %s, not %g ohms" % (deck.name, z_line, line))
    for label, z, expected in zip(("in the plane", "across it", "1 cm shorter"), (z_plane, z_across, z_slid),
                                  WIRED[deck.name]):
        if not abs(z - expected) <= WIRED_BOUND:
            failures.append("%s: the hairpin's wires %s give %.2f%+.2fj ohms, not %.2f%+.2fj"
                            % (deck.name, label, z.real, z.imag, expected.real, expected.imag))
    table.append((deck.name, "%s/%s" % (wire, spacing), line, loop_cards.leg * 1000, rate_program, rate_nec,
                  worst, length, z_line, z_plane, z_across, z_slid))
    converged.append((deck.name, bare))


def taper(failures):
    """The 20 m Yagi's driven element straight and tapered: Xa at F and per cm."""
    deck = nec_decks.yagi_20m()
    f, gap = deck.design_mhz, 0.075
    feed = "GW 900 3 0 %r 0 0 %r 0 0.002" % (-gap / 2, gap / 2)
    rows = []
    for label, sections in (("straight 25 mm", None), ("tapered 25/19/12.5 mm", "taper")):
        values = []
        for length in (deck.driven_length, deck.driven_length + 0.02):
            half = length / 2
            tubes = None if sections is None else [(gap / 2, 1.5, 0.0125), (1.5, 3.5, 0.0095), (3.5, half, 0.00625)]
            values.append(at_f(deck.with_driven_length(length), gap, [feed], f, tubes=tubes))
        rows.append((label, values[0], (values[1].imag - values[0].imag) / 2))
    return rows


def check_all(program, work):
    """The antennas; the failures, each one line."""
    failures, table, converged = [], [], []
    for make, line, wire, spacing in ANTENNAS:
        check(program, work, make, line, wire, spacing, failures, table, converged)
    z = lambda v: "%7.2f %+7.2fj" % (v.real, v.imag)
    print("%-30s %-9s %4s %6s %7s %7s %8s %7s %-16s %-16s %-16s %-16s" % (
        "antenna", "wire/S", "line", "leg mm", "dX prog", "dX NEC", "stub err", "L trim", "TL Zin",
        "in plane Zin", "across Zin", "1 cm shorter"))
    for row in table:
        print("%-30s %-9s %4g %6.1f %7.3f %7.3f %8.1e %7.3f %s %s %s %s" % (row[:8] + tuple(z(v) for v in row[8:])))
    for name, bare in converged:
        print("bare split element, %-30s %s" % (name, " ".join(z(v) for v in bare)))
    for label, za, per_cm in taper(failures):
        print("taper, 20 m Yagi, %-22s Za(F) %s, dXa %.3f ohms per cm of element" % (label, z(za), per_cm))
    return failures


if __name__ == "__main__":
    nec_decks.run_check("nec_hairpin_", check_all)
