"""The coupling between the hairpin's loop and the driven element at their
shared feed gap: a reference in Python for src/sweep/model/coupling.h,
importable by the NEC-2 checks (nec_coupling_check.py).

The circuit. The feed line meets the antenna across the gap between the
element's halves; from there two branches close the circuit: the element
(its halves, Za as measured across the gap alone) and the hairpin's loop
(its legs and bar, Zh alone). Both share the feed connection across the gap
and each one's current links the other's flux, so that

  Zin = (Za Zh - Zm^2) / (Za + Zh - 2 Zm)  =  Zm + (Za - Zm) || (Zh - Zm),

a T network whose common arm Zm is everything the two branches share. With
partial inductances (every straight piece of conductor its own, mutual ones
between pieces; the loop's flux as the sum of its pieces'), feed f across
the gap, element e (its two halves), legs and bar b, and each branch's
current through f, Zm = j omega (Lff + Mfe + Mfb + Meb): the feed
connection's own partial inductance, its mutual with the element's halves
(collinear with it, positive) and with the bar (antiparallel, negative), and
the element's with the bar (antiparallel, negative). The legs are
perpendicular to all three and add nothing. The element's halves run out
of the gap on the feed's line; the parts far from the gap couple to the
feed and to the bar alike and cancel, so the element counts only within a
few leg lengths of the gap, where its current is the terminal current (a
sine standing wave from the tips, within 5 % of the terminal's over the
leg length on every deck here).

With uniform currents every term is the closed form of two parallel
filaments (Rosa, Grover): for pieces [a1, b1] and [a2, b2] along y, D
apart, (mu0 / 4 pi) [G(b2 - a1) - G(a2 - a1) - G(b2 - b1) + G(a2 - b1)],
G(u) = u asinh(u / D) - sqrt(u^2 + D^2) (D = 0: u ln|u| - |u|); a piece's
partial self-inductance is its mutual with itself at D its radius.

Examples (S = gap = 50 mm, 4 mm wire, 14.2 MHz, legs 300 mm, element half
5 m): mutual_inductance(...) about 0.10 uH, Zm about j 9 ohms.
"""

import cmath
import math

MU0_4PI = 1e-7
C = 299792458.0


def _g(u, d):
    if d == 0.0:
        return 0.0 if u == 0.0 else abs(u) * math.log(abs(u)) - abs(u)
    return u * math.asinh(u / d) - math.hypot(u, d)


def parallel(a1, b1, a2, b2, d):
    """Partial mutual inductance (H) of two parallel filaments along y, one
    over [a1, b1], the other over [a2, b2], d apart, currents alike."""
    return MU0_4PI * (_g(b2 - a1, d) - _g(a2 - a1, d) - _g(b2 - b1, d) + _g(a2 - b1, d))


def self_partial(length, radius):
    """A straight round wire's partial self-inductance (H), current on its surface."""
    return parallel(0.0, length, 0.0, length, radius)


def coupling_inductances(gap, spacing, wire_d, leg, element_half):
    """The terms of the shared inductance (H): Lff, Mfe, Mfb, Meb.

    The feed over [-gap/2, gap/2] at x = 0; the element's halves over
    [gap/2, element_half] and its mirror; the bar over [-S/2, S/2] at
    x = -leg, its current the other way."""
    r = wire_d / 2
    g2 = gap / 2
    lff = self_partial(gap, r)
    mfe = 2 * parallel(-g2, g2, g2, element_half, 0.0)
    mfb = -parallel(-g2, g2, -spacing / 2, spacing / 2, leg)
    meb = -2 * parallel(g2, element_half, -spacing / 2, spacing / 2, leg)
    return lff, mfe, mfb, meb


def mutual_inductance(gap, spacing, wire_d, leg, element_half):
    return sum(coupling_inductances(gap, spacing, wire_d, leg, element_half))


def mutual_impedance(f_hz, gap, spacing, wire_d, leg, element_half):
    """Zm (ohms) at f_hz."""
    return 2j * math.pi * f_hz * mutual_inductance(gap, spacing, wire_d, leg, element_half)


def two_branch(za, zh, zm):
    """The input impedance of the element and the loop across one gap."""
    return (za * zh - zm * zm) / (za + zh - 2 * zm)


