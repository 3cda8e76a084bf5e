// The value reader on an in-memory line against the C library's strtof on
// the same texts. The reader does more than strtof (it finds the value in
// its line, checks the token, knows null values, repeat counts and logical
// words), so strtof is the cost of the conversion alone.
#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/line_input.h"
#include "console/value_input.h"

namespace {

// Answers as a dialogue gets them, and numbers at the edges of the single
// range; only texts that strtof reads with the same meaning.
const std::vector<std::string>& answers() {
    static const std::vector<std::string> texts = {
        "14.2",       "50",           "25",          "-30",          "30",         "-20",
        "0.1",        "1",            "0.0808",      "2",            "146.52",     "-12.5",
        "300",        "75",           "7.05",        "28.5",         "1.5e-3",     "-2.5E+02",
        "0.5604047",  "1.220998",     "-27.38613",   "9999999.",     "5.",         "-.5",
        "12345678",   "1.2345678E+07", "3.4028235E38", "1.4012985E-45", "1e-40",    "0.099999994",
        "123456.789", "6.02214076e23", "-0.001",      "2.4414062E-04", "831.1801",  "1000000",
    };
    return texts;
}

// One line, given once per read. It keeps a pointer to the text rather than
// a view, so that setting it up is one store that the read can take its data
// from, as it would from a line buffer filled long before.
class MemoryLine final : public hairpin::LineSource {
public:
    void reset(const std::string& text) {
        text_ = &text;
        given_ = false;
    }
    hairpin::LineResult next_line() override {
        if (given_) return {hairpin::LineResult::Status::end_of_input, {}};
        given_ = true;
        return {hairpin::LineResult::Status::line, std::string_view(text_->data(), text_->size())};
    }

private:
    const std::string* text_ = nullptr;
    bool given_ = false;
};

// Both readers must agree on every text, or the comparison means nothing.
bool readers_agree() {
    MemoryLine line;
    for (const std::string& text : answers()) {
        line.reset(text);
        const hairpin::RealRead read = hairpin::parse_real(line);
        const float converted = std::strtof(text.c_str(), nullptr);
        if (read.status != hairpin::ReadStatus::stored ||
            std::bit_cast<std::uint32_t>(read.value) != std::bit_cast<std::uint32_t>(converted)) {
            return false;
        }
    }
    return true;
}

void BM_parse_real(benchmark::State& state) {
    if (!readers_agree()) {
        state.SkipWithError("parse_real and strtof disagree on a text");
        return;
    }
    MemoryLine line;
    for (auto _ : state) {
        for (const std::string& text : answers()) {
            line.reset(text);
            const hairpin::RealRead read = hairpin::parse_real(line);
            benchmark::DoNotOptimize(read);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(answers().size()));
}
BENCHMARK(BM_parse_real);

void BM_strtof(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& text : answers()) {
            const float value = std::strtof(text.c_str(), nullptr);
            benchmark::DoNotOptimize(value);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(answers().size()));
}
BENCHMARK(BM_strtof);

// The token conversion alone, without finding the value in its line.
void BM_read_number_token(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& text : answers()) {
            const hairpin::NumberRead read = hairpin::read_number_token(text);
            benchmark::DoNotOptimize(read);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(answers().size()));
}
BENCHMARK(BM_read_number_token);

}  // namespace
