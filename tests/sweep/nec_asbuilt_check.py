#!/usr/bin/python3
"""hairpin-sweep's cut list built in NEC-2 (nec2c): the program itself, run
on sweeps NEC makes, on the antennas of coupling_decks.py at the finer
segmentation (coupling_decks.SEGMENTATIONS[-1]; the coarser with --table
for NEC's spread).

For each antenna:
 1. NEC sweeps the bare element (F +- 4 %), and again with the element
    changed (coupling_nec's change_step); hairpin-sweep, coupled model (the
    default), gives the cut list from one sweep (--element-diameter the
    geometric mean of the tube and the thin feed section) and from two
    (--after, --changed-by);
 2. the antenna built as each cut list says (the element changed by
    coupling.element_change_m from the first sweep's, the legs
    coupling.leg_length_m with the bar there, the gap the spacing): SWR at F
    within 1.2;
 3. NEC's sweep of it: the SWR 2 bandwidth within 10 % of the report's
    trimmed curve (curves.trimmed);
 4. that sweep fed back as --with-hairpin FILE --leg LEN: the antenna
    rebuilt with the bar at finish.leg_length_m and the element changed by
    finish.element_change_m: within 1.1; a second step from a sweep of that,
    within 1.05;
 5. the one-sweep rate of Xa (coupling.rate_x_ohm_per_m) within 15 % of
    NEC's between the two sweeps;
 6. the tuning line: tuning.reactance_change_ohm (the bar 1 cm toward the
    feed, on the antenna as cut) within 10 % of NEC's (the loop's reactance
    as the antenna shows it; 0.1 ohm where it is near zero), the best
    match's shift of NEC's sign;
 7. the --nec cards of the one-sweep run pasted onto the antenna as cut:
    Zin within 1 % of the deck's own hairpin wires at that leg.

Usage: nec_asbuilt_check.py --program PATH [--work DIR] [--table]
(--table: every antenna of coupling_decks, both segmentations, the table of
figures; without it four antennas at the finer: 20 m, 10 m, the 100 mm gap
and the 3 m boom, whose one-sweep cut, SWR 1.155, is the worst.)
With --table, the pasted cards differ from the deck's wires by 1 to 2.6 %
on the 6 m, 15 m and 2-element decks and 8 % on the legs under twice the
spacing (the cards' legs are uniform segments, the deck's graded): those
are the failures --table reports; every other bound holds on every deck.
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
BANDWIDTH_BOUND = 0.10
FINISH_BOUNDS = (1.1, 1.05)
RATE_BOUND = 0.15
TUNING_BOUND = 0.10
TUNING_FLOOR_OHM = 0.1
CARDS_BOUND = 0.01
TABLE = "--table" in sys.argv
if TABLE:
    sys.argv.remove("--table")
QUICK = ("yagi20_20mm", "yagi10", "first_100mm", "boom3m")


def change_step(design):
    return -0.05 * 14.2 / design.f_mhz


def sweep_frequencies(design, points=61, span=0.04):
    f = design.f_mhz
    step = round(2 * span * f / (points - 1), 5)
    return (f - step * (points - 1) / 2, step, points)


def write_sweep(work, name, out):
    path = os.path.join(work, name + ".csv")
    nec_decks.write_csv(cd.source_impedances(out), path)
    return path


def swr(z, line):
    return cd.swr(z, line)


def built(design, ref, length, leg, frequencies=None, segments_of=None):
    b = design.with_length(length)
    return cd.built(b, ref, cd.hairpin_wires(b, leg, ref, segments_of=segments_of), frequencies=frequencies)


def zin_built(design, ref, length, leg, segments_of=None):
    return cd.source_impedances(nec_decks.run_nec2c(built(design, ref, length, leg, segments_of=segments_of)))[0][1]


def program_json(program, design, first, length0, extra):
    tube_d = 2 * design.deck.driven.radius
    command = [program, first, "--frequency", repr(design.f_mhz), "--line", repr(design.line),
               "--wire", "%rm" % design.wire_d, "--spacing", "%rm" % design.spacing,
               "--element-length", "%rm" % length0, "--element-diameter", "%rm" % math.sqrt(tube_d * design.wire_d),
               "--band", "%r-%r" % (design.f_mhz * 0.961, design.f_mhz * 1.039), "--json", "-"] + extra
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError("%s: %s" % (" ".join(command), done.stderr.strip()))
    return json.loads(done.stdout)


def bandwidth(points, line, f_mhz, limit=2.0):
    """The SWR <= limit band around F, edges interpolated linearly (MHz)."""
    s = [swr(z, line) for _, z in points]
    f = [p[0] for p in points]
    k = min(range(len(f)), key=lambda i: abs(f[i] - f_mhz))
    if s[k] > limit:
        return 0.0
    lo = k
    while lo > 0 and s[lo - 1] <= limit:
        lo -= 1
    hi = k
    while hi < len(f) - 1 and s[hi + 1] <= limit:
        hi += 1
    low = f[lo] if lo == 0 else f[lo] - (f[lo] - f[lo - 1]) * (limit - s[lo]) / (s[lo - 1] - s[lo])
    high = f[hi] if hi == len(f) - 1 else f[hi] + (f[hi + 1] - f[hi]) * (limit - s[hi]) / (s[hi + 1] - s[hi])
    return high - low


def best_match(points, line):
    g = [abs((z - line) / (z + line)) ** 2 for _, z in points]
    k = min(range(1, len(g) - 1), key=lambda i: g[i])
    f0, f1 = points[k - 1][0], points[k][0]
    a, b, c = g[k - 1], g[k], g[k + 1]
    denom = a - 2 * b + c
    return f1 if denom <= 0 else f1 + 0.5 * (f1 - f0) * (a - c) / denom


def nec_tuning(design, ref, length, leg):
    """NEC's loop on the antenna (the shunt that takes the bare element to
    Zin) 1 cm shorter less as cut, and the best match's shift (kHz)."""
    short = leg - 0.01
    z_at = zin_built(design, ref, length, leg, segments_of=short)
    z_short = zin_built(design, ref, length, short, segments_of=short)
    za = cd.impedance(design.with_length(length), ref)
    dx = cm.effective_loop(z_short, za) - cm.effective_loop(z_at, za)
    fr = (design.f_mhz * 0.985, design.f_mhz * 0.03 / 14, 15)
    sweeps = [cd.source_impedances(nec_decks.run_nec2c(built(design, ref, length, x, frequencies=fr,
                                                             segments_of=short))) for x in (leg, short)]
    return dx, (best_match(sweeps[1], design.line) - best_match(sweeps[0], design.line)) * 1e3


