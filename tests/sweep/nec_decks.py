"""The antennas the NEC-2 checks are run on, written here as decks, and nec2c.

Three models, in free space, every element a straight tube along y with
its source on the middle segment (segments at least 8 tube radii long, as
NEC-2's thin-wire kernel needs):

  dipole_20m()  a lone dipole for 14.2 MHz, 25 mm tube
  yagi_20m()    a 3-element Yagi for 14.2 MHz (reflector, driven element,
                director on a 6.2 m boom along x), 25 mm tubes
  yagi_6m()     the same Yagi scaled to 50.1 MHz, 10 mm tubes

The driven elements are shorter than resonance, as a hairpin match wants
them: at F the Yagis' feed points are a resistance below 50 ohms with a
capacitive reactance (nec2c 1.3: the 20 m Yagi 21.169 - j14.128, the 6 m
Yagi 17.743 - j8.3812, the dipole 68.012 - j17.494 ohms), but less
capacitive than a 50-ohm hairpin match needs, so that the element is to
be shortened, as a builder who cut it long finds it. Each model takes the
driven element's length (tip to tip) so that a trim can be modelled.

  deck = yagi_20m()
  text = deck.cards(14.0, 0.01, 41)                 # 14.00 to 14.40 MHz
  out = run_nec2c(text)                             # nec2c's printed output
  points = input_impedances(out, *deck.printed_feed)  # [(f_mhz, complex Z)]
  write_csv(points, "sweep.csv")                    # for hairpin-sweep

Also: Deck.cards(..., extra=["TL ..."]) adds cards after the geometry (a
network across the feed), and Deck.with_driven_length(L) the same antenna
with another driven element.

For the hairpin as real wires: thin_driven(deck, r) the same antenna with
its driven element of the hairpin's wire radius r, and split_driven_cards
that element split at its feed, graded toward the feed gap at a
Refinement (REFINEMENTS, coarse to fine) so that the junction of the feed
wire, the legs and the element's halves is one of equal radii and equal
segments, as NEC-2 models reliably.
"""

import argparse
import dataclasses
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile


@dataclasses.dataclass(frozen=True)
class Tube:
    """A straight wire from (x, -half) to (x, +half), at z = 0."""
    tag: int
    x: float
    length: float
    radius: float
    segments: int

    def card(self):
        h = self.length / 2
        return "GW %d %d %r %r 0 %r %r 0 %r" % (self.tag, self.segments, self.x, -h, self.x, h, self.radius)


@dataclasses.dataclass(frozen=True)
class Deck:
    name: str
    tubes: tuple
    driven_tag: int
    design_mhz: float

    @property
    def driven(self):
        return next(t for t in self.tubes if t.tag == self.driven_tag)

    @property
    def feed(self):
        """(tag, segment) of the source: the driven element's middle segment."""
        return self.driven_tag, self.driven.segments // 2 + 1

    @property
    def printed_feed(self):
        """The source as nec2c's table of input parameters prints it: the
        tag, and the segment counted over the whole model."""
        before = sum(t.segments for t in self.tubes if t.tag < self.driven_tag)
        return self.driven_tag, before + self.feed[1]

    @property
    def driven_length(self):
        return self.driven.length

    def with_driven_length(self, length):
        tubes = tuple(dataclasses.replace(t, length=length) if t.tag == self.driven_tag else t
                      for t in self.tubes)
        return dataclasses.replace(self, tubes=tubes)

    def cards(self, start_mhz, step_mhz, count, extra=(), geometry=()):
        """The whole deck: the tubes (and any further GW cards in geometry),
        free space, then the extra cards (TL, LD, ...), the source and the
        frequencies start, start + step, ... (count of them)."""
        for t in self.tubes:
            if t.length / t.segments < 8 * t.radius:
                raise ValueError("%s: tube %d has segments shorter than 8 radii" % (self.name, t.tag))
        lines = ["CM %s" % self.name, "CE"]
        lines += [t.card() for t in self.tubes]
        lines += list(geometry)
        lines += ["GE 0"]
        lines += list(extra)
        tag, seg = self.feed
        lines += ["EX 0 %d %d 0 1 0" % (tag, seg),
                  "FR 0 %d 0 0 %r %r" % (count, start_mhz, step_mhz),
                  "XQ", "EN"]
        return "\n".join(lines) + "\n"


def dipole_20m(driven_length=9.90):
    return Deck("dipole for 14.2 MHz", (Tube(1, 0.0, driven_length, 0.0125, 21),), 1, 14.2)


def yagi_20m(driven_length=10.0):
    return Deck("3-element Yagi for 14.2 MHz",
                (Tube(1, -3.2, 10.72, 0.0125, 21),
                 Tube(2, 0.0, driven_length, 0.0125, 21),
                 Tube(3, 3.0, 9.66, 0.0125, 21)),
                2, 14.2)


