#!/usr/bin/python3
"""The texts of hairpin-sweep's pictures, as a real renderer draws them: no
text leaves the picture, none covers another, none lies on a curve, a Smith
trace, a clip mark or a Smith marker.

Each text is measured by rsvg-convert (Debian librsvg2-bin) alone: a page
with that one <text> (its glyphs only: the white halo left out) and the
attributes it inherits from its groups, 100 px larger than the picture on
every side, rendered at 4 times the size to PostScript, one page per text;
the page's %%PageBoundingBox is the ink the glyphs take. Nothing of the program's own
estimate of a text's width is used. The curves, traces and clip marks come
from the picture's own coordinates (path d, polyline points, polygon
points), each widened by half its stroke; the markers are their circles.

"Lies on a curve": a text's ink box meets a curve's stroke. The legend's
texts sit on the legend's white box, which the program keeps off the curves;
a text inside it is measured like any other.

The cases: the README's example (and through a long lossy line, whose
subtitle does not fit one line; and with a long file name), the models and
bounds of the fixtures, an infinite SWR, curves everywhere, the run where no
hairpin can match, and sweeps shaped like real ones that the script makes: a
wide sweep of a dipole seen through a long line (resonances of the line
every few MHz, spirals on the Smith chart) with --band all, and a narrow
high-Q loop.

usage: svg_text_check.py --program PATH --work DIR [--fixtures DIR] [--keep]
Exit 77 (skipped) without the program or rsvg-convert.
"""
import argparse
import cmath
import math
import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"
MARGIN = 100.0  # px around the picture on the measuring page
ZOOM = 4.0
INHERITED = ("font-size", "font-weight", "font-family", "text-anchor", "fill")


def dipole_through_line(path, length_m):
    """A 33 MHz half-wave dipole (series RLC, R rising with f) seen through
    `length_m` of lossy 50 ohm line, 5 to 200 MHz, 1001 points."""
    with open(path, "w") as out:
        out.write("Frequency (MHz),R,X\n")
        for k in range(1001):
            f = 5.0 + 195.0 * k / 1000
            w = 2 * math.pi * f * 1e6
            za = complex(32.0 * (f / 33.0) ** 2 + 2.0, w * 2.2e-6 - 1 / (w * 10.6e-12))
            beta = w / (0.66 * 299792458.0)
            alpha = 0.02 * math.sqrt(f / 33.0)
            t = cmath.tanh(complex(alpha, beta) * length_m)
            z = 50.0 * (za + 50.0 * t) / (50.0 + za * t)
            out.write("%.6f,%.6f,%.6f\n" % (f, z.real, z.imag))


def narrow_loop(path):
    """A high-Q loop near 14.2 MHz: R 0.8 ohm to 30 ohm across a 60 kHz
    resonance in a 400 kHz sweep."""
    with open(path, "w") as out:
        out.write("Frequency (MHz),R,X\n")
        for k in range(301):
            f = 14.0 + 0.4 * k / 300
            d = (f - 14.2) / 0.03
            out.write("%.6f,%.6f,%.6f\n" % (f, 2.0 + 40.0 / (1 + d * d), -60.0 * d / (1 + d * d)))


def inherited(element, parents):
    attributes = {}
    chain = []
    while element is not None:
        chain.append(element)
        element = parents.get(element)
    for e in reversed(chain):
        for name in INHERITED:
            if name in e.attrib:
                attributes[name] = e.attrib[name]
    return attributes


def measure(texts, width, height, work):
    """The ink box of each (text, inherited attributes) in the picture's px,
    None for one that draws nothing: each alone on a page of one PostScript
    file, whose pages' bounding boxes rsvg-convert gives."""
    sources = []
    for n, (text, attributes) in enumerate(texts):
        own = {k: v for k, v in text.attrib.items() if not k.startswith("stroke") and k != "paint-order"}
        own.update({k: v for k, v in attributes.items() if k not in own})
        own["fill"] = "#000000"
        element = ET.Element("text", own)
        element.text = text.text
        root = ET.Element("svg", {
            "xmlns": "http://www.w3.org/2000/svg",
            "width": "%g" % (width + 2 * MARGIN), "height": "%g" % (height + 2 * MARGIN),
            "viewBox": "%g %g %g %g" % (-MARGIN, -MARGIN, width + 2 * MARGIN, height + 2 * MARGIN)})
        root.append(element)
        source = os.path.join(work, "text%03d.svg" % n)
        ET.ElementTree(root).write(source, encoding="UTF-8", xml_declaration=True)
        sources.append(source)
    ps = subprocess.run(["rsvg-convert", "-f", "ps", "--dpi-x", "72", "--dpi-y", "72", "--zoom", str(ZOOM)] + sources,
                        capture_output=True, check=True).stdout
    for source in sources:
        os.remove(source)
    pages = re.split(rb"\n%%Page: ", ps)[1:]
    if len(pages) != len(texts):
        raise RuntimeError("rsvg-convert gave %d pages for %d texts" % (len(pages), len(texts)))
    boxes = []
    page_height = height + 2 * MARGIN
    for page in pages:
        found = re.search(rb"%%PageBoundingBox: (-?\d+) (-?\d+) (-?\d+) (-?\d+)", page)
        x0, y0, x1, y1 = (int(v) / ZOOM for v in found.groups()) if found else (0, 0, 0, 0)
        boxes.append(None if x1 <= x0 or y1 <= y0 else
                     (x0 - MARGIN, page_height - y1 - MARGIN, x1 - MARGIN, page_height - y0 - MARGIN))
    return boxes


