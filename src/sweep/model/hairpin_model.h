// The hairpin across frequency, and what the feed line sees of the antenna
// with it. Every function here is one IEEE operation or one of the room's
// portable functions (numbers/portable_math.h), so each result is the same
// bits on every system.
//
// The hairpin, from its design at F (reactance XHP at F):
//   inductor  Xh(f) = XHP f / F
//   stub      Xh(f) = Z0HP tan(atan(XHP / Z0HP) f / F)   (the shorted line)
//   loop      Xh(f) = Z0 tan(beta(F) Leff f / F)          (the loop as built,
//             model/physical_loop.h: Z0 and beta(F) Leff of its legs as cut)
//   coupled   the loop as built, and the element sharing the feed gap with
//             it (model/coupling.h): Zm(f) = shared f / F + share Za(f)
// The line's view:  Zin = Za jXh / (Za + jXh) (coupled: the two-branch
//   (Za jXh - Zm^2) / (Za + jXh - 2 Zm)),  G = (Zin - Z0) / (Zin + Z0),
//   SWR = (1 + |G|) / (1 - |G|), infinite when |G| >= 1.
//
// A new model of the hairpin is one more HairpinModel and its case in
// HairpinReactance; everything above the model asks it for Xh(f) alone.
//
// Examples:
//   hairpin_reactance({inductor, XHP 50, F 14 MHz}, 28 MHz) -> 100
//   hairpin_reactance({stub, XHP 50, Z0HP 50, F 14 MHz}, 28 MHz) -> 50 tan(pi/2): huge
//   hairpin_reactance({loop, ..., F 14 MHz, loop Z0 300, angle 0.1}, 28 MHz) -> 300 tan(0.2) = 60.81
//   swr({25, 0}, 50) -> 2;  swr({50, 0}, 50) -> 1
//   swr({0, 30}, 50) -> infinity (a pure reactance: |G| = 1)
#pragma once

#include <complex>
#include <string_view>

#include "sweep/model/coupling.h"

namespace hairpin::sweep {

enum class HairpinModel { inductor, stub, loop, coupled };

std::string_view model_name(HairpinModel model);

struct HairpinAcross {
    HairpinModel model = HairpinModel::inductor;
    double xhp_ohm = 0.0;        // reactance at F
    double z0hp_ohm = 0.0;       // the stub's line impedance
    double design_hz = 0.0;      // F
    double loop_z0_ohm = 0.0;    // loop: Z0 of the loop as a line
    double loop_angle_rad = 0.0; // loop, coupled: beta Leff at F, of the legs as cut
    // coupled: Zm at F less the element's share (its inductive part, which
    // grows with f), the element's share, and the geometry that moves Zm as
    // the bar slides.
    std::complex<double> shared_ohm{};
    double share = 0.0;
    CouplingGeometry geometry{};
};

// Xh(f) for one hairpin, with what depends on the hairpin alone (the stub's
// electrical length at F) worked out once.
class HairpinReactance {
public:
    explicit HairpinReactance(const HairpinAcross& hairpin);
    double operator()(double frequency_hz) const;
    // What the line sees at `frequency_hz` of the element `za` with the
    // hairpin across it: with_hairpin, or the two-branch circuit (coupled).
    std::complex<double> across(std::complex<double> za, double frequency_hz) const;

private:
    HairpinAcross hairpin_;
    double angle_ = 0.0;  // stub, loop: the electrical length at F, in radians
};

double hairpin_reactance(const HairpinAcross& hairpin, double frequency_hz);
// Za in parallel with jXh.
std::complex<double> with_hairpin(std::complex<double> za, double xh_ohm);
// (Z - Z0) / (Z + Z0).
std::complex<double> reflection(std::complex<double> z, double line_ohm);
// The SWR of Z on a line of Z0, from |G|^2 = |Z - Z0|^2 / |Z + Z0|^2, so that
// a pure reactance gives exactly |G| = 1 and an infinite SWR.
double swr(std::complex<double> z, double line_ohm);

}  // namespace hairpin::sweep
