#include "sweep/analysis/coupled_cut.h"

#include <algorithm>
#include <cmath>

#include "sweep/model/element_line.h"
#include "sweep/model/hairpin_model.h"

namespace hairpin::sweep {
namespace {

constexpr double light_m_s = 299792458.0;
constexpr double allowance_share = 0.12;

}  // namespace

double typical_element_diameter_m(double frequency_hz) { return light_m_s / frequency_hz / 800.0; }

std::optional<CoupledCut> coupled_cut(const CoupledCutInput& in) {
    CoupledCut cut;
    cut.diameter_typical = !in.element_diameter_m;
    cut.element_diameter_m = in.element_diameter_m.value_or(typical_element_diameter_m(in.frequency_hz));
    CoupledDesignInput& d = cut.input;
    d.za = in.za;
    d.frequency_hz = in.frequency_hz;
    d.line_ohm = in.line_ohm;
    d.loop = in.loop;
    const double quarter = light_m_s / in.frequency_hz / 4.0;
    d.geometry = {in.gap_m, in.loop.spacing_m, in.loop.wire_m,
                  in.element_length_m ? *in.element_length_m / 2.0 : 0.95 * quarter};
    if (in.measured_rates && in.measured_rates->imag() > 0.0 && std::isfinite(in.measured_rates->real())) {
        cut.rates = CouplingRates::two_sweeps;
        d.rate_r_ohm_per_m = in.measured_rates->real();
        d.rate_x_ohm_per_m = in.measured_rates->imag();
    } else if (in.element_length_m) {
        cut.rates = CouplingRates::element_line;
        d.rate_x_ohm_per_m = element_reactance_rate(*in.element_length_m, cut.element_diameter_m,
                                                    cut.element_diameter_m, in.frequency_hz);
    } else {
        cut.rates = CouplingRates::none;
        d.rate_x_ohm_per_m = 1.0;  // change_m is then ohms of Xa
    }
    const std::optional<CoupledDesign> design = design_with_coupling(d);
    if (!design) return std::nullopt;
    cut.design = *design;
    cut.allowance_m = std::max(allowance_share * design->leg_m, in.loop.spacing_m);
    return cut;
}

std::optional<FinishingStep> finish_cut(const CoupledCut& cut, double leg_m, std::complex<double> zin) {
    const std::optional<CoupledDesign> step = finishing_step(cut.input, cut.design.change_m, leg_m, zin);
    if (!step) return std::nullopt;
    FinishingStep f;
    f.leg_m = leg_m;
    f.zin = zin;
    f.swr_measured = swr(zin, cut.input.line_ohm);
    f.step = *step;
    f.element_change_m = step->change_m - cut.design.change_m;
    f.swr_expected = swr(two_branch_impedance(step->za, {0.0, step->loop_ohm}, step->zm), cut.input.line_ohm);
    return f;
}

bool coupling_is_large(const CoupledCut& cut) {
    return std::abs(cut.design.zm.imag()) > cut.design.loop_ohm / 3.0;
}

}  // namespace hairpin::sweep
