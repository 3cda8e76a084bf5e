"""The antennas of the coupling check (nec_coupling_check.py) and the hairpin
built on them as wires, for nec2c.

Each Design is a deck of nec_decks.py with the frequency F, the line and
the hairpin's wire and spacing; built(...) writes the antenna as the cut
list builds it: the driven element split at its feed and graded toward it
(nec_decks.split_driven_cards, its centre section of the hairpin's wire),
a feed wire of that wire across the gap (the source on its middle
segment), and the legs (along -x, in the element's plane) and the bar.
"""

import dataclasses
import math

import nec_decks

FEED_SEGMENTS = 3
# The two segmentations every figure is given at, coarse then fine.
SEGMENTATIONS = (nec_decks.REFINEMENTS[1], nec_decks.REFINEMENTS[2])


@dataclasses.dataclass(frozen=True)
class Design:
    key: str
    deck: object
    f_mhz: float
    line: float
    wire_d: float
    spacing: float
    gap: float = None

    @property
    def feed_gap(self):
        return self.spacing if self.gap is None else self.gap

    def with_length(self, length):
        return dataclasses.replace(self, deck=self.deck.with_driven_length(length))


def _scaled(deck, k, radius, name, mhz):
    tubes = tuple(dataclasses.replace(t, x=t.x * k, length=t.length * k, radius=radius) for t in deck.tubes)
    return nec_decks.Deck(name, tubes, deck.driven_tag, mhz)


def _with_radius(deck, radius, name):
    return nec_decks.Deck(name, tuple(dataclasses.replace(t, radius=radius) for t in deck.tubes),
                          deck.driven_tag, deck.design_mhz)


def designs():
    Tube = nec_decks.Tube
    y20 = nec_decks.yagi_20m()
    two_el = nec_decks.Deck("2-element Yagi for 14.2 MHz, reflector 1.0 m behind",
                            (Tube(1, -1.0, 10.72, 0.0125, 21), Tube(2, 0.0, 10.0, 0.0125, 21)), 2, 14.2)
    short_boom = nec_decks.Deck("3-element Yagi for 14.2 MHz on a 3 m boom",
                                (Tube(1, -1.5, 10.72, 0.0125, 21), Tube(2, 0.0, 10.0, 0.0125, 21),
                                 Tube(3, 1.5, 9.9, 0.0125, 21)), 2, 14.2)
    return [
        Design("yagi20_20mm", _with_radius(y20, 0.010, "3-element Yagi for 14.2 MHz, 20 mm tubes"),
               14.20, 50.0, 0.004, 0.050),
        Design("yagi10", _scaled(y20, 0.5, 0.006, "3-element Yagi for 28.4 MHz, 12 mm tubes", 28.4),
               28.40, 50.0, 0.002, 0.025),
        Design("yagi6", nec_decks.yagi_6m(), 50.10, 50.0, 0.004, 0.050),
        Design("two_el", two_el, 14.15, 50.0, 0.006, 0.100),
        Design("boom3m", short_boom, 14.10, 50.0, 0.002, 0.025),
        Design("first_100mm", y20, 14.05, 50.0, 0.006, 0.100),
        Design("dipole75", nec_decks.thin_driven(nec_decks.dipole_20m(10.1), 0.002), 14.20, 75.0, 0.004, 0.025),
        Design("yagi15", _scaled(y20, 14.2 / 21.2, 0.008, "3-element Yagi for 21.2 MHz, 16 mm tubes", 21.2),
               21.20, 50.0, 0.004, 0.050),
        Design("short_legs", nec_decks.yagi_6m(), 50.10, 50.0, 0.006, 0.100),
    ]


def _graded_both(length, first, growth, longest):
    """Segments over `length`, growing from `first` at both ends toward the middle."""
    half = nec_decks._graded(length / 2, first, growth, longest)
    return half + half[::-1]


def hairpin_wires(design, leg, refinement, bar_at=None, segments_of=None):
    """GW cards of the legs (tags 901, 902, along -x from the terminals) and
    the bar (903) at `bar_at` (default the legs' end). With segments_of, the
    legs are cut into the segments of legs that long, stretched to these:
    a bar slid by a little keeps NEC's segmentation, so that the change is
    the slide's alone."""
    t = design.deck.driven
    s2 = design.spacing / 2
    r = design.wire_d / 2
    feed_seg = design.feed_gap / feed_segments(design)
    wavelength = 299.792458 / design.f_mhz
    longest = max(refinement.longest_wavelengths * wavelength, 8 * r)
    bar_at = leg if bar_at is None else bar_at
    cards = []
    for tag, y in ((901, s2), (902, -s2)):
        x = t.x
        base = bar_at if segments_of is None else segments_of
        for p in _graded_both(base, feed_seg, refinement.growth, longest):
            p *= bar_at / base
            cards.append("GW %d 1 %r %r 0 %r %r 0 %r" % (tag, x, y, x - p, y, r))
            x -= p
    n = max(1, int(design.spacing / (8 * r)))
    n = min(n, feed_segments(design))
    cards.append("GW 903 %d %r %r 0 %r %r 0 %r" % (n, t.x - bar_at, s2, t.x - bar_at, -s2, r))
    return cards


def feed_segments(design):
    """3 feed segments, or 1 where a third of the gap is under 8 radii."""
    return FEED_SEGMENTS if design.feed_gap / FEED_SEGMENTS >= 8 * design.wire_d / 2 else 1


def feed_card(design):
    t = design.deck.driven
    g2 = design.feed_gap / 2
    return "GW 900 %d %r %r 0 %r %r 0 %r" % (feed_segments(design), t.x, -g2, t.x, g2, design.wire_d / 2)


def built(design, refinement, wires=(), frequencies=None, element=True, extra=()):
    """The deck: the antenna (element split at the feed) or, element False,
    the feed wire and the wires alone in free space."""
    f = design.f_mhz
    start, step, count = frequencies or (f, 0.0, 1)
    lines = ["CM %s, hairpin as wires" % design.deck.name, "CE"]
    if element:
        deck = design.deck
        lines += [t.card() for t in deck.tubes if t.tag != deck.driven_tag]
        lines += nec_decks.split_driven_cards(deck, design.feed_gap, design.wire_d / 2,
                                              design.feed_gap / feed_segments(design), refinement)
    lines += [feed_card(design)] + list(wires) + ["GE 0"] + list(extra)
    lines += ["EX 0 900 %d 0 1 0" % (feed_segments(design) // 2 + 1), "FR 0 %d 0 0 %r %r" % (count, start, step),
              "XQ", "EN"]
    return "\n".join(lines) + "\n"


source_impedances = nec_decks.source_impedances


def impedance(design, refinement, wires=(), element=True):
    return source_impedances(nec_decks.run_nec2c(built(design, refinement, wires, element=element)))[0][1]


def swr(z, line):
    g = abs((z - line) / (z + line))
    return (1 + g) / (1 - g)
