#include "sweep/analysis/band_window.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "sweep/numbers/number_text.h"

namespace hairpin::sweep {

std::optional<BandRequest> parse_band(std::string_view text) {
    if (text == "all") return BandRequest{WindowChoice::all, 0.0, 0.0};
    // The dash between the bounds: the first one after a digit or a point,
    // so that "1e-1-2" still splits after the exponent's sign is passed.
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] != '-' || text[i - 1] == 'e' || text[i - 1] == 'E') continue;
        const std::optional<double> low = parse_scaled(text.substr(0, i), 6);
        const std::optional<double> high = parse_scaled(text.substr(i + 1), 6);
        if (!low || !high || !(*low > 0.0) || !(*low < *high)) return std::nullopt;
        return BandRequest{WindowChoice::given, *low, *high};
    }
    return std::nullopt;
}

std::optional<BandRequest> band_in_other_unit(const BandRequest& band, double design_hz) {
    if (band.choice != WindowChoice::given) return std::nullopt;
    for (const double factor : {1e3, 1e6}) {
        const BandRequest meant{WindowChoice::given, band.low_hz / factor, band.high_hz / factor};
        if (design_hz >= meant.low_hz && design_hz <= meant.high_hz) return meant;
    }
    return std::nullopt;
}

Expected<BandWindow, std::string> choose_window(const BandRequest& request, double first_hz, double last_hz, double design_hz) {
    BandWindow window;
    window.choice = request.choice;
    switch (request.choice) {
        case WindowChoice::all:
            window.low_hz = first_hz;
            window.high_hz = last_hz;
            break;
        case WindowChoice::around_f:
            window.low_hz = std::max(first_hz, design_hz - design_hz * default_window_share);
            window.high_hz = std::min(last_hz, design_hz + design_hz * default_window_share);
            break;
        case WindowChoice::given:
            if (!(request.low_hz >= first_hz) || !(request.high_hz <= last_hz)) {
                return Failure("--band " + mhz_text(request.low_hz) + "-" + mhz_text(request.high_hz) +
                               " MHz reaches beyond the sweep (" + mhz_text(first_hz) + " to " + mhz_text(last_hz) +
                               " MHz)");
            }
            if (!(design_hz >= request.low_hz && design_hz <= request.high_hz)) {
                return Failure("--band " + mhz_text(request.low_hz) + "-" + mhz_text(request.high_hz) +
                               " MHz does not hold the design frequency " + mhz_text(design_hz) + " MHz");
            }
            window.low_hz = request.low_hz;
            window.high_hz = request.high_hz;
            break;
    }
    window.whole_sweep = window.low_hz == first_hz && window.high_hz == last_hz;
    return window;
}

std::optional<std::string> window_points_problem(const BandWindow& window, const std::vector<SweepPoint>& points) {
    if (window.choice != WindowChoice::given) return std::nullopt;
    const auto below = [](const SweepPoint& p, double f) { return p.frequency_hz < f; };
    const auto first = std::lower_bound(points.begin(), points.end(), window.low_hz, below);
    auto last = first;
    while (last != points.end() && last->frequency_hz <= window.high_hz) ++last;
    const auto inside = static_cast<std::size_t>(last - first);
    if (inside >= 2) return std::nullopt;
    std::string text = "--band " + mhz_text(window.low_hz) + "-" + mhz_text(window.high_hz) + " MHz holds " +
                       (inside == 0 ? std::string("no point of the sweep")
                                    : "only 1 point of the sweep (" + mhz_text(first->frequency_hz) + " MHz)") +
                       ", and the curves need at least 2";
    // Widened to the neighbouring point on each side that has one.
    const double low = first != points.begin() ? std::prev(first)->frequency_hz : window.low_hz;
    const double high = last != points.end() ? last->frequency_hz : window.high_hz;
    const auto widened = std::count_if(points.begin(), points.end(), [&](const SweepPoint& p) {
        return p.frequency_hz >= low && p.frequency_hz <= high;
    });
    if (widened >= 2) text += ": --band " + mhz_text(low) + "-" + mhz_text(high) + " holds " + std::to_string(widened);
    return text;
}

}  // namespace hairpin::sweep