def fitted_mutual(zin, za, zh):
    """Zm from the three measured: the root of the two-branch formula
    nearer zero."""
    root = cmath.sqrt((zin - za) * (zin - zh))
    a, b = zin + root, zin - root
    return a if abs(a) < abs(b) else b


# --- the loop alone, as src/sweep/model/physical_loop.h ---

def _fm(l, d):
    return l * math.asinh(l / d) - l * l / (math.hypot(l, d) + d)


def loop_inductance(leg, wire_d, spacing):
    a = wire_d / 2
    return 4e-7 * (_fm(leg, a) + _fm(spacing, a) - _fm(leg, spacing) - _fm(spacing, leg))


def loop_reactance(leg, wire_d, spacing, f_hz, vf=1.0):
    per_m = 4e-7 * math.log(2 * spacing / wire_d)
    v = vf * C
    leff = loop_inductance(leg, wire_d, spacing) / per_m
    return per_m * v * math.tan(2 * math.pi * f_hz * leff / v)


def leg_for(x, wire_d, spacing, f_hz, vf=1.0):
    """The leg whose loop alone has reactance x (bisection)."""
    lo, hi = wire_d, 0.05
    while loop_reactance(hi, wire_d, spacing, f_hz, vf) < x:
        hi *= 2
        if hi > C / f_hz:
            return None
    for _ in range(200):
        mid = (lo + hi) / 2
        if mid <= lo or mid >= hi:
            break
        if loop_reactance(mid, wire_d, spacing, f_hz, vf) < x:
            lo = mid
        else:
            hi = mid
    return hi


# --- the design with the coupling ---

# The part of the shared impedance that follows the element's own: NEC-2's
# junction of the feed wire, the element and the legs at each terminal
# moves the element's share of the current by a few per cent. Fitted: Re Zm
# is -0.01 to -0.03 Ra on the decks of nec_coupling_check.py with a
# three-segment feed wire, -0.05 Ra with a one-segment one (the dipole);
# -0.03 Za is taken.
ELEMENT_SHARE = -0.03


def shared(f_hz, gap, spacing, wire_d, leg, element_half, za, share=ELEMENT_SHARE):
    return mutual_impedance(f_hz, gap, spacing, wire_d, leg, element_half) + share * za


def required_element(zh, zg, line, share=ELEMENT_SHARE):
    """The element's Za that, with the loop zh and the shared impedance
    zg + share Za, gives Zin = line: Za - Zm = 1 / (1 / (line - Zm) - 1 /
    (zh - Zm)), Zm taken from the Za before (a few fixed-point steps; the
    share is small)."""
    za = complex(line / 2, 0)
    for _ in range(60):
        zm = zg + share * za
        new = 1 / (1 / (line - zm) - 1 / (zh - zm)) + zm
        if abs(new - za) < 1e-12 * abs(new):
            return new
        za = new
    return za


def design(za, rate_r, rate_x, f_hz, line, wire_d, spacing, gap, element_half, share=ELEMENT_SHARE, vf=1.0,
           fitted_zm=None, fitted_leg=None):
    """The element change d (m) and the leg (m) that match the antenna as
    built at f_hz: Za(d) = za + d (rate_r + j rate_x) (rates per metre),
    Zh the loop alone, Zm the shared impedance; Zin(d, leg) = line.

    For each leg the element's required Za is closed form
    (required_element); d follows from its reactance, and the leg is the
    root of Re Za_required(leg) = Ra(d(leg)) nearest the leg without the
    coupling, on a grid of legs closed in by bisection. Returns (d, leg,
    Za(d), Zm), or None without a root.

    With a fitted Zm (from a sweep with the hairpin fitted, legs
    fitted_leg), Zm(leg) is it moved by the geometry's change from
    fitted_leg."""
    def geometric(leg):
        if fitted_zm is None:
            return mutual_impedance(f_hz, gap, spacing, wire_d, leg, element_half)
        return (fitted_zm - share * za + mutual_impedance(f_hz, gap, spacing, wire_d, leg, element_half)
                - mutual_impedance(f_hz, gap, spacing, wire_d, fitted_leg, element_half))

    def miss(leg):
        zh = 1j * loop_reactance(leg, wire_d, spacing, f_hz, vf)
        zg = geometric(leg)
        req = required_element(zh, zg, line, share)
        d = (req.imag - za.imag) / rate_x
        return req.real - (za.real + rate_r * d), d, req
    ra = za.real
    if not 0 < ra < line:
        return None
    leg0 = leg_for(line * ra / math.sqrt(ra * (line - ra)), wire_d, spacing, f_hz, vf)
    quarter = C / f_hz / 4
    grid = [leg0 * 1.05 ** k for k in range(-60, 61) if 2 * wire_d < leg0 * 1.05 ** k < quarter * 0.9]
    values = [miss(g)[0] for g in grid]
    best = None
    for a, b, va, vb in zip(grid, grid[1:], values, values[1:]):
        if va == 0 or va * vb < 0:
            if best is None or abs(math.log(a / leg0)) < abs(math.log(best[0] / leg0)):
                best = (a, b, va)
    if best is None:
        return None
    a, b, va = best
    for _ in range(100):
        m = (a + b) / 2
        vm = miss(m)[0]
        if (vm < 0) == (va < 0):
            a, va = m, vm
        else:
            b = m
    leg = (a + b) / 2
    _, d, req = miss(leg)
    return d, leg, req, geometric(leg) + share * req


