// The project's extended log and atan (64-bit significands from 64-bit
// integer arithmetic, correctly rounded) against the C library's logl and
// atanl on the platform's long double (the x87 format on x86-64), on the
// same arguments: the loop design's kind (ArcCosh arguments from 1 to 10^5,
// angles XHP/Z0HP from 0 to 4) and arguments of every exponent.
#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "numeric/extended_math.h"

namespace {

// Builds 1024 arguments from a xorshift generator with a fixed seed, so every run and every
// benchmark that asks for the same kind times the same values. With every_exponent, shifting right
// by 2 clears the sign bit, and OR-ing in the lowest exponent bit keeps the biased exponent above
// zero, so each value is positive and normal. Otherwise the top 53 bits scaled by 2^-53 lie in [0,
// 1), which gives 1 to 1 + scale; scale 1e5 gives [1, 100001).
std::vector<double> arguments(bool every_exponent, double scale) {
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    std::vector<double> values;
    for (int index = 0; index < 1024; ++index) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        if (every_exponent) {
            values.push_back(std::bit_cast<double>((state >> 2) | 0x0010000000000000u));  // positive, normal
        } else {
            values.push_back(1.0 + static_cast<double>(state >> 11) * 0x1p-53 * scale);
        }
    }
    return values;
}

void extended_log_design(benchmark::State& state) {
    const std::vector<double> values = arguments(false, 1e5);
    std::size_t index = 0;
    // Masking with 1023 cycles through the 1024 arguments in order with no bounds check;
    // DoNotOptimize keeps the unused result from being removed.
    for (auto _ : state) benchmark::DoNotOptimize(hairpin::extended_log(values[index++ & 1023]));
}
BENCHMARK(extended_log_design);

void logl_design(benchmark::State& state) {
    const std::vector<double> values = arguments(false, 1e5);
    std::size_t index = 0;
    // Widening a double to long double is exact, and std::log on a long double calls the long
    // double overload, so both sides see the same argument.
    for (auto _ : state) benchmark::DoNotOptimize(std::log(static_cast<long double>(values[index++ & 1023])));
}
BENCHMARK(logl_design);

void extended_log_every_exponent(benchmark::State& state) {
    // The scale is unused when every_exponent is true.
    const std::vector<double> values = arguments(true, 0);
    std::size_t index = 0;
    for (auto _ : state) benchmark::DoNotOptimize(hairpin::extended_log(values[index++ & 1023]));
}
BENCHMARK(extended_log_every_exponent);

void logl_every_exponent(benchmark::State& state) {
    const std::vector<double> values = arguments(true, 0);
    std::size_t index = 0;
    for (auto _ : state) benchmark::DoNotOptimize(std::log(static_cast<long double>(values[index++ & 1023])));
}
BENCHMARK(logl_every_exponent);

void extended_atan_design(benchmark::State& state) {
    const std::vector<double> values = arguments(false, 3.0);
    std::size_t index = 0;
    // The design arguments lie in [1, 4), so subtracting 1 gives angles in [0, 3).
    for (auto _ : state) benchmark::DoNotOptimize(hairpin::extended_atan(values[index++ & 1023] - 1.0));
}
BENCHMARK(extended_atan_design);

void atanl_design(benchmark::State& state) {
    const std::vector<double> values = arguments(false, 3.0);
    std::size_t index = 0;
    // The same subtraction is done in double before widening, so both functions get identical
    // arguments.
    for (auto _ : state) benchmark::DoNotOptimize(std::atan(static_cast<long double>(values[index++ & 1023] - 1.0)));
}
BENCHMARK(atanl_design);

void extended_atan_every_exponent(benchmark::State& state) {
    const std::vector<double> values = arguments(true, 0);
    std::size_t index = 0;
    for (auto _ : state) benchmark::DoNotOptimize(hairpin::extended_atan(values[index++ & 1023]));
}
BENCHMARK(extended_atan_every_exponent);

void atanl_every_exponent(benchmark::State& state) {
    const std::vector<double> values = arguments(true, 0);
    std::size_t index = 0;
    for (auto _ : state) benchmark::DoNotOptimize(std::atan(static_cast<long double>(values[index++ & 1023])));
}
BENCHMARK(atanl_every_exponent);

void round_to_single_of_log(benchmark::State& state) {
    std::vector<hairpin::Extended> values;
    // The logs are computed once before timing, so the loop measures only the rounding of an
    // Extended to single.
    for (const double x : arguments(false, 1e5)) values.push_back(hairpin::extended_log(x));
    std::size_t index = 0;
    for (auto _ : state) benchmark::DoNotOptimize(hairpin::round_to_single(values[index++ & 1023]));
}
BENCHMARK(round_to_single_of_log);

}  // namespace
