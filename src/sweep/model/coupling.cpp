#include "sweep/model/coupling.h"

#include <cmath>
#include <vector>

#include "sweep/numbers/portable_math.h"

namespace hairpin::sweep {
namespace {

constexpr double mu0_over_4pi = 1e-7;
constexpr double two_pi = 6.283185307179586;
constexpr double light_m_s = 299792458.0;

// G(u) = |u| asinh(|u| / D) - sqrt(u^2 + D^2); D = 0: |u| ln|u| - |u|.
// Only differences of G count, so the dropped constants (ln 2D) cancel.
double g_term(double u, double distance) {
    const double a = std::abs(u);
    if (distance == 0.0) return a == 0.0 ? 0.0 : a * portable_log(a) - a;
    const double root = std::sqrt(a * a + distance * distance);
    return a * portable_log((a + root) / distance) - root;
}

std::complex<double> principal_sqrt(std::complex<double> z) {
    const double m = magnitude(z);
    const double re = std::sqrt((m + z.real()) / 2.0);
    const double im = std::sqrt((m - z.real()) / 2.0);
    return {re, z.imag() < 0.0 ? -im : im};
}

double omega(double frequency_hz) { return two_pi * frequency_hz; }

// The shared impedance without the element's share, at leg `leg_m`.
std::complex<double> geometric_part(const CoupledDesignInput& input, double leg_m) {
    const double w = omega(input.frequency_hz);
    if (input.fitted_zm) {
        const double moved = shared_inductance_h(input.geometry, leg_m) -
                             shared_inductance_h(input.geometry, input.fitted_leg_m);
        return *input.fitted_zm - input.share * input.za + std::complex<double>(0.0, w * moved);
    }
    return {0.0, w * shared_inductance_h(input.geometry, leg_m)};
}

struct Miss {
    double value = 0.0;  // Re Za_required - Ra(d)
    double change_m = 0.0;
    std::complex<double> required;
};

Miss miss_at(const CoupledDesignInput& input, double leg_m) {
    const std::complex<double> zh(0.0, physical_loop_reactance(input.loop, leg_m, input.frequency_hz));
    const std::complex<double> req = required_element(zh, geometric_part(input, leg_m), input.line_ohm, input.share);
    Miss miss;
    miss.change_m = (req.imag() - input.za.imag()) / input.rate_x_ohm_per_m;
    miss.value = req.real() - (input.za.real() + input.rate_r_ohm_per_m * miss.change_m);
    miss.required = req;
    return miss;
}

}  // namespace

double parallel_filaments_h(double a1, double b1, double a2, double b2, double distance_m) {
    const double d = distance_m;
    return mu0_over_4pi * (g_term(b2 - a1, d) - g_term(a2 - a1, d) - g_term(b2 - b1, d) + g_term(a2 - b1, d));
}

double shared_inductance_h(const CouplingGeometry& geometry, double leg_m) {
    const double g2 = geometry.gap_m / 2.0, s2 = geometry.spacing_m / 2.0;
    const double radius = geometry.wire_m / 2.0;
    const double half = geometry.element_half_m;
    const double feed_self = parallel_filaments_h(-g2, g2, -g2, g2, radius);
    const double feed_element = 2.0 * parallel_filaments_h(-g2, g2, g2, half, 0.0);
    const double feed_bar = -parallel_filaments_h(-g2, g2, -s2, s2, leg_m);
    const double element_bar = -2.0 * parallel_filaments_h(g2, half, -s2, s2, leg_m);
    return feed_self + feed_element + feed_bar + element_bar;
}

std::complex<double> mutual_impedance(const CouplingGeometry& geometry, double leg_m, double frequency_hz,
                                      std::complex<double> za, double share) {
    return std::complex<double>(0.0, omega(frequency_hz) * shared_inductance_h(geometry, leg_m)) + share * za;
}

std::complex<double> two_branch_impedance(std::complex<double> za, std::complex<double> zh,
                                          std::complex<double> zm) {
    return divide(za * zh - zm * zm, za + zh - 2.0 * zm);
}

std::complex<double> fitted_mutual_impedance(std::complex<double> zin, std::complex<double> za,
                                             std::complex<double> zh) {
    const std::complex<double> root = principal_sqrt((zin - za) * (zin - zh));
    const std::complex<double> plus = zin + root, minus = zin - root;
    return magnitude(plus) < magnitude(minus) ? plus : minus;
}

std::complex<double> required_element(std::complex<double> zh, std::complex<double> zg, double line_ohm,
                                      double share) {
    const std::complex<double> one(1.0, 0.0);
    std::complex<double> za(line_ohm / 2.0, 0.0);
    for (int i = 0; i < 60; ++i) {
        const std::complex<double> zm = zg + share * za;
        const std::complex<double> next =
            divide(one, divide(one, std::complex<double>(line_ohm, 0.0) - zm) - divide(one, zh - zm)) + zm;
        if (magnitude(next - za) <= 1e-12 * magnitude(next)) return next;
        za = next;
    }
    return za;
}

std::complex<double> coupled_input_impedance(const CoupledDesignInput& input, double change_m, double leg_m) {
    const std::complex<double> za =
        input.za + change_m * std::complex<double>(input.rate_r_ohm_per_m, input.rate_x_ohm_per_m);
    const std::complex<double> zh(0.0, physical_loop_reactance(input.loop, leg_m, input.frequency_hz));
    return two_branch_impedance(za, zh, geometric_part(input, leg_m) + input.share * za);
}

std::optional<CoupledDesign> design_with_coupling(const CoupledDesignInput& input) {
    const double ra = input.za.real(), z0 = input.line_ohm;
    if (!(ra > 0.0 && ra < z0) || !(input.rate_x_ohm_per_m > 0.0) || !(input.frequency_hz > 0.0)) return std::nullopt;
    // The leg without the coupling: Xh = Z0 Ra / sqrt(Ra (Z0 - Ra)).
    const auto start = leg_length_for(z0 * ra / std::sqrt(ra * (z0 - ra)), input.frequency_hz, input.loop);
    if (!start) return std::nullopt;
    const double quarter = light_m_s / input.frequency_hz / 4.0;
    // Legs start * 1.05^k, k = -60..60, inside (2 d, 0.9 quarter wave): the
    // sign change nearest the start.
    std::vector<double> grid;
    double step = 1.0;
    for (int k = 0; k < 60; ++k) step *= 1.05;
    double leg = *start / step;
    for (int k = -60; k <= 60; ++k, leg *= 1.05)
        if (leg > 2.0 * input.loop.wire_m && leg < 0.9 * quarter) grid.push_back(leg);
    std::optional<std::pair<double, double>> best;
    double best_distance = 0.0, value_low = 0.0;
    double previous = 0.0;
    for (std::size_t i = 0; i < grid.size(); ++i) {
        const double value = miss_at(input, grid[i]).value;
        if (i > 0 && (previous == 0.0 || (previous < 0.0) != (value < 0.0))) {
            const double distance = std::abs(portable_log(grid[i - 1] / *start));
            if (!best || distance < best_distance) {
                best = std::pair{grid[i - 1], grid[i]};
                best_distance = distance;
                value_low = previous;
            }
        }
        previous = value;
    }
    if (!best) return std::nullopt;
    double low = best->first, high = best->second;
    for (;;) {
        const double middle = low + (high - low) / 2.0;
        if (!(middle > low && middle < high)) break;
        const double value = miss_at(input, middle).value;
        if ((value < 0.0) == (value_low < 0.0)) {
            low = middle;
            value_low = value;
        } else {
            high = middle;
        }
    }
    CoupledDesign design;
    design.leg_m = low + (high - low) / 2.0;
    const Miss miss = miss_at(input, design.leg_m);
    design.change_m = miss.change_m;
    design.za = miss.required;
    design.zm = geometric_part(input, design.leg_m) + input.share * miss.required;
    design.loop_ohm = physical_loop_reactance(input.loop, design.leg_m, input.frequency_hz);
    return design;
}

std::complex<double> coupled_impedance_at(const CoupledDesignInput& input, double leg_m, double frequency_hz,
                                          std::complex<double> za_at_f) {
    const std::complex<double> zh(0.0, physical_loop_reactance(input.loop, leg_m, frequency_hz));
    const std::complex<double> zm =
        geometric_part(input, leg_m) * (frequency_hz / input.frequency_hz) + input.share * za_at_f;
    return two_branch_impedance(za_at_f, zh, zm);
}

std::optional<CoupledDesign> finishing_step(const CoupledDesignInput& first, double change_m, double leg_m,
                                            std::complex<double> zin) {
    CoupledDesignInput now = first;
    now.za = first.za + change_m * std::complex<double>(first.rate_r_ohm_per_m, first.rate_x_ohm_per_m);
    const std::complex<double> zh(0.0, physical_loop_reactance(first.loop, leg_m, first.frequency_hz));
    now.fitted_zm = fitted_mutual_impedance(zin, now.za, zh);
    now.fitted_leg_m = leg_m;
    auto step = design_with_coupling(now);
    if (step) step->change_m += change_m;
    return step;
}

double effective_loop_reactance(std::complex<double> zin, std::complex<double> za) {
    const std::complex<double> one(1.0, 0.0);
    return divide(one, divide(one, zin) - divide(one, za)).imag();
}

double loop_change_on_antenna(const CoupledDesignInput& input, double change_m, double leg_m, double slide_m) {
    const std::complex<double> za =
        input.za + change_m * std::complex<double>(input.rate_r_ohm_per_m, input.rate_x_ohm_per_m);
    return effective_loop_reactance(coupled_input_impedance(input, change_m, leg_m - slide_m), za) -
           effective_loop_reactance(coupled_input_impedance(input, change_m, leg_m), za);
}

}  // namespace hairpin::sweep