def pasted_cards(nec_path, x0):
    """The program's GW cards of the legs, the bar and any joins (tags
    901-906 but 904), moved to the driven element's x."""
    cards = []
    with open(nec_path) as f:
        for line in f:
            fields = line.split()
            if len(fields) == 10 and fields[0] == "GW" and fields[1] in ("901", "902", "903", "905", "906"):
                v = [float(x) for x in fields[3:]]
                v[0] += x0
                v[3] += x0
                cards.append("GW %s %s %r %r %r %r %r %r %r" % (fields[1], fields[2], *v))
    return cards


def check_design(program, work, design, ref, failures, rows):
    fine = ref is cd.SEGMENTATIONS[-1]
    where = "%s (segments growing %g)" % (design.key, ref.growth)
    length0 = design.deck.driven_length
    dl = change_step(design)
    fr = sweep_frequencies(design)
    tag = "%s_%g" % (design.key, ref.growth)
    first = write_sweep(work, tag + "_bare", nec_decks.run_nec2c(cd.built(design, ref, frequencies=fr)))
    second = write_sweep(work, tag + "_changed",
                         nec_decks.run_nec2c(cd.built(design.with_length(length0 + dl), ref, frequencies=fr)))
    za = cd.impedance(design, ref)
    zb = cd.impedance(design.with_length(length0 + dl), ref)
    nec_rate = (zb.imag - za.imag) / dl
    nec_path = os.path.join(work, tag + "_cards.nec")
    routes = (("one sweep", ["--nec", nec_path]),
              ("two sweeps", ["--after", second, "--changed-by", "%rm" % dl]))

    def bound(ok, text):
        if fine and not ok:
            failures.append("%s, %s" % (where, text))

    for route, extra in routes:
        j = program_json(program, design, first, length0, extra)
        c = j["coupling"]
        change, leg = c["element_change_m"], c["leg_length_m"]
        row = {"design": design.key, "growth": ref.growth, "route": route, "change": change, "leg": leg,
               "rate": c["rate_x_ohm_per_m"], "nec_rate": nec_rate, "zm": complex(c["mutual_r_ohm"], c["mutual_x_ohm"])}
        if route == "one sweep":
            bound(abs(c["rate_x_ohm_per_m"] / nec_rate - 1) <= RATE_BOUND,
                  "the one-sweep rate of Xa %.4f ohm/mm, NEC's %.4f" % (c["rate_x_ohm_per_m"] / 1e3, nec_rate / 1e3))
        # the antenna as the cut list says, and NEC's sweep of it
        out = nec_decks.run_nec2c(built(design, ref, length0 + change, leg, frequencies=fr))
        points = cd.source_impedances(out)
        z = min(points, key=lambda p: abs(p[0] - design.f_mhz))
        if abs(z[0] - design.f_mhz) > 1e-6:
            raise RuntimeError("%s: F is not a point of the sweep" % where)
        row["swr"] = swr(z[1], design.line)
        bound(row["swr"] <= SWR_BOUND, "%s: SWR %.3f at F as built" % (route, row["swr"]))
        band = j["curves"]["trimmed"]["bands"][0]
        row["band_report"] = band["width_hz"] / 1e3 if band["found"] else 0.0
        row["band_nec"] = bandwidth(points, design.line, design.f_mhz) * 1e3
        bound(abs(row["band_nec"] / row["band_report"] - 1) <= BANDWIDTH_BOUND if row["band_report"] else False,
              "%s: the SWR 2 band as built %.1f kHz, the report's %.1f" % (route, row["band_nec"], row["band_report"]))
        # two finishing steps, each from NEC's sweep with the hairpin fitted
        now_change, now_leg, path = change, leg, write_sweep(work, tag + "_" + route[:3] + "_fitted0", out)
        row["finish"] = []
        for step in (1, 2):
            jf = program_json(program, design, first, length0,
                              (extra if route == "two sweeps" else []) +
                              ["--with-hairpin", path, "--leg", "%rm" % now_leg])
            f = jf["finish"]
            now_change += f["element_change_m"]
            now_leg = f["leg_length_m"]
            fr3 = (design.f_mhz - 0.001, 0.001, 3)
            out = nec_decks.run_nec2c(built(design, ref, length0 + now_change, now_leg, frequencies=fr3))
            path = write_sweep(work, tag + "_" + route[:3] + "_fitted%d" % step, out)
            s = swr(cd.source_impedances(out)[1][1], design.line)
            row["finish"].append((s, now_leg, now_change, f["fitted_mutual_x_ohm"]))
            bound(s <= FINISH_BOUNDS[step - 1], "%s: finishing step %d gives SWR %.3f" % (route, step, s))
        # the tuning line on the antenna as cut
        t = j["tuning"]
        nec_dx, nec_shift = nec_tuning(design, ref, length0 + change, leg)
        row["tuning"] = (t["reactance_change_ohm"], nec_dx, (t["best_match_shift_hz"] or 0.0) / 1e3, nec_shift)
        bound(abs(t["reactance_change_ohm"] - nec_dx) <= max(TUNING_BOUND * abs(nec_dx), TUNING_FLOOR_OHM),
              "%s: 1 cm toward the feed, the loop on the antenna %.3f ohms in the report, %.3f in NEC"
              % (route, t["reactance_change_ohm"], nec_dx))
        bound(t["best_match_shift_hz"] is not None and t["best_match_shift_hz"] * nec_shift > 0,
              "%s: the best match moves %s kHz in the report, %.1f in NEC"
              % (route, row["tuning"][2], nec_shift))
        # the --nec cards pasted
        if route == "one sweep":
            b = design.with_length(length0 + change)
            z_cards = cd.impedance(b, ref, pasted_cards(nec_path, b.deck.driven.x))
            z_own = zin_built(design, ref, length0 + change, leg)
            row["cards"] = abs(z_cards - z_own) / abs(z_own)
            bound(row["cards"] <= CARDS_BOUND, "the pasted --nec cards give %s, the deck's own wires %s"
                  % (z_cards, z_own))
        rows.append(row)


