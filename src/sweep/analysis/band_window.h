// The window of frequencies a run reports on. A design is about one band:
// the lowest SWRs, the bands, the table, the CSV, the JSON points, the S1P
// and the picture cover the window only.
//
//   default  F +- 5 %, clipped to the sweep; a sweep narrower than that is
//            taken whole
//   given    --band LOW-HIGH (MHz): exactly those bounds, which must lie in
//            the sweep and hold F
//   all      --band all: the whole sweep
//
// Examples (a sweep of 13.5 to 15 MHz):
//   choose_window(default, F 14.2 MHz)       -> 13.49 to 14.91 MHz, clipped low: 13.5 to 14.91
//   choose_window(default, F 100 MHz) on a 99.5-100.5 MHz sweep -> the whole sweep
//   choose_window(given 14-14.35, F 14.2)    -> 14 to 14.35 MHz
//   choose_window(all, F 14.2)               -> 13.5 to 15 MHz
//   parse_band("14-14.35") -> {given, 14e6, 14.35e6};  parse_band("all") -> {all}
//   parse_band("14.35-14") -> nullopt (LOW must be below HIGH)
//   window_points_problem(given 14.1751-14.1758 MHz, points every 875 Hz)
//     -> "--band 14.1751-14.1758 MHz holds no point of the sweep, and the
//         curves need at least 2: --band 14.175-14.175875 holds 2"
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sweep/input/sweep_file.h"
#include "sweep/numbers/expected.h"

namespace hairpin::sweep {

enum class WindowChoice { around_f, given, all };

// The share of F on each side of it that the default window takes.
inline constexpr double default_window_share = 0.05;

struct BandRequest {
    WindowChoice choice = WindowChoice::around_f;
    double low_hz = 0.0, high_hz = 0.0;  // given: the bounds
};

// "all", or "LOW-HIGH" in MHz with 0 < LOW < HIGH; each bound read as the
// frequency is (its decimal times 10^6, rounded once).
std::optional<BandRequest> parse_band(std::string_view text);

struct BandWindow {
    WindowChoice choice = WindowChoice::around_f;
    double low_hz = 0.0, high_hz = 0.0;  // the bounds used
    bool whole_sweep = false;             // they are the sweep's ends
};

// Bounds given by mistake in kHz or Hz: the band read so (its bounds over
// 10^3, then over 10^6) when that holds `design_hz`, else nothing.
//   band_in_other_unit(given 14000-14350, F 14.175 MHz) -> given 14-14.35
std::optional<BandRequest> band_in_other_unit(const BandRequest& band, double design_hz);

// The window for a sweep from `first_hz` to `last_hz` designed at F, or why
// there is none (one sentence).
Expected<BandWindow, std::string> choose_window(const BandRequest& request, double first_hz, double last_hz, double design_hz);

// A window given by --band that holds fewer than 2 of the sweep's points
// (`points` in increasing frequency): why it cannot be taken, with the
// nearest window that holds 2 where the sweep has them. Nothing for a
// window the program chose, or one that holds 2 or more.
std::optional<std::string> window_points_problem(const BandWindow& window, const std::vector<SweepPoint>& points);

}  // namespace hairpin::sweep
