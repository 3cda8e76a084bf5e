#!/usr/bin/python3
"""The coupling at the feed gap (src/sweep/model/coupling.h, its reference
coupling_model.py) against NEC-2 (nec2c), on the antennas of
coupling_decks.py, each at two segmentations (coupling_decks.SEGMENTATIONS,
the finer second) with the hairpin as wires (legs in the element's plane,
the bar at their end, the feed wire across a gap equal to the spacing).

On each antenna, from NEC's Za at F of the bare element as built (split at
the feed, the feed wire across the gap, no hairpin):

 1. the coupling: NEC's Zm (fitted from Zin, Za and the loop alone, Zh, at
    the designed leg: coupling_model.fitted_mutual) against the model's:
    within 5 % of the loop's reactance (1.1 ohms at most, 4 on the
    dipole, whose feed wire is one segment);
 2. the cut list with the coupling on both routes: one sweep (Xa's rate
    from the element's line, Ra's 0) and two sweeps (the rates between the
    element and the element 50 mm shorter at 20 m, scaled with the
    wavelength); the element changed and the legs cut so in NEC: SWR at F
    within 1.2 at the finer segmentation;
 3. the one-sweep rate of Xa from the element's line against NEC's
    measured one: within 15 %; also on nec_decks' own antennas, uniform
    tubes fed on their middle segment;
 4. the finishing sweep: NEC's Zin at F with the hairpin as cut fed back
    (Zm fitted at the leg as cut, moved with the geometry; the element's
    Za predicted by the route's rates) for a new leg and element change:
    within 1.1 after one step, 1.05 after two;
 5. the tuning rate on the antenna as the cut list builds it (element
    changed, coupling included), the bar slid 1 cm toward the feed (NEC's
    segments of the legs kept, stretched): the loop's reactance as the
    antenna shows it (the shunt that takes the bare element to Zin), the
    model's against NEC's within 10 % (or 0.1 ohm where it is near zero),
    and the best match's shift (NEC sweeps of 15 points over F +- 1.5 %,
    the model on the bare element's sweep moved by the change): the same
    sign.

With --table it also runs hairpin-sweep (--program) for today's cut list
(no coupling: the trim by frequency scaling, and by two sweeps, and the
cut list's leg) and builds it in NEC, and finds NEC's best (element, leg)
by Newton steps in NEC: the figures below.

The mechanism: the loop and the element close the feed through one
connection across the gap and link each other's flux: a T network, Zin =
Zm + (Za - Zm) || (Zh - Zm), with Zm = j w (Lff + Mfe + Mfb + Meb) - 0.03
Za: the feed connection's partial inductance, its mutual with the
element's halves (collinear, +) and with the bar (-), the halves' with the
bar (-); the -0.03 Za is NEC-2's junction at the terminals (fitted).

Figures (nec2c 1.3; SWR at F as built, segments growing 1.25 / 1.12; Zm
in ohms at the finer; rates in ohm/mm):
  design        today 1-sw   today 2-sw   model 1-sw   model 2-sw   Zm model     Zm NEC       line  NEC   scaling
  yagi20_20mm   1.18/1.15    1.36/1.33    1.03/1.01    1.03/1.01    -0.89+5.77j  -0.78+5.83j  .121  .127  .151
  yagi10        1.09/1.08    1.40/1.39    1.03/1.03    1.02/1.01    -0.83+5.70j  -0.67+5.62j  .238  .252  .315
  yagi6         1.77/1.74    3.43/3.41    1.03/1.04    1.04/1.03    -0.60+13.77j -0.39+13.80j .368  .365  .504
  two_el        3.92/4.02    4.63/4.69    1.10/1.12    1.11/1.12    -0.36+8.44j  -0.19+8.94j  .115  .114  .157
  boom3m        4.47/4.68    1.19/1.20    1.16/1.16    1.02/1.03    -0.95+3.53j  -0.61+4.60j  .124  .118  .114
  first_100mm   1.60/1.62    1.56/1.58    1.03/1.05    1.01/1.02    -0.98+10.30j -0.66+11.24j .114  .117  .124
  dipole75      1.05/1.06    1.05/1.06    1.02/1.02    1.03/1.03    -2.03+3.77j  -4.00+7.45j  .135  .128  .129
  yagi15        1.20/1.21    1.57/1.57    1.02/1.02    1.01/1.01    -0.79+7.62j  -0.63+7.40j  .172  .178  .222
  short_legs    4.52/4.41    10.8/10.9    1.07/1.08    1.08/1.08    -0.58+24.42j 0.33+24.14j  .355  .340  .471
Uniform tubes (nec_decks' own, a the tube's radius), the line's rate
against NEC's: 20 m Yagi 0.1021 / 0.0936, 6 m Yagi 0.3385 / 0.3093,
dipole 0.1022 / 0.0974 ohm/mm (5-9 % over; scaling 1-39 % over).
The finishing steps: 1.032 at most after one, 1.008 after two. The bar slid
1 cm: the loop on the antenna within 10 % of NEC's (0.08 ohm on the short
legs, where it is +0.25 against the loop alone's -4.8), the best match's
shift of the same sign. The dipole's one-segment feed wire gives the
largest Zm miss (4 ohms), which its long legs (2.5 m, Xh 110 ohms) hardly
feel. Per deck with lengths against NEC's best: docs/coupling.md.

Usage: nec_coupling_check.py --program PATH [--work DIR] [--table]
Exit status: 0 every check within its bound, 1 one outside it or a
failure, 77 skipped (no nec2c, or no program).
"""

