#include "sweep/analysis/band_window.h"

#include <algorithm>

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

}  // namespace hairpin::sweep
