// The curves over a run's window, worked out point by point as they are
// taken: a run holds the sweep's own points and nothing per point beside
// them, however many there are (the writers stream what they take; the
// summaries use arrays of their own for as long as they need them).
//
// The curves' points, in increasing frequency: the sweep's points inside the
// window [low, high], and where the sweep has no point the window's ends and
// F, evaluated with Za interpolated linearly (interpolate_impedance). Those
// at most three are not "measured": the summaries and the picture take
// them, the tables of points (report, CSV, JSON, S1P) do not.
//
// Example: a sweep every 250 kHz from 13.5 to 15 MHz, the window 13.585 to
// 15 MHz, F 14.3 MHz
//   -> size() 8: 13.585 (evaluated), 13.75, 14, 14.25, 14.3 (evaluated),
//      14.5, 14.75, 15 MHz;
//      measured(0) false, point(1) the sweep's point at 13.75 MHz,
//      curves[1] its three SWRs (CurveCalculator), worked out when asked.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <vector>

#include "sweep/analysis/sweep_curves.h"
#include "sweep/input/sweep_file.h"

namespace hairpin::sweep {

class WindowCurves {
public:
    WindowCurves() = default;  // no points
    // `sweep` in increasing frequency, holding low <= F <= high.
    WindowCurves(std::vector<SweepPoint> sweep, double low_hz, double high_hz, double design_hz,
                 const CurveCalculator& at);

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // The i-th point, Za interpolated for an evaluated one.
    SweepPoint point(std::size_t i) const { return taken(i).point; }
    bool measured(std::size_t i) const { return taken(i).measured; }
    // Its curves, worked out now.
    CurvePoint operator[](std::size_t i) const;
    CurvePoint front() const { return (*this)[0]; }
    CurvePoint back() const { return (*this)[size_ - 1]; }

    // The curve points in order, each worked out as it is reached.
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = CurvePoint;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = CurvePoint;
        Iterator(const WindowCurves& curves, std::size_t i) : curves_(&curves), i_(i) {}
        CurvePoint operator*() const { return (*curves_)[i_]; }
        Iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator==(const Iterator& other) const { return i_ == other.i_; }

    private:
        const WindowCurves* curves_;
        std::size_t i_;
    };
    Iterator begin() const { return {*this, 0}; }
    Iterator end() const { return {*this, size_}; }

    // The whole sweep, as given.
    const std::vector<SweepPoint>& sweep() const { return sweep_; }

private:
    struct Taken {
        SweepPoint point;
        bool measured;
    };
    Taken taken(std::size_t i) const;

    struct Evaluated {
        std::size_t at;  // its place among the curve points
        SweepPoint point;
    };
    std::vector<SweepPoint> sweep_;
    std::size_t first_ = 0;  // the sweep's first point in the window
    std::size_t size_ = 0;
    std::array<Evaluated, 3> evaluated_{};  // in increasing place
    std::size_t evaluated_count_ = 0;
    CurveCalculator at_{HairpinAcross{}, 0.0, 0.0};
};

}  // namespace hairpin::sweep