import json
import math
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import coupling_decks as cd  # noqa: E402
import coupling_model as cm  # noqa: E402
import nec_decks  # noqa: E402

SWR_BOUND = 1.2
ZM_BOUND = 0.05      # |Zm model - Zm NEC| against the loop's reactance
FINISH_BOUNDS = (1.1, 1.05)
RATE_BOUND = 0.15
TUNING_BOUND = 0.10
TUNING_FLOOR_OHM = 0.1   # where the loop's change on the antenna is near zero (legs under 2 S)
TABLE = "--table" in sys.argv
if TABLE:
    sys.argv.remove("--table")


def change_step(design):
    """The second sweep's change: 50 mm shorter at 14.2 MHz, with the wavelength."""
    return -0.05 * 14.2 / design.f_mhz


def built_swr(design, length, leg, ref, segments_of=None):
    b = design.with_length(length)
    z = cd.impedance(b, ref, cd.hairpin_wires(b, leg, ref, segments_of=segments_of))
    return z, cd.swr(z, design.line)


SHIFT_POINTS = 15   # the sweeps of the best-match shift, F +- 1.5 %


def best_match(points, line):
    """The frequency of the lowest SWR: a parabola through |G|^2 at the
    lowest point and its neighbours."""
    g = [abs((z - line) / (z + line)) ** 2 for _, z in points]
    k = min(range(1, len(g) - 1), key=lambda i: g[i])
    f0, f1, f2 = (points[k + i][0] for i in (-1, 0, 1))
    a, b, c = g[k - 1], g[k], g[k + 1]
    denom = a - 2 * b + c
    return f1 if denom <= 0 else f1 + 0.5 * (f1 - f0) * (a - c) / denom