# --- the element's own rate, for one sweep ---

MU0_C_PI = 4e-7 * C  # (mu0 c / pi), 119.9 ohms


def element_reactance_rate(length, tube_d, feed_d, f_hz):
    """dXa/dL (ohms per metre of the whole element) of the element alone as
    a line opened at its tips (Schelkunoff): Xa = -Zc cot(k h), h = L/2,
    Zc = (mu0 c / pi) (ln(2 h / a) - 1), a the geometric mean of the tube's
    radius and the element's at the feed (the current's maximum is at the
    feed); dXa/dL = Zc k / (2 sin^2(k h))."""
    k = 2 * math.pi * f_hz / C
    h = length / 2
    a = math.sqrt(tube_d * feed_d) / 2
    zc = MU0_C_PI * (math.log(2 * h / a) - 1)
    return zc * k / (2 * math.sin(k * h) ** 2)



# --- the finishing sweep and the tuning on the antenna ---

def finishing_step(za, rate_r, rate_x, f_hz, line, wire_d, spacing, gap, element_half, change, leg, zin,
                   share=ELEMENT_SHARE, vf=1.0):
    """From a sweep with the hairpin fitted (legs `leg`, the element changed
    by `change` from the one of the first sweep, whose Za at F is za): NEC's
    or the analyzer's Zin at F. The element's Za now is predicted by the
    rates, the loop's by its model; the Zm that makes Zin is fitted, and
    the design solved again with it (moved with the geometry as the leg
    changes). Returns (change from the first element, leg, fitted Zm), or
    None."""
    za_now = za + change * complex(rate_r, rate_x)
    zh = 1j * loop_reactance(leg, wire_d, spacing, f_hz, vf)
    zm = fitted_mutual(zin, za_now, zh)
    step = design(za_now, rate_r, rate_x, f_hz, line, wire_d, spacing, gap, element_half, share, vf,
                  fitted_zm=zm, fitted_leg=leg)
    if step is None:
        return None
    return change + step[0], step[1], zm


def effective_loop(zin, za):
    """The loop's reactance as the antenna shows it: the shunt reactance
    that takes the bare element's za to zin."""
    return (1 / (1 / zin - 1 / za)).imag


def loop_change_on_antenna(za, rate_r, rate_x, f_hz, wire_d, spacing, gap, element_half, change, leg, slide,
                           share=ELEMENT_SHARE, vf=1.0):
    """The tuning rate on the antenna as built (element changed by `change`,
    legs `leg`): the change of the loop's reactance as the antenna shows it
    when the bar slides `slide` toward the feed."""
    zad = za + change * complex(rate_r, rate_x)

    def zin(l):
        zm = shared(f_hz, gap, spacing, wire_d, l, element_half, zad, share)
        return two_branch(zad, 1j * loop_reactance(l, wire_d, spacing, f_hz, vf), zm)
    return effective_loop(zin(leg - slide), zad) - effective_loop(zin(leg), zad)


def coupled_impedance_at(za_f, f_hz, wire_d, spacing, gap, element_half, leg, share=ELEMENT_SHARE, vf=1.0):
    """Zin at f_hz with the element's za_f there (no fitted Zm)."""
    zm = shared(f_hz, gap, spacing, wire_d, leg, element_half, za_f, share)
    return two_branch(za_f, 1j * loop_reactance(leg, wire_d, spacing, f_hz, vf), zm)