def check_all(program, work):
    failures, rows = [], []
    refs = cd.SEGMENTATIONS if TABLE else cd.SEGMENTATIONS[-1:]
    for design in cd.designs():
        if not TABLE and design.key not in QUICK:
            continue
        for ref in refs:
            check_design(program, work, design, ref, failures, rows)
    print("%-12s %4s %-10s %7s %6s %6s %6s %6s %7s %7s %-23s %-16s %-16s" % (
        "design", "grow", "route", "change", "leg", "rate", "NEC", "SWR", "bw rep", "bw NEC", "finish 1 / 2",
        "bar 1cm rep/NEC", "shift kHz r/N"))
    for r in rows:
        print("%-12s %4.2f %-10s %7.1f %6.1f %6.4f %6.4f %6.3f %7.1f %7.1f %6.3f / %6.3f        %6.3f %6.3f    %6.1f %6.1f%s" % (
            r["design"], r["growth"], r["route"], r["change"] * 1e3, r["leg"] * 1e3, r["rate"] / 1e3,
            r["nec_rate"] / 1e3, r["swr"], r["band_report"], r["band_nec"], r["finish"][0][0], r["finish"][1][0],
            r["tuning"][0], r["tuning"][1], r["tuning"][2], r["tuning"][3],
            "" if "cards" not in r else "  cards %.2f %%" % (100 * r["cards"])))
    return failures


if __name__ == "__main__":
    nec_decks.run_check("nec_asbuilt_", check_all)