def tuning(design, ref, za0, rates, length0, change, leg):
    """The bar slid 1 cm toward the feed on the antenna as cut (element
    length0 + change, legs leg): the loop's effective reactance change and
    the best match's shift, in NEC and in the model. Returns (NEC dX,
    model dX, loop alone dX, NEC shift kHz, model shift kHz)."""
    f = design.f_mhz * 1e6
    half = length0 / 2
    short = leg - 0.01
    z_at = built_swr(design, length0 + change, leg, ref, segments_of=short)[0]
    z_short = built_swr(design, length0 + change, short, ref, segments_of=short)[0]
    za_bare = cd.impedance(design.with_length(length0 + change), ref)
    nec = cm.effective_loop(z_short, za_bare) - cm.effective_loop(z_at, za_bare)
    mod = cm.loop_change_on_antenna(za0, rates[0], rates[1], f, design.wire_d, design.spacing, design.feed_gap,
                                    half, change, leg, 0.01)
    alone = (cm.loop_reactance(short, design.wire_d, design.spacing, f)
             - cm.loop_reactance(leg, design.wire_d, design.spacing, f))
    # the best match: NEC's sweeps with the bar at both places; the model on
    # the first bare sweep moved by the element's change
    fr = (design.f_mhz * 0.985, design.f_mhz * 0.03 / (SHIFT_POINTS - 1), SHIFT_POINTS)
    b = design.with_length(length0 + change)
    sweeps = [cd.source_impedances(nec_decks.run_nec2c(cd.built(b, ref, cd.hairpin_wires(b, l, ref, segments_of=short),
                                                                 frequencies=fr)))
              for l in (leg, short)]
    nec_shift = best_match(sweeps[1], design.line) - best_match(sweeps[0], design.line)
    bare = cd.source_impedances(nec_decks.run_nec2c(cd.built(design, ref, frequencies=fr)))

    def model(l, za, f_hz):
        return cm.coupled_impedance_at(za, f_hz, design.wire_d, design.spacing, design.feed_gap, half, l)
    curves = [[(fm, model(l, z + change * complex(*rates), fm * 1e6)) for fm, z in bare] for l in (leg, short)]
    mod_shift = best_match(curves[1], design.line) - best_match(curves[0], design.line)
    return nec, mod, alone, nec_shift * 1e3, mod_shift * 1e3


def coupled(design, za, rates, **fitted):
    return cm.design(za, rates[0], rates[1], design.f_mhz * 1e6, design.line, design.wire_d, design.spacing,
                     design.feed_gap, design.deck.driven_length / 2, **fitted)


def finish(design, za0, rates, length0, change, leg, ref):
    """One finishing step from the element at length0 + change with legs
    `leg`: NEC's Zin there fed to coupling_model.finishing_step. Returns
    the new change (from length0) and leg, the SWR as built before the
    step, and the fitted Zm."""
    zin, s = built_swr(design, length0 + change, leg, ref)
    step = cm.finishing_step(za0, rates[0], rates[1], design.f_mhz * 1e6, design.line, design.wire_d,
                             design.spacing, design.feed_gap, design.deck.driven_length / 2, change, leg, zin)
    if step is None:
        raise RuntimeError("%s: no finishing design from Zin %s" % (design.key, zin))
    return step[0], step[1], s, step[2]


def today(program, work, design, ref, length0):
    """hairpin-sweep's cut list (no coupling) on both routes: [(change, leg)]."""
    f = design.f_mhz
    start, step = f * 0.95, round(f * 0.0007, 2)
    count = int(f * 0.08 / step)
    paths = []
    for k, length in enumerate((length0, length0 + change_step(design))):
        out = nec_decks.run_nec2c(cd.built(design.with_length(length), ref, frequencies=(start, step, count)))
        path = os.path.join(work, "%s_%g_%d.csv" % (design.key, ref.growth, k))
        nec_decks.write_csv(cd.source_impedances(out), path)
        paths.append(path)
    cuts = []
    for extra in ([], ["--after", paths[1], "--changed-by", "%rm" % change_step(design)]):
        command = [program, paths[0], "--frequency", repr(f), "--line", repr(design.line),
                   "--wire", "%rm" % design.wire_d, "--spacing", "%rm" % design.spacing, "--model", "loop",
                   "--element-length", "%rm" % length0, "--json", "-"] + extra
        done = subprocess.run(command, capture_output=True, text=True)
        if done.returncode != 0:
            raise RuntimeError("%s: %s" % (" ".join(command), done.stderr.strip()))
        t = json.loads(done.stdout)["trim"]
        if t.get("element_length_m") is None or t.get("hairpin_leg_length_m") is None:
            cuts.append(None)
        else:
            cuts.append((t["element_length_m"] - length0, t["hairpin_leg_length_m"]))
    return cuts


