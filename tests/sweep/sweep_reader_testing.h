// What the tests of the sweep reader share: a text read as a sweep, the
// independent conversions of a data pair (std::complex, from the file's own
// numbers), the case rows of the format tables and their test names, and
// the model the fixtures of make_fixtures.py were made from.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "sweep/input/sweep_file.h"

namespace hairpin::sweep::testing {

using Complex = std::complex<double>;

constexpr double pi = 3.14159265358979323846;

inline SweepReadResult read_text(const std::string& text) {
    std::istringstream input(text);
    return read_sweep(input);
}

// Independent conversions of one data pair to the impedance, ohms.
inline Complex ri(double a, double b) { return {a, b}; }
inline Complex ma(double m, double degrees) { return std::polar(m, degrees * pi / 180.0); }
inline Complex db(double d, double degrees) { return std::polar(std::pow(10.0, d / 20.0), degrees * pi / 180.0); }
inline Complex from_s(Complex s, double r0) { return r0 * (1.0 + s) / (1.0 - s); }
inline Complex from_y(Complex y) { return 1.0 / y; }

inline void expect_close(Complex actual, Complex expected, const std::string& where) {
    const double scale = std::max(1.0, std::abs(expected));
    EXPECT_LE(std::abs(actual - expected), 1e-12 * scale)
        << where << ": read " << actual << ", expected " << expected;
}

// A row's label as a test name: letters and digits, every other run of
// characters one '_' ("v1 S RI in MHz, R 50" -> "v1_S_RI_in_MHz_R_50").
inline std::string test_name(const std::string& label) {
    std::string name;
    for (char c : label) {
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (alnum) {
            name += c;
        } else if (!name.empty() && name.back() != '_') {
            name += '_';
        }
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name;
}

// The name generator of INSTANTIATE_TEST_SUITE_P for rows with a label.
struct ByLabel {
    template <typename Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
        return test_name(info.param.label);
    }
};

struct Expected {
    double frequency_hz;
    Complex z;
};

// A text the reader takes, and what it must read.
struct ValidCase {
    std::string label;
    std::string text;
    SweepFormat format;
    double reference;
    std::vector<Expected> points;
};

// A text the reader refuses, with the line and the message.
struct ErrorCase {
    std::string label;
    std::string text;
    std::size_t line;
    std::string message;
};

inline void PrintTo(const ValidCase& c, std::ostream* out) { *out << c.label; }
inline void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.label; }

inline void expect_read(const ValidCase& c) {
    const SweepReadResult result = read_text(c.text);
    ASSERT_TRUE(result.has_value()) << "line " << result.error().line << ": " << result.error().message;
    EXPECT_EQ(result->format, c.format);
    EXPECT_EQ(result->reference_ohm, c.reference);
    ASSERT_EQ(result->points.size(), c.points.size());
    for (std::size_t i = 0; i < c.points.size(); ++i) {
        const auto& point = result->points[i];
        EXPECT_EQ(point.frequency_hz, c.points[i].frequency_hz) << "point " << i;
        expect_close({point.r_ohm, point.x_ohm}, c.points[i].z, "point " + std::to_string(i));
    }
}

inline void expect_refused(const ErrorCase& c) {
    const SweepReadResult result = read_text(c.text);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().line, c.line);
    EXPECT_EQ(result.error().message, c.message);
}

// ---------------------------------------------------------------- fixtures

// The model of make_fixtures.py, written again: a series RLC whose
// resistance rises 5 ohms a megahertz through 22 ohms at 14.2 MHz.
inline Complex model(double f_hz) {
    const double w = 2.0 * pi * f_hz;
    return {22.0 + 5.0 * (f_hz - 14.2e6) / 1e6, w * 9.9e-6 - 1.0 / (w * 12.57e-12)};
}

inline SweepReadResult read_fixture(const std::string& name) {
    std::ifstream file(std::string(SWEEP_FIXTURES_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(file) << name;
    return read_sweep(file);
}

// A fixture of the model: its format, reference and number of points.
struct FixtureCase {
    std::string label;  // the file's name
    SweepFormat format;
    double reference;
    std::size_t points;
};

inline void PrintTo(const FixtureCase& c, std::ostream* out) { *out << c.label; }

inline void expect_model(const FixtureCase& c) {
    const SweepReadResult result = read_fixture(c.label);
    ASSERT_TRUE(result.has_value()) << "line " << result.error().line << ": " << result.error().message;
    EXPECT_EQ(result->format, c.format);
    EXPECT_EQ(result->reference_ohm, c.reference);
    ASSERT_EQ(result->points.size(), c.points);
    const double step = 0.8e6 / static_cast<double>(c.points - 1);
    for (std::size_t i = 0; i < c.points; ++i) {
        const auto& point = result->points[i];
        // The grid is whole hertz: exact in every unit.
        ASSERT_EQ(point.frequency_hz, std::round(13.8e6 + step * static_cast<double>(i))) << "point " << i;
        // Twelve significant digits in the file, a conversion after.
        const Complex expected = model(point.frequency_hz);
        EXPECT_LE(std::abs(Complex(point.r_ohm, point.x_ohm) - expected), 1e-9 * std::abs(expected))
            << "point " << i << " at " << point.frequency_hz << " Hz";
    }
}

// A malformed fixture (label: the file's name; text unused).
inline void expect_fixture_refused(const ErrorCase& c) {
    const SweepReadResult result = read_fixture(c.label);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().line, c.line);
    EXPECT_EQ(result.error().message, c.message);
}

}  // namespace hairpin::sweep::testing
