// The 15-character real field against the obvious alternative: the C
// library's "%.6e" of the value widened to double, which gives the same seven
// significant digits but none of the field's layout.
#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "numeric/format_real.h"

namespace {

// A fixed pseudo-random sequence, so that every run times the same values.
class Sequence {
public:
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }

private:
    std::uint32_t state_ = 0x2545F491u;
};

// Four values from every binade of the single format, subnormals included,
// both signs: every exponent the field can show, so mostly the exponent
// form and about one value in nine in the fixed form.
std::vector<float> every_binade() {
    Sequence sequence;
    std::vector<float> values;
    for (std::uint32_t biased = 0; biased < 255; ++biased) {
        for (std::uint32_t index = 0; index < 4; ++index) {
            std::uint32_t fraction = sequence.next() & 0x7FFFFFu;
            if (biased == 0 && fraction == 0) fraction = 1;
            const std::uint32_t sign = (index & 1u) << 31;
            values.push_back(std::bit_cast<float>(sign | (biased << 23) | fraction));
        }
    }
    return values;
}

// The values a dialogue prints: magnitudes from 0.1 to 10^7, the fixed form.
std::vector<float> fixed_form() {
    Sequence sequence;
    std::vector<float> values;
    const std::uint32_t low = std::bit_cast<std::uint32_t>(0.1f);
    const std::uint32_t high = std::bit_cast<std::uint32_t>(9999999.0f);
    for (int index = 0; index < 1024; ++index) {
        const std::uint32_t bits = low + sequence.next() % (high - low);
        values.push_back(std::bit_cast<float>(bits | ((sequence.next() & 1u) << 31)));
    }
    return values;
}

const std::vector<float>& values_of(int set) {
    static const std::vector<float> binades = every_binade();
    static const std::vector<float> fixed = fixed_form();
    return set == 0 ? binades : fixed;
}

const char* name_of(int set) { return set == 0 ? "every binade" : "fixed form"; }

void BM_format_real(benchmark::State& state) {
    const std::vector<float>& values = values_of(static_cast<int>(state.range(0)));
    char field[hairpin::real_field_width];
    for (auto _ : state) {
        for (const float value : values) {
            hairpin::format_real(value, field);
            benchmark::DoNotOptimize(field);
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
    state.SetLabel(name_of(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_format_real)->Arg(0)->Arg(1);

void BM_snprintf_e6(benchmark::State& state) {
    const std::vector<float>& values = values_of(static_cast<int>(state.range(0)));
    char text[32];
    for (auto _ : state) {
        for (const float value : values) {
            const int length = std::snprintf(text, sizeof text, "%.6e", static_cast<double>(value));
            benchmark::DoNotOptimize(length);
            benchmark::DoNotOptimize(text);
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
    state.SetLabel(name_of(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_snprintf_e6)->Arg(0)->Arg(1);

}  // namespace