def nec_best(design, ref, length0, change, leg):
    """NEC's own (element, leg) for Zin = line: Newton steps in NEC."""
    def zin(c, l):
        return built_swr(design, length0 + c, l, ref)[0] - design.line
    for _ in range(6):
        v = zin(change, leg)
        if abs(v) < 0.05:
            break
        jc = (zin(change + 0.002, leg) - v) / 0.002
        jl = (zin(change, leg + 0.002) - v) / 0.002
        det = jc.real * jl.imag - jc.imag * jl.real
        change -= (v.real * jl.imag - v.imag * jl.real) / det
        leg -= (jc.real * v.imag - jc.imag * v.real) / det
    return change, leg


def check_design(program, work, design, failures, rows):
    f = design.f_mhz * 1e6
    length0 = design.deck.driven_length
    for ref in cd.SEGMENTATIONS:
        fine = ref is cd.SEGMENTATIONS[-1]
        where = "%s (segments growing %g)" % (design.key, ref.growth)
        za0 = cd.impedance(design, ref)
        dl = change_step(design)
        zb = cd.impedance(design.with_length(length0 + dl), ref)
        measured = ((zb.real - za0.real) / dl, (zb.imag - za0.imag) / dl)
        line_rate = cm.element_reactance_rate(length0, 2 * design.deck.driven.radius, design.wire_d, f)
        # frequency scaling of the bare sweep (F +- 0.2 %), today's one-sweep rate
        df = design.f_mhz * 0.002
        around = cd.source_impedances(nec_decks.run_nec2c(cd.built(design, ref, frequencies=(design.f_mhz - df, df, 3))))
        scaling = ((around[2][1] - around[0][1]) / (2 * df * 1e6) * f / length0).imag
        row = {"design": design.key, "growth": ref.growth, "za": za0, "rate_nec": measured[1], "rate_line": line_rate,
               "rate_scaling": scaling}
        # 3. the one-sweep rate
        if fine and not abs(line_rate / measured[1] - 1) <= RATE_BOUND:
            failures.append("%s: the line's rate of Xa %.4f ohm/mm, NEC's %.4f" % (where, line_rate / 1e3,
                                                                                    measured[1] / 1e3))
        for route, rates in (("one sweep", (0.0, line_rate)), ("two sweeps", measured)):
            d = coupled(design, za0, rates)
            if d is None:
                failures.append("%s, %s: no design" % (where, route))
                continue
            change, leg, _, zm_model = d
            # 1. the coupling NEC sees at the designed leg, on the bare element as measured
            wires = cd.hairpin_wires(design, leg, ref)
            zh = cd.impedance(design, ref, wires, element=False)
            zm_nec = cm.fitted_mutual(cd.impedance(design, ref, wires), za0, zh)
            xh = cm.loop_reactance(leg, design.wire_d, design.spacing, f)
            if fine and not abs(zm_model - zm_nec) <= ZM_BOUND * xh:
                failures.append("%s, %s: Zm %s in the model, %s in NEC (the loop %.1f ohms)"
                                % (where, route, zm_model, zm_nec, xh))
            # 2. the cut list as built
            _, s = built_swr(design, length0 + change, leg, ref)
            if fine and not s <= SWR_BOUND:
                failures.append("%s, %s: SWR %.3f at F as built" % (where, route, s))
            # 4. finishing steps
            c1, l1, _, zm_fit = finish(design, za0, rates, length0, change, leg, ref)
            c2, l2, s1, _ = finish(design, za0, rates, length0, c1, l1, ref)
            _, s2 = built_swr(design, length0 + c2, l2, ref)
            if fine and not (s1 <= FINISH_BOUNDS[0] and s2 <= FINISH_BOUNDS[1]):
                failures.append("%s, %s: the finishing steps give %.3f then %.3f" % (where, route, s1, s2))
            # 5. the tuning rate on the antenna as the cut list builds it
            t = tuning(design, ref, za0, rates, length0, change, leg)
            if fine and not abs(t[1] - t[0]) <= max(TUNING_BOUND * abs(t[0]), TUNING_FLOOR_OHM):
                failures.append("%s, %s: 1 cm shorter, the loop on the antenna moves %.3f ohms in NEC, %.3f in "
                                "the model" % (where, route, t[0], t[1]))
            if fine and not t[3] * t[4] > 0:
                failures.append("%s, %s: 1 cm shorter, the best match moves %.1f kHz in NEC, %.1f in the model"
                                % (where, route, t[3], t[4]))
            r = dict(row, route=route, change=change, leg=leg, zm_model=zm_model, zm_nec=zm_nec, swr=s,
                     finish=(s1, s2), tuning=t)
            if TABLE:
                r["best"] = nec_best(design, ref, length0, change, leg)
            rows.append(r)
        if TABLE:
            for route, cut in zip(("one sweep", "two sweeps"), today(program, work, design, ref, length0)):
                r = next(x for x in rows if x["design"] == design.key and x["growth"] == ref.growth
                         and x["route"] == route)
                r["today"] = cut
                r["today_swr"] = None if cut is None else built_swr(design, length0 + cut[0], cut[1], ref)[1]


