/*
 * Turns a hairpin's design at F into its reactance at any frequency and into what the line sees.
 * HairpinReactance works out the electrical length once at construction, and operator() scales it
 * by f / F for each model. across puts that reactance in parallel with the element or, for the
 * coupled model, into the two-branch circuit. reflection and swr then judge the resulting
 * impedance against the line.
 */
#include "sweep/model/hairpin_model.h"

#include <cmath>
#include <limits>

#include "sweep/numbers/portable_math.h"

namespace hairpin::sweep {

std::string_view model_name(HairpinModel model) {
    switch (model) {
    case HairpinModel::stub: return "stub";
    case HairpinModel::loop: return "loop";
    case HairpinModel::coupled: return "coupled";
    case HairpinModel::inductor: break;
    }
    // The inductor, and any value outside the enum, falls through to the name "inductor".
    return "inductor";
}

namespace {

double electrical_length(const HairpinAcross& hairpin) {
    switch (hairpin.model) {
    case HairpinModel::stub: return portable_atan(hairpin.xhp_ohm / hairpin.z0hp_ohm);
    case HairpinModel::loop:
    case HairpinModel::coupled: return hairpin.loop_angle_rad;
    case HairpinModel::inductor: break;
    }
    // The inductor needs no angle, because operator() scales its reactance linearly with f / F.
    return 0.0;
}

}  // namespace

HairpinReactance::HairpinReactance(const HairpinAcross& hairpin)
    : hairpin_(hairpin), angle_(electrical_length(hairpin)) {}

double HairpinReactance::operator()(double frequency_hz) const {
    const double ratio = frequency_hz / hairpin_.design_hz;
    switch (hairpin_.model) {
    case HairpinModel::stub: return hairpin_.z0hp_ohm * portable_tan(angle_ * ratio);
    case HairpinModel::loop:
    case HairpinModel::coupled: return hairpin_.loop_z0_ohm * portable_tan(angle_ * ratio);
    case HairpinModel::inductor: break;
    }
    return hairpin_.xhp_ohm * ratio;
}

std::complex<double> HairpinReactance::across(std::complex<double> za, double frequency_hz) const {
    const double xh = (*this)(frequency_hz);
    if (hairpin_.model != HairpinModel::coupled) return with_hairpin(za, xh);
    // Only the stored geometric part of Zm is scaled by f / F as an inductance; the element's
    // share follows za at this frequency.
    const std::complex<double> zm = hairpin_.shared_ohm * (frequency_hz / hairpin_.design_hz) + hairpin_.share * za;
    return two_branch_impedance(za, {0.0, xh}, zm);
}

double hairpin_reactance(const HairpinAcross& hairpin, double frequency_hz) {
    return HairpinReactance(hairpin)(frequency_hz);
}

std::complex<double> with_hairpin(std::complex<double> za, double xh_ohm) {
    // Za jXh / (Za + jXh)
    const std::complex<double> product(-za.imag() * xh_ohm, za.real() * xh_ohm);
    return divide(product, {za.real(), za.imag() + xh_ohm});
}

std::complex<double> reflection(std::complex<double> z, double line_ohm) {
    return divide({z.real() - line_ohm, z.imag()}, {z.real() + line_ohm, z.imag()});
}

double swr(std::complex<double> z, double line_ohm) {
    // |G|^2 = |Z - Z0|^2 / |Z + Z0|^2: a pure reactance gives exactly 1.
    const double r = z.real(), x = z.imag();
    const double below = (r - line_ohm) * (r - line_ohm) + x * x;
    const double above = (r + line_ohm) * (r + line_ohm) + x * x;
    // Written as !(below < above) so that |G| >= 1 and a NaN both give infinity, and the division
    // below never meets 1 - m = 0.
    if (!(below < above)) return std::numeric_limits<double>::infinity();
    const double m = std::sqrt(below / above);
    return (1.0 + m) / (1.0 - m);
}

}  // namespace hairpin::sweep