def yagi_6m(driven_length=None):
    """yagi_20m scaled by 14.2 / 50.1, with 10 mm tubes."""
    k = 14.2 / 50.1
    base = yagi_20m()
    tubes = tuple(dataclasses.replace(t, x=t.x * k, length=t.length * k, radius=0.005) for t in base.tubes)
    deck = Deck("3-element Yagi for 50.1 MHz", tubes, 2, 50.1)
    return deck if driven_length is None else deck.with_driven_length(driven_length)


def have_nec2c():
    return shutil.which("nec2c") is not None


def run_nec2c(deck_text, work=None):
    """nec2c on the deck; its output file's text."""
    own = work is None
    work = tempfile.mkdtemp(prefix="nec-") if own else work
    try:
        deck_path = os.path.join(work, "model.nec")
        out_path = os.path.join(work, "model.out")
        with open(deck_path, "w") as f:
            f.write(deck_text)
        nec2c_files(deck_path, out_path, check=True)
        with open(out_path) as f:
            return f.read()
    finally:
        if own:
            shutil.rmtree(work, ignore_errors=True)


def nec2c_files(deck_path, out_path, check=False):
    """nec2c -i deck_path -o out_path; the finished process (its return code,
    its standard error as text).

    With HAIRPIN_NEC2C_CACHE naming a folder, an output that the same nec2c
    (the same file, size and time) wrote before for the same deck is copied
    from there instead, and a new one is kept there: the test stages check
    several builds of the program against the same decks, and nec2c, the
    reference, need not compute the same antenna for each.

      nec2c_files("w/model.nec", "w/model.out").returncode  ->  0
    """
    command = ["nec2c", "-i", deck_path, "-o", out_path]
    cache = os.environ.get("HAIRPIN_NEC2C_CACHE")
    if not cache:
        return subprocess.run(command, check=check, capture_output=True, text=True)
    program = os.path.realpath(shutil.which("nec2c") or "nec2c")
    key = hashlib.sha256()
    if os.path.exists(program):
        status = os.stat(program)
        key.update(("%s %d %d\n" % (program, status.st_size, status.st_mtime_ns)).encode())
    with open(deck_path, "rb") as deck:
        key.update(deck.read())
    kept = os.path.join(cache, key.hexdigest() + ".out")
    if os.path.exists(kept):
        shutil.copyfile(kept, out_path)
        return subprocess.CompletedProcess(command, 0, "", "")
    done = subprocess.run(command, check=check, capture_output=True, text=True)
    if done.returncode == 0 and os.path.exists(out_path):
        # Written aside and renamed, so that a check running beside this
        # one never reads half an output.
        os.makedirs(cache, exist_ok=True)
        handle, aside = tempfile.mkstemp(dir=cache, suffix=".part")
        os.close(handle)
        shutil.copyfile(out_path, aside)
        os.replace(aside, kept)
    return done


_FREQUENCY = re.compile(r"FREQUENCY\s*[:=]\s*([-+0-9.E]+)\s*MHZ", re.IGNORECASE)


def input_impedances(out_text, tag, seg):
    """[(f_mhz, complex Z)] of the source at tag/seg (seg as printed: counted
    over the whole model), one per frequency, as printed (5 digits). Written apart from the program's own reader, as a
    reference for it."""
    points = []
    f_mhz = None
    lines = out_text.splitlines()
    for i, line in enumerate(lines):
        m = _FREQUENCY.search(line)
        if m:
            f_mhz = float(m.group(1))
            continue
        if "ANTENNA INPUT PARAMETERS" in line:
            for row in lines[i + 3:]:
                fields = row.split()
                if len(fields) < 11:
                    break
                if int(fields[0]) == tag and int(fields[1]) == seg:
                    points.append((f_mhz, complex(float(fields[6]), float(fields[7]))))
    return points


def source_impedances(out_text):
    """[(f_mhz, Z)] of a deck's one source, one per frequency (the first row
    of each table of input parameters)."""
    points, f_mhz = [], None
    lines = out_text.splitlines()
    for i, line in enumerate(lines):
        m = _FREQUENCY.search(line)
        if m:
            f_mhz = float(m.group(1))
        elif "ANTENNA INPUT PARAMETERS" in line:
            fields = lines[i + 3].split()
            points.append((f_mhz, complex(float(fields[6]), float(fields[7]))))
    if not points:
        raise RuntimeError("nec2c printed no input impedance:\n" + out_text[-600:])
    return points


def write_csv(points, path):
    """The points as a CSV sweep that hairpin-sweep reads."""
    with open(path, "w") as out:
        out.write("Frequency (MHz),R,X\n")
        for f_mhz, z in points:
            out.write("%r,%r,%r\n" % (f_mhz, z.real, z.imag))