def plain_rates(failures):
    """The line's rate on nec_decks' own antennas, uniform tubes fed on
    their middle segment (no thin section at the feed: a the tube's
    radius), against NEC's between the element and 50 mm shorter."""
    out = []
    for make in (nec_decks.yagi_20m, nec_decks.yagi_6m, nec_decks.dipole_20m):
        deck = make()
        f, length = deck.design_mhz, deck.driven_length
        dl = -0.05 * 14.2 / f
        za, zb = (nec_decks.impedance_at(deck.with_driven_length(x), f) for x in (length, length + dl))
        nec = (zb.imag - za.imag) / dl
        tube = 2 * deck.driven.radius
        line = cm.element_reactance_rate(length, tube, tube, f * 1e6)
        if not abs(line / nec - 1) <= RATE_BOUND:
            failures.append("%s: the line's rate of Xa %.4f ohm/mm, NEC's %.4f" % (deck.name, line / 1e3, nec / 1e3))
        out.append((deck.name, line, nec))
    return out


def check_all(program, work):
    failures, rows = [], []
    for design in cd.designs():
        check_design(program, work, design, failures, rows)
    for name, line, nec in plain_rates(failures):
        print("uniform tube, %-30s rate of Xa: line %.4f, NEC %.4f ohm/mm" % (name, line / 1e3, nec / 1e3))
    print("%-12s %4s %-10s %-15s %7s %6s %7s %6s %6s %-13s %-13s %6s %6s %6s %7s %7s %7s %6s %6s" % (
        "design", "grow", "route", "Za at F", "change", "leg", "rate", "NEC", "scal", "Zm model", "Zm NEC", "SWR",
        "fin 1", "fin 2", "dX NEC", "dX mod", "alone", "df NEC", "df mod"))
    for r in rows:
        print("%-12s %4.2f %-10s %6.2f%+7.2fj %7.1f %6.1f %7.4f %6.4f %6.4f %5.2f%+6.2fj %5.2f%+6.2fj %6.3f %6.3f %6.3f "
              "%7.3f %7.3f %7.3f %6.1f %6.1f" % (
                  r["design"], r["growth"], r["route"], r["za"].real, r["za"].imag, r["change"] * 1e3,
                  r["leg"] * 1e3, r["rate_line"] / 1e3, r["rate_nec"] / 1e3, r["rate_scaling"] / 1e3, r["zm_model"].real, r["zm_model"].imag,
                  r["zm_nec"].real, r["zm_nec"].imag, r["swr"], r["finish"][0], r["finish"][1], *r["tuning"]))
    if TABLE:
        print("%-12s %4s %-10s %-17s %6s %-17s %6s" % ("design", "grow", "route", "today change/leg", "SWR",
                                                      "NEC best", "model"))
        for r in rows:
            cut = r.get("today")
            text = "-" if cut is None else "%7.1f %7.1f" % (cut[0] * 1e3, cut[1] * 1e3)
            print("%-12s %4.2f %-10s %-17s %6s %7.1f %7.1f  %6.3f" % (
                r["design"], r["growth"], r["route"], text,
                "-" if r.get("today_swr") is None else "%.3f" % r["today_swr"],
                r["best"][0] * 1e3, r["best"][1] * 1e3, r["swr"]))
    return failures


if __name__ == "__main__":
    nec_decks.run_check("nec_coupling_", check_all)
