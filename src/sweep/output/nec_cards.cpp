/*
 * Writes a NEC-2 deck for the designed hairpin. Comment cards describe the geometry and carry a
 * ready GW/TL pair for the ideal line. Then come the feed wire, any 45-degree joins, and either
 * the two legs and bar or a far dummy wire with a shorted TL card. GE, the source on the feed
 * wire's middle segment, a single frequency at F and XQ/EN end the deck. Every card is built by
 * `card`, with integers in 4 columns and reals through `nec_field` in 10.
 */
#include "sweep/output/nec_cards.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "sweep/numbers/number_text.h"
#include "sweep/numbers/portable_math.h"

namespace hairpin::sweep {
namespace {

constexpr double light_m_s = 299792458.0;
constexpr double two_pi = 6.283185307179586;
constexpr int feed_tag = 900, first_leg_tag = 901, bar_tag = 902, second_leg_tag = 903, dummy_tag = 904;
// The dummy wire lies 1000 m along -x from the feed point, one segment across y.
constexpr double dummy_length_m = 0.02, dummy_distance_m = 1000.0;
constexpr double dummy_radius_m = 0.001;

// Right-justifies `value` in `width` columns; a number that fills or overflows the width gets one
// leading blank so fields never run together, e.g. 901 gives " 901" and 12345 gives " 12345".
std::string integer_field(int value, int width) {
    std::string text = std::to_string(value);
    return text.size() >= static_cast<std::size_t>(width) ? " " + text
                                                          : std::string(width - text.size(), ' ') + text;
}

// "GW" + I3 + I5 ... + F10 ...
std::string card(std::string_view label, const std::vector<int>& integers, const std::vector<double>& reals) {
    // The label, then each integer in 4 columns, then each real in 10.
    std::string line(label);
    for (const int value : integers) line += integer_field(value, 4);
    for (const double value : reals) line += nec_field(value);
    return line;
}

struct Point {
    double x, y, z;
};

std::string wire(int tag, int segments, Point from, Point to, double radius) {
    return card("GW", {tag, segments}, {from.x, from.y, from.z, to.x, to.y, to.z, radius});
}

// The segments of a wire `length` long: about `target` each, at least 8
// radii each, at least one.
int segments_for(double length, double target, double radius) {
    // About `target` per segment, capped so none is shorter than 8 radii. For example, a leg of
    // 0.3235 m with target 0.0167 and radius 0.001 gives lround(19.4) = 19 against a cap of
    // floor(40.4) = 40, so 19; a wire shorter than 8 radii still gets 1.
    long count = std::lround(length / target);
    const long longest = static_cast<long>(std::floor(length / (8.0 * radius)));
    if (count > longest) count = longest;
    return count < 1 ? 1 : static_cast<int>(count);
}

// A card with its fields one blank apart, for the header's 77 columns.
std::string compact(const std::string& line) {
    std::string out;
    for (const char c : line) {
        // Drops leading blanks and every blank that follows a blank, so each run of blanks becomes
        // one.
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    return out;
}

}  // namespace

std::string nec_field(double value) {
    // Only the power of ten is kept: 1e10 gives "   1.0E+10", and 3e9 rounds log10 9.48 to
    // "1.0E+9".
    if (std::abs(value) >= 1e8) {
        const int exponent = static_cast<int>(std::lround(std::log10(std::abs(value))));
        std::string text = std::string(value < 0.0 ? "-" : "") + "1.0E+" + std::to_string(exponent);
        return std::string(10 - text.size(), ' ') + text;
    }
    std::string text;
    // Fewest decimals dropped that leave at most 9 characters, so at least one blank precedes the
    // number. 12345.678 needs 3 decimals; below 1e8 even 0 decimals fit.
    for (int decimals = 6; decimals >= 0; --decimals) {
        text = fixed(value, decimals);
        if (text.size() <= 9) break;
    }
    return std::string(10 - text.size(), ' ') + text;
}

void write_nec(std::ostream& out, const SweepResult& r, std::string_view version) {
    const SweepDesign& d = r.design;
    const double f_hz = r.hairpin.design_hz;
    const double f_mhz = f_hz / 1e6;
    const double radius = d.physical.wire_m / 2.0;
    const double s = d.physical.spacing_m;
    const double y = s / 2.0;
    const bool loop = d.physical_leg_m.has_value();
    // The cut list's legs (with the coupling, the element trimmed), or the
    // finishing step's.
    const CoupledCut* coupling = r.coupling ? &*r.coupling : nullptr;
    const FinishingStep* finish = coupling && coupling->finish ? &*coupling->finish : nullptr;
    // With no loop the leg is 0 and no leg wires are written.
    const double leg = finish ? finish->step.leg_m : loop ? *d.physical_leg_m : 0.0;
    // The feed gap: the spacing unless --gap; the terminals at +-gap / 2,
    // joined to the legs along y where they differ.
    const double gap = coupling ? coupling->input.geometry.gap_m : s;
    const double g = gap / 2.0;
    // The bar's and the feed wire's segments, 3 or 1, and the legs' about as long.
    const int across = s / 3.0 >= 8.0 * radius ? 3 : 1;
    const int across_gap = gap / 3.0 >= 8.0 * radius ? 3 : 1;
    const int legs = loop ? segments_for(leg, s / across, radius) : 0;
    // The middle segment: 2 of 3, or 1 of 1.
    const int source = across_gap / 2 + 1;
    // The ideal line: Z0HP, its electrical length at F in metres at c.
    const double z0 = static_cast<double>(d.loop.Z0HP);
    // A shorted line of impedance Z0 has reactance Z0 tan(beta l), so its length at c is atan(XHP
    // / Z0) / (2 pi F / c). For XHP 50, Z0 276.1 and 14.2 MHz, atan gives 0.179 rad and the line
    // is about 0.602 m.
    const double angle = portable_atan(static_cast<double>(d.match.XHP) / z0);
    const double line_m = angle * light_m_s / (two_pi * f_hz);
    const std::string dummy = wire(dummy_tag, 1, {-dummy_distance_m, -dummy_length_m / 2.0, 0.0},
                                   {-dummy_distance_m, dummy_length_m / 2.0, 0.0}, dummy_radius_m);
    // From the source segment to the dummy wire, with 1e10 as the shunt admittance at the dummy
    // end, which shorts the line there.
    const std::string tl = card("TL", {feed_tag, source, dummy_tag, 1}, {z0, line_m, 0.0, 0.0, 1e10});

    std::vector<std::string> head;
    head.push_back("hairpin-sweep " + std::string(version) + ": the hairpin for " + shortest(f_mhz) +
                   " MHz, as NEC-2 cards");
    head.push_back("from " + r.input_name + "; hairpin reactance " + fixed(d.match.XHP, 2) + " ohms at F.");
    head.push_back("Metres. The element along y, split at its feed: its feed terminals");
    head.push_back("at x = 0, z = 0, y = " + shortest(-g) + " and " + shortest(g) + " (the ends of the feed wire,");
    head.push_back(std::string(coupling ? "the feed gap the design assumed" : "a feed gap equal to the spacing") +
                   ", " + shortest(gap) + " m).");
    if (loop) {
        head.push_back("The loop: legs " + fixed(leg, 6) + " m along -x, bar " + shortest(s) + " m, wire radius " +
                       shortest(radius) + " m.");
        if (finish) {
            head.push_back("The legs of the finishing step (the element as cut, the bar moved).");
        } else if (coupling) {
            head.push_back("The cut list's legs: for the element trimmed as listed, the coupling");
            head.push_back("with the element at the gap included; the legs to cut are longer (the");
            head.push_back("bar's travel), the bar here where it is clamped first.");
        }
        if (gap != s) head.push_back("GW 905 and 906 join the terminals to the legs at 45 degrees.");
        head.push_back("Paste GW 901 to 903 (the legs and the bar) into your geometry, your");
        head.push_back("element's halves ending at the terminals and your source's feed wire");
        head.push_back("across the gap. GW 900 is that feed wire for this deck alone, which");
        head.push_back("prints the loop's own impedance at its source.");
        head.push_back("The ideal line (stub model) in place of GW 901 to 903: this GW card");
        head.push_back("into the geometry, this TL card after GE, with your feed wire's tag");
        head.push_back("and source segment in place of " + std::to_string(feed_tag) + " " + std::to_string(source) +
                       " (TL Z0, length at VF 1):");
        head.push_back(dummy);
        head.push_back(tl);
    } else {
        head.push_back("No loop of this wire and spacing has so little reactance: the ideal");
        head.push_back("line (stub model) alone, a TL card from the source to the shorted end");
        head.push_back("(GW 904, a dummy wire far away); with your feed wire's tag and source");
        head.push_back("segment in place of " + std::to_string(feed_tag) + " " + std::to_string(source) +
                       " (TL Z0, length at VF 1).");
    }
    // Every header line goes out compacted as a CM card; CE closes the comments.
    for (const std::string& line : head) out << "CM " << compact(line) << '\n';
    out << "CE\n";
    // The feed wire spans the terminals at x = 0, y = -g to +g.
    out << wire(feed_tag, across_gap, {0.0, -g, 0.0}, {0.0, g, 0.0}, radius) << '\n';
    // A gap other than the spacing: the legs start |g - S| / 2 back from the
    // terminals, joined to them at 45 degrees (not along the feed wire).
    const double offset = loop && gap != s ? std::abs(y - g) : 0.0;
    if (offset > 0.0) {
        const int pieces = segments_for(offset * 1.4142135623730951, s / across, radius);
        out << wire(905, pieces, {0.0, -g, 0.0}, {-offset, -y, 0.0}, radius) << '\n';
        out << wire(906, pieces, {-offset, y, 0.0}, {0.0, g, 0.0}, radius) << '\n';
    }
    if (loop) {
        // Leg, bar, then leg back toward the feed, so the wires form one path from terminal to
        // terminal.
        out << wire(first_leg_tag, legs, {-offset, -y, 0.0}, {-leg, -y, 0.0}, radius) << '\n';
        out << wire(bar_tag, across, {-leg, -y, 0.0}, {-leg, y, 0.0}, radius) << '\n';
        out << wire(second_leg_tag, legs, {-leg, y, 0.0}, {-offset, y, 0.0}, radius) << '\n';
    } else {
        out << dummy << '\n';
    }
    out << card("GE", {0}, {}) << '\n';
    // With a loop, the TL card appears only in the comments, so the deck models the wire loop
    // alone.
    if (!loop) out << tl << '\n';
    // A voltage source of 1 + j0 on the feed wire's middle segment, and one frequency at F in MHz.
    out << card("EX", {0, feed_tag, source, 0}, {1.0, 0.0}) << '\n';
    out << card("FR", {0, 1, 0, 0}, {f_mhz, 0.0}) << '\n';
    out << "XQ\nEN\n";
}

}  // namespace hairpin::sweep
