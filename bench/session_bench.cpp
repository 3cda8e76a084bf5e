// The calculations of one case: the match analysis and the loop design, each
// a pure function of the entered values.
#include <benchmark/benchmark.h>

#include "formulas/loop_design.h"
#include "formulas/match.h"

namespace {

// The fields are in the order that analyse_match takes its arguments.
struct MatchCase {
    const char* name;
    float Freq, FLI, Ra, Xa;
};

// DenseRange(0, 3) below indexes these four cases by state.range(0), so a new case needs that
// range widened. The last case puts Ra a hair below FLI.
const MatchCase match_cases[] = {
    {"14.2 MHz, 50 ohm, 25-j30", 14.2f, 50.0f, 25.0f, -30.0f},
    {"14.2 MHz, 50 ohm, 30-j20", 14.2f, 50.0f, 30.0f, -20.0f},
    {"144 MHz, 50 ohm, 12-j8", 144.0f, 50.0f, 12.0f, -8.0f},
    {"Ra just below FLI", 7.05f, 50.0f, 49.99999f, -1.0f},
};

// The case is copied into locals so that DoNotOptimize can act on each one at every iteration. On
// constants, the call could be computed at compile time.
void BM_analyse_match(benchmark::State& state) {
    const MatchCase& c = match_cases[state.range(0)];
    float Freq = c.Freq;
    float FLI = c.FLI;
    float Ra = c.Ra;
    float Xa = c.Xa;
    for (auto _ : state) {
        // Through memory, so that nothing is folded away at compile time.
        benchmark::DoNotOptimize(Freq);
        benchmark::DoNotOptimize(FLI);
        benchmark::DoNotOptimize(Ra);
        benchmark::DoNotOptimize(Xa);
        const hairpin::MatchAnalysis analysis = hairpin::analyse_match(Freq, FLI, Ra, Xa);
        benchmark::DoNotOptimize(analysis);
    }
    state.SetLabel(c.name);
}
// Runs once for each case, labelled with its name.
BENCHMARK(BM_analyse_match)->DenseRange(0, 3);

struct LoopCase {
    const char* name;
    float d, S, XHP, WLin;
};

// WLin is the same in every case, so only d, S and XHP vary; the label of the last case gives its
// meaning of d = 0.
const LoopCase loop_cases[] = {
    {"d 0.1, S 1, XHP 50", 0.1f, 1.0f, 50.0f, 831.1801f},
    {"d 0.0808, S 2, XHP 61.23724", 0.0808f, 2.0f, 61.23724f, 831.1801f},
    {"d 0.2, S 2, XHP 61.23724 (doubled)", 0.2f, 2.0f, 61.23724f, 831.1801f},
    {"d 0, S 1 (infinite line impedance)", 0.0f, 1.0f, 50.0f, 831.1801f},
};

// Uses the same pattern as BM_analyse_match: local copies passed through DoNotOptimize, then the
// result kept.
void BM_design_loop(benchmark::State& state) {
    const LoopCase& c = loop_cases[state.range(0)];
    float d = c.d;
    float S = c.S;
    float XHP = c.XHP;
    float WLin = c.WLin;
    for (auto _ : state) {
        benchmark::DoNotOptimize(d);
        benchmark::DoNotOptimize(S);
        benchmark::DoNotOptimize(XHP);
        benchmark::DoNotOptimize(WLin);
        const hairpin::LoopDesign design = hairpin::design_loop(d, S, XHP, WLin);
        benchmark::DoNotOptimize(design);
    }
    state.SetLabel(c.name);
}
BENCHMARK(BM_design_loop)->DenseRange(0, 3);

}  // namespace