def impedance_at(deck, f_mhz, extra=(), geometry=()):
    """The feed-point impedance at one frequency."""
    return input_impedances(run_nec2c(deck.cards(f_mhz, 0.0, 1, extra, geometry)), *deck.printed_feed)[0][1]


def thin_driven(deck, radius):
    """The deck with its driven element of `radius` (the hairpin's wire)."""
    return dataclasses.replace(deck, tubes=tuple(dataclasses.replace(t, radius=radius) if t.tag == deck.driven_tag
                                                 else t for t in deck.tubes))


# The driven element split at its feed, for the hairpin as real wires.
#
# NEC-2's thin-wire kernel is reliable where segments meeting at a junction
# are of about the same length and radius, and every segment at least 8
# radii long. At the feed three wires meet the element: the feed wire across
# the gap and the hairpin's two legs, all of the hairpin's wire. So the
# element's centre section, out to 32 tube radii beyond each terminal, is of
# that wire too, its segments growing from the feed wire's by a constant
# ratio; the tube then starts with segments 8 of its radii long, growing by
# the same ratio to the longest the refinement allows. The element is then
# the same on every refinement; only its segments change. With a thick tube
# the tube's own segments near 8 radii still move Xa by a few per cent from
# one refinement to the next; a driven element all of the wire's radius
# (thin_driven) settles within 1 % (see nec_hairpin_check.py).

@dataclasses.dataclass(frozen=True)
class Refinement:
    """How finely the split element is cut: the ratio of one segment's
    length to the one before it, away from the feed, and the longest
    segment in wavelengths."""
    growth: float
    longest_wavelengths: float


REFINEMENTS = (Refinement(1.5, 1 / 40), Refinement(1.25, 1 / 80), Refinement(1.12, 1 / 160),
               Refinement(1.06, 1 / 320))


def _graded(length, first, growth, longest):
    """Segment lengths filling `length`: first, first * growth, ... up to
    `longest`, then equal ones; stretched (never shrunk) to fit exactly."""
    pieces, total = [], 0.0
    step = first
    while total + step <= length * (1 + 1e-12):
        pieces.append(step)
        total += step
        step = min(step * growth, longest)
    if not pieces:
        return [length]
    stretch = length / total
    return [p * stretch for p in pieces]


def split_driven_cards(deck, gap, wire_radius, feed_segment, refinement):
    """GW cards of the driven element split at its feed (halves from
    y = +-gap/2 to the tips, tags driven_tag and 100 + driven_tag), its
    centre section of wire_radius out to 32 tube radii beyond the terminals,
    the rest the deck's tube. The feed wire across the gap is the caller's;
    its segments are feed_segment long, and so is the element's first."""
    t = deck.driven
    wavelength = 299.792458 / deck.design_mhz
    longest = max(refinement.longest_wavelengths * wavelength, 8 * t.radius)
    step_at = gap / 2 + 32 * t.radius
    thin = _graded(step_at - gap / 2, feed_segment, refinement.growth, 8 * t.radius)
    tube = _graded(t.length / 2 - step_at, 8 * t.radius, refinement.growth, longest)
    cards = []
    for tag, sign in ((t.tag, -1), (100 + t.tag, 1)):
        y = gap / 2
        for length, radius in [(p, wire_radius) for p in thin] + [(p, t.radius) for p in tube]:
            if length < 8 * radius * (1 - 1e-9):
                raise ValueError("%s: a segment of the split element is shorter than 8 radii" % deck.name)
            cards.append("GW %d 1 %r %r 0 %r %r 0 %r" % (tag, t.x, sign * y, t.x, sign * (y + length), radius))
            y += length
    return cards


def run_check(work_prefix, check):
    """The frame of the NEC-2 checks: "--program PATH [--work DIR]";
    check(program, work) returns the failures, each printed as a FAIL line
    (a RuntimeError is one). Exits 0 with none, 1 with any, 77 (skipped)
    without the program or without nec2c."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", default="")
    parser.add_argument("--work", default="")
    args = parser.parse_args()
    if not args.program or not os.path.exists(args.program):
        print("skipped: no hairpin-sweep program")
        sys.exit(77)
    if not have_nec2c():
        print("skipped: nec2c is not installed (apt-get install nec2c)")
        sys.exit(77)
    work = args.work or tempfile.mkdtemp(prefix=work_prefix)
    os.makedirs(work, exist_ok=True)
    try:
        failures = check(os.path.abspath(args.program), work)
    except RuntimeError as error:
        failures = [str(error)]
    for failure in failures:
        print("FAIL " + failure)
    sys.exit(1 if failures else 0)
