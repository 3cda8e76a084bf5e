// What every fuzz target of the sweep reader checks of a read, beside no
// crash and no sanitizer report (fuzz_sweep_file, fuzz_nec_output):
// - a success holds at least one point, frequencies finite, not negative and
//   strictly increasing, R and X finite, a finite positive reference, and no
//   error line or message;
// - a failure holds no point and a message, on a line no further than the
//   input's last.
// Failing a check aborts, which libFuzzer reports with the input.
#pragma once

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "sweep/input/sweep_file.h"

namespace sweep_fuzz {

inline void require(bool condition) {
    if (!condition) std::abort();
}

inline hairpin::sweep::SweepReadResult read_text(const std::string& text,
                                                 const hairpin::sweep::SweepReadOptions& options = {}) {
    std::istringstream input(text);
    return hairpin::sweep::read_sweep(input, options);
}

inline void check(const hairpin::sweep::SweepReadResult& result, const std::string& text) {
    if (result.has_value()) {
        require(!result->points.empty());
        require(std::isfinite(result->reference_ohm) && result->reference_ohm > 0.0);
        double previous = -1.0;
        for (const auto& point : result->points) {
            require(std::isfinite(point.frequency_hz) && point.frequency_hz >= 0.0);
            require(point.frequency_hz > previous);
            previous = point.frequency_hz;
            require(std::isfinite(point.r_ohm) && std::isfinite(point.x_ohm));
        }
        return;
    }
    require(!result.error().message.empty());
    std::size_t lines = 1;
    for (char c : text) lines += (c == '\n' || c == '\r');
    require(result.error().line <= lines);
}

inline bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Two reads of the same lines: the same outcome, the points to the bit.
inline void require_same(const hairpin::sweep::SweepReadResult& a, const hairpin::sweep::SweepReadResult& b) {
    require(a.has_value() == b.has_value());
    if (!a.has_value()) {
        require(a.error().line == b.error().line && a.error().message == b.error().message);
        return;
    }
    require(a->points.size() == b->points.size());
    for (std::size_t i = 0; i < a->points.size(); ++i) {
        const auto& p = (*a).points[i];
        const auto& q = (*b).points[i];
        require(same_bits(p.frequency_hz, q.frequency_hz) && same_bits(p.r_ohm, q.r_ohm) && same_bits(p.x_ohm, q.x_ohm));
    }
}

}  // namespace sweep_fuzz
