// Renders single-precision bit patterns with format_real and compares every
// field with the C library's correctly rounded digits (references.h).
//
//   format_real_exhaustive --all      all 2^32 patterns
//   format_real_exhaustive --sample   every 97th pattern, every pattern with
//                                     at most 13 significant bits (where the
//                                     exact decimal ties live), and the
//                                     neighbourhoods of every binade edge and
//                                     of every point where the number of
//                                     digits or the form changes
//   --stride N (with --sample)        every Nth pattern instead of every
//                                     97th, and only every (N/97)th of the
//                                     short binary fractions: a lighter
//                                     sample for slow machines (emulated
//                                     processors); the edges are all kept.
//                                     Best a prime, so that the patterns
//                                     pass through every residue of their
//                                     low bits.
//   --threads N (default 2)           worker threads
//   --library                         compare with the C library's digits for
//                                     every value (slower) instead of with the
//                                     fast reference
//
// The sample compares each value with both references, and so also checks
// the fast one against the library. Prints the count of values checked, the
// mismatches (the first few with the fields) and the run time; exits with 1
// when anything differs.
#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "numeric/format_real.h"
#include "references.h"

namespace {

using hairpin::real_field_width;

struct Totals {
    std::atomic<std::uint64_t> checked{0};
    std::atomic<std::uint64_t> mismatches{0};
    std::mutex report_lock;
    int reported = 0;
};

enum class Reference { fast, library, both };

void check_pattern(std::uint32_t bits, Reference reference, Totals& totals, std::uint64_t& checked,
                   std::uint64_t& mismatches) {
    const float value = std::bit_cast<float>(bits);
    char actual[real_field_width];
    char library[real_field_width];
    char fast[real_field_width];
    hairpin::format_real(value, actual);
    if (reference != Reference::fast) hairpin::reference::real_field(value, library);
    if (reference != Reference::library) hairpin::reference::real_field_fast(value, fast);
    const char* expected = reference == Reference::fast ? fast : library;
    ++checked;
    const bool program_differs = std::memcmp(actual, expected, real_field_width) != 0;
    const bool references_differ =
        reference == Reference::both && std::memcmp(fast, library, real_field_width) != 0;
    if (!program_differs && !references_differ) return;
    ++mismatches;
    const std::lock_guard<std::mutex> hold(totals.report_lock);
    if (totals.reported++ < 20) {
        std::printf("mismatch 0x%08X (%.9g): format_real |%.15s| library |%.15s| fast |%.15s|\n", bits,
                    static_cast<double>(value), actual, reference != Reference::fast ? library : "(not asked)    ",
                    reference != Reference::library ? fast : "(not asked)    ");
    }
}

// Work is handed out in blocks, so that both threads stay busy whatever the
// cost of the values in a block.
constexpr std::uint64_t block_size = std::uint64_t{1} << 20;

void run_all(Totals& totals, unsigned threads, Reference reference) {
    std::atomic<std::uint64_t> next_block{0};
    const std::uint64_t blocks = (std::uint64_t{1} << 32) / block_size;
    std::vector<std::thread> workers;
    for (unsigned index = 0; index < threads; ++index) {
        workers.emplace_back([&] {
            std::uint64_t checked = 0;
            std::uint64_t mismatches = 0;
            for (std::uint64_t block; (block = next_block.fetch_add(1)) < blocks;) {
                for (std::uint64_t offset = 0; offset < block_size; ++offset) {
                    check_pattern(static_cast<std::uint32_t>(block * block_size + offset), reference, totals, checked,
                                  mismatches);
                }
            }
            totals.checked += checked;
            totals.mismatches += mismatches;
        });
    }
    for (std::thread& worker : workers) worker.join();
}

// The patterns next to `center`, both signs, `radius` steps each way.
void add_neighbourhood(std::vector<std::uint32_t>& patterns, std::uint32_t center, std::uint32_t radius) {
    const std::uint32_t magnitude = center & 0x7FFFFFFFu;
    const std::uint32_t low = magnitude > radius ? magnitude - radius : 0;
    const std::uint32_t high = std::min<std::uint32_t>(magnitude + radius, 0x7FFFFFFFu);
    for (std::uint32_t bits = low; bits <= high; ++bits) {
        patterns.push_back(bits);
        patterns.push_back(bits | 0x80000000u);
    }
}

std::uint32_t bits_near(const char* decimal) { return std::bit_cast<std::uint32_t>(std::strtof(decimal, nullptr)); }

constexpr std::uint32_t default_stride = 97;

std::vector<std::uint32_t> sample_patterns(std::uint32_t stride) {
    std::vector<std::uint32_t> patterns;
    for (std::uint64_t bits = 0; bits < (std::uint64_t{1} << 32); bits += stride) patterns.push_back(static_cast<std::uint32_t>(bits));
    // At most 13 significant bits: short binary fractions, whose decimal
    // expansions end early enough to be exact ties at 7 or 8 digits. A wider
    // stride thins them in proportion (an odd step, so both parities of the
    // last significant bit stay in).
    const std::uint32_t fraction_step = std::max<std::uint32_t>(1, stride / default_stride) | 1u;
    for (std::uint32_t high = 0; high < (1u << 21); high += fraction_step) patterns.push_back(high << 11);
    // Binade edges, the largest finite value, infinities and NaNs.
    for (std::uint32_t exponent = 0; exponent < 256; ++exponent) add_neighbourhood(patterns, exponent << 23, 64);
    add_neighbourhood(patterns, 0x7FFFFFFFu, 64);
    // Where the digits carry into a new decade and where the fixed form
    // begins and ends: 10^j, 0.99999995 * 10^j (seven digits carry) and
    // 0.999999995 * 10^j (eight digits carry), for every decade of singles.
    for (int decade = -46; decade <= 39; ++decade) {
        for (const char* mantissa : {"1", "0.99999995", "0.999999995"}) {
            const std::string decimal = std::string(mantissa) + "e" + std::to_string(decade);
            add_neighbourhood(patterns, bits_near(decimal.c_str()), 200);
        }
    }
    std::sort(patterns.begin(), patterns.end());
    patterns.erase(std::unique(patterns.begin(), patterns.end()), patterns.end());
    return patterns;
}

void run_sample(Totals& totals, unsigned threads, std::uint32_t stride) {
    const std::vector<std::uint32_t> patterns = sample_patterns(stride);
    std::atomic<std::size_t> next{0};
    constexpr std::size_t chunk = 1 << 16;
    std::vector<std::thread> workers;
    for (unsigned index = 0; index < threads; ++index) {
        workers.emplace_back([&] {
            std::uint64_t checked = 0;
            std::uint64_t mismatches = 0;
            for (std::size_t start; (start = next.fetch_add(chunk)) < patterns.size();) {
                const std::size_t end = std::min(patterns.size(), start + chunk);
                for (std::size_t at = start; at < end; ++at) {
                    check_pattern(patterns[at], Reference::both, totals, checked, mismatches);
                }
            }
            totals.checked += checked;
            totals.mismatches += mismatches;
        });
    }
    for (std::thread& worker : workers) worker.join();
}

int usage() {
    std::fprintf(stderr, "usage: format_real_exhaustive --all|--sample [--stride N] [--threads N] [--library]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool all = false;
    bool sample = false;
    unsigned threads = 2;
    std::uint32_t stride = default_stride;
    bool stride_given = false;
    bool library = false;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument == "--all") {
            all = true;
        } else if (argument == "--sample") {
            sample = true;
        } else if (argument == "--library") {
            library = true;
        } else if (argument == "--threads" && index + 1 < argc) {
            threads = static_cast<unsigned>(std::max(1, std::atoi(argv[++index])));
        } else if (argument == "--stride" && index + 1 < argc) {
            const long value = std::atol(argv[++index]);
            if (value < 1 || value > 0x7FFFFFFFL) return usage();
            stride = static_cast<std::uint32_t>(value);
            stride_given = true;
        } else {
            return usage();
        }
    }
    if (all == sample || (all && stride_given)) return usage();

    // A sanity check of the reference itself: a value whose fields are known.
    char field[real_field_width];
    hairpin::reference::real_field(std::bit_cast<float>(0x39800000u), field);  // 2^-12, a tie at 8 digits
    if (std::memcmp(field, "  2.4414062E-04", real_field_width) != 0) {
        std::fprintf(stderr, "the reference does not round ties to even: |%.15s|\n", field);
        return 2;
    }

    Totals totals;
    const auto start = std::chrono::steady_clock::now();
    if (all) {
        run_all(totals, threads, library ? Reference::library : Reference::fast);
    } else {
        run_sample(totals, threads, stride);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const char* against = all ? (library ? "the library" : "the fast reference") : "both references";
    const std::string kind = all ? "all" : "sample (stride " + std::to_string(stride) + ")";
    std::printf("format_real %s against %s: %llu values checked, %llu mismatches, %.1f s on %u threads\n",
                kind.c_str(), against,
                static_cast<unsigned long long>(totals.checked.load()),
                static_cast<unsigned long long>(totals.mismatches.load()), seconds, threads);
    return totals.mismatches.load() == 0 ? 0 : 1;
}