def numbers(text):
    return [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?", text)]


def strokes(root):
    """Every curve, trace and clip mark as (label, points, half width)."""
    found = []
    for path in root.iter(SVG + "path"):
        values = numbers(path.get("d", ""))
        points = list(zip(values[0::2], values[1::2]))
        # "M x,y L x,y ... M x,y ...": a new piece at each M.
        pieces, current = [], []
        for word in re.findall(r"[ML]|-?\d+(?:\.\d+)?,-?\d+(?:\.\d+)?", path.get("d", "")):
            if word == "M":
                if current:
                    pieces.append(current)
                current = []
            elif word != "L":
                x, y = (float(v) for v in word.split(","))
                current.append((x, y))
        if current:
            pieces.append(current)
        for piece in pieces:
            found.append((path.get("id", "path"), piece, float(path.get("stroke-width", "1")) / 2))
    for line in root.iter(SVG + "polyline"):
        values = numbers(line.get("points", ""))
        found.append(("Smith trace " + line.get("stroke", ""), list(zip(values[0::2], values[1::2])),
                      float(line.get("stroke-width", "1")) / 2))
    for mark in root.iter(SVG + "polygon"):
        values = numbers(mark.get("points", ""))
        corners = list(zip(values[0::2], values[1::2]))
        found.append(("clip mark", corners + corners[:1], 0.5))
    return found


def segment_meets_box(p, q, box):
    """Whether the segment p-q has a point in the box (Liang-Barsky)."""
    dx, dy = q[0] - p[0], q[1] - p[1]
    enter, leave = 0.0, 1.0
    for along, room in ((-dx, p[0] - box[0]), (dx, box[2] - p[0]), (-dy, p[1] - box[1]), (dy, box[3] - p[1])):
        if along == 0:
            if room < 0:
                return False
            continue
        t = room / along
        if along < 0:
            enter = max(enter, t)
        else:
            leave = min(leave, t)
        if enter > leave:
            return False
    return True


def overlap(a, b, tolerance):
    return min(a[2], b[2]) - max(a[0], b[0]) > tolerance and min(a[3], b[3]) - max(a[1], b[1]) > tolerance


def check(label, svg_path, work, off_traces):
    problems = []
    tree = ET.parse(svg_path)
    root = tree.getroot()
    parents = {child: parent for parent in root.iter() for child in parent}
    width, height = float(root.get("width")), float(root.get("height"))
    elements = [(text, inherited(text, parents)) for text in root.iter(SVG + "text")]
    texts = []
    for (text, _), box in zip(elements, measure(elements, width, height, work)):
        if box is None:
            continue
        texts.append((text.text, box))
        # EPS bounding boxes are whole units at 4 times the size: 0.25 px.
        if box[0] < -0.25 or box[1] < -0.25 or box[2] > width + 0.25 or box[3] > height + 0.25:
            problems.append("%r leaves the %gx%g picture: %s" % (text.text, width, height, box))
    for i, (a, box_a) in enumerate(texts):
        for b, box_b in texts[i + 1:]:
            if overlap(box_a, box_b, 0.5):
                problems.append("%r covers %r: %s and %s" % (a, b, box_a, box_b))
    # Where the Smith chart is full of its traces there is no place off them:
    # there only the curves of the SWR chart are checked.
    drawn = [s for s in strokes(root) if off_traces or not s[0].startswith("Smith trace")]
    for name, box in texts:
        for what, points, half in drawn:
            grown = (box[0] - half, box[1] - half, box[2] + half, box[3] + half)
            if any(segment_meets_box(p, q, grown) for p, q in zip(points, points[1:] or points)):
                problems.append("%r lies on %s: %s" % (name, what, box))
                break
    for circle in root.iter(SVG + "circle"):
        if circle.get("r") != "5":
            continue
        x, y = float(circle.get("cx")), float(circle.get("cy"))
        marker = (x - 6.25, y - 6.25, x + 6.25, y + 6.25)
        for name, box in texts:
            if overlap(marker, box, 0.0):
                problems.append("%r covers the Smith marker at %g,%g: %s" % (name, x, y, box))
    if not texts:
        problems.append("no text measured")
    return ["%s: %s" % (label, p) for p in problems], len(texts)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--fixtures", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures"))
    parser.add_argument("--keep", action="store_true", help="keep the pictures in --work")
    args = parser.parse_args()
    if not args.program or not os.path.exists(args.program):
        print("skipped: no hairpin-sweep program")
        return 77
    if not shutil.which("rsvg-convert"):
        print("skipped: rsvg-convert is not installed (Debian: librsvg2-bin)")
        return 77
    program = os.path.abspath(args.program)
    work = os.path.abspath(args.work)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    fixtures = args.fixtures
    example = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                           "examples", "driven_element_20m.s1p")
    dipole = os.path.join(work, "dipole_through_3m_of_line.csv")
    dipole_through_line(dipole, 3.0)
    crowded = os.path.join(work, "dipole_through_12m_of_line.csv")
    dipole_through_line(crowded, 12.0)
    loop = os.path.join(work, "narrow_loop.csv")
    narrow_loop(loop)
    long_name = os.path.join(work, "a_sweep_whose_file_name_is_long_enough_that_the_subtitle_cannot_hold_it_on_one_line_"
                                   "even_without_a_feed_line_or_anything_else.s1p")
    shutil.copyfile(example, long_name)
    # label, arguments, status, whether the labels can keep off the Smith traces
    cases = [
        ("the README example", [example, "--frequency", "14.2", "--wire", "2mm", "--spacing", "25mm"], 0, True),
        ("the example through 5 m of lossy line", [example, "--frequency", "14.2", "--wire", "2mm", "--spacing", "25mm",
                                                   "--through", "5m", "--through-loss", "0.2"], 0, True),
        ("inches through a line: the longest title (legs cut, bar at, sweep moved)",
         [example, "--frequency", "14.2", "--wire", "0.08in", "--spacing", "1in", "--through", "5m"], 0, True),
        ("a long file name", [long_name, "--frequency", "14.2", "--through", "5m", "--through-loss", "0.2"], 0, True),
        ("inductor model", [os.path.join(fixtures, "s_ri_mhz_r50.s1p"), "--frequency", "14.2"], 0, True),
        ("stub model, limit 3", [os.path.join(fixtures, "s_ri_mhz_r50.s1p"), "--frequency", "14.1", "--wire", "2mm",
                                 "--spacing", "25mm", "--model", "stub", "--limit", "3"], 0, True),
        ("limit 8, axis above 5", [os.path.join(fixtures, "z_ri_hz_r75.s1p"), "--frequency", "14.2", "--line", "75",
                                   "--limit", "8"], 0, True),
        ("limit 1.5", [os.path.join(fixtures, "s_ri_mhz_r50.s1p"), "--frequency", "14.2", "--limit", "1.5"], 0, True),
        ("an infinite SWR", [os.path.join(fixtures, "program", "short_at_edge.csv"), "--frequency", "14.2"], 0, True),
        ("no hairpin can match", [os.path.join(fixtures, "program", "high_r.csv"), "--frequency", "14.2"], 1, True),
        ("a dipole through 3 m of line (a half wave at F), the whole sweep", [dipole, "--frequency", "32.9", "--band", "all"], 0, True),
        ("the same with the wire", [dipole, "--frequency", "32.9", "--band", "all", "--wire", "2mm", "--spacing",
                                    "25mm"], 0, True),
        ("the same around F", [dipole, "--frequency", "32.9", "--wire", "2mm", "--spacing", "25mm"], 0, True),
        ("a narrow loop, the whole sweep", [loop, "--frequency", "14.2", "--band", "all"], 0, True),
        ("a dipole through 12 m of line: a Smith chart full of turns", [crowded, "--frequency", "32.9", "--band", "all",
                                                                         "--wire", "2mm", "--spacing", "25mm"], 0, False),
        ("a narrow loop off its resonance", [loop, "--frequency", "14.3", "--band", "all", "--wire", "3mm",
                                             "--spacing", "50mm"], 0, True),
    ]
    problems = []
    measured = 0
    for n, (label, arguments, status, off_traces) in enumerate(cases):
        picture = os.path.join(work, "%02d.svg" % n)
        run = subprocess.run([program] + arguments + ["--svg", picture], capture_output=True, text=True, cwd=work)
        if run.returncode != status:
            problems.append("%s: status %d, expected %d: %s" % (label, run.returncode, status, run.stderr))
            continue
        if not os.path.exists(picture):
            problems.append("%s: no picture written: %s" % (label, run.stderr))
            continue
        found, count = check(label, picture, work, off_traces)
        problems += found
        measured += count
        if not args.keep:
            os.remove(picture)
    for p in problems:
        print("FAIL: " + p)
    if problems:
        return 1
    print("SVG texts: %d texts of %d pictures measured by rsvg-convert: none off the picture, covered or on a curve"
          % (measured, len(cases)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
