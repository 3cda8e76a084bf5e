// hairpin-sweep's line reader (SweepLines) on one text with each line end
// (LF, CR LF, a bare CR), against the way it found a line's end before: the
// chunk's first LF by memchr, then a CR before it, at every line. With bare
// CR ends that first search ran to the end of the 64 KiB chunk at each
// line, so a chunk cost its size times its lines; now the chunk's next LF
// is found once and kept until passed.
#include <benchmark/benchmark.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "sweep/input/sweep_lines.h"

namespace {

// 4 MiB of Touchstone data lines ending in `end`.
const std::string& text_with(const char* end) {
    static std::string texts[3];
    const int which = std::strcmp(end, "\n") == 0 ? 0 : std::strcmp(end, "\r\n") == 0 ? 1 : 2;
    std::string& text = texts[which];
    if (text.empty()) {
        for (int i = 0; text.size() < (std::size_t{4} << 20); ++i) {
            text += std::to_string(13800000 + i * 8) + " 0.165842084923 -0.704155335924";
            text += end;
        }
    }
    return text;
}

void lines_now(benchmark::State& state, const char* end) {
    const std::string& text = text_with(end);
    for (auto _ : state) {
        std::istringstream input(text);
        hairpin::sweep::SweepLines lines(input);
        std::size_t count = 0;
        while (lines.next()) ++count;
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// The search as it was (sweep_lines.cpp before this change), over the same
// 64 KiB chunks: the lines of each chunk, the last one's piece left over.
const char* old_line_end(const char* begin, const char* end) {
    const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', static_cast<std::size_t>(end - begin)));
    const char* limit = lf ? lf : end;
    const auto* cr = static_cast<const char*>(std::memchr(begin, '\r', static_cast<std::size_t>(limit - begin)));
    return cr ? cr : limit;
}

void lines_before(benchmark::State& state, const char* end) {
    const std::string& text = text_with(end);
    constexpr std::size_t chunk = std::size_t{1} << 16;
    for (auto _ : state) {
        std::size_t count = 0;
        for (std::size_t start = 0; start < text.size(); start += chunk) {
            const char* begin = text.data() + start;
            const char* stop = text.data() + std::min(text.size(), start + chunk);
            while (begin < stop) {
                const char* found = old_line_end(begin, stop);
                if (found == stop) break;
                ++count;
                begin = found + 1;
                if (*found == '\r' && begin < stop && *begin == '\n') ++begin;
            }
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK_CAPTURE(lines_now, lf, "\n")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lines_now, crlf, "\r\n")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lines_now, cr, "\r")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lines_before, lf, "\n")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lines_before, crlf, "\r\n")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lines_before, cr, "\r")->Unit(benchmark::kMillisecond);

}  // namespace
