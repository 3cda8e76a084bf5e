// The extended log and atan against MPFR on millions of random arguments
// (the kinds of tests/numeric/mpfr_reference.h), and the single rounding of
// every log result. Usage:
//   extended_math_exhaustive [--count N] [--threads T] [--seed S]
// N arguments for each function (default 4 000 000), split over T threads.
// Prints the counts and the first mismatches; exit status 1 on any mismatch.
#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "mpfr_reference.h"
#include "numeric/extended_math_internal.h"

namespace {

using namespace hairpin;

bool same(const Extended& a, const Extended& b) {
    if (a.infinite || b.infinite) return a.infinite == b.infinite && a.negative == b.negative;
    return a.significand == b.significand && a.negative == b.negative && (a.significand == 0 || a.exponent == b.exponent);
}

std::atomic<long> mismatches{0};
std::atomic<long> fallbacks{0};
std::mutex print_lock;

void report(const char* what, double argument) {
    if (mismatches.fetch_add(1) < 20) {
        const std::lock_guard<std::mutex> guard(print_lock);
        std::printf("MISMATCH %s(%a)\n", what, argument);
    }
}

void run(std::uint64_t seed, long count) {
    std::mt19937_64 random(seed);
    for (long index = 0; index < count; ++index) {
        const double x = reference::random_log_argument(random);
        const Extended logarithm = extended_log(x);
        if (!same(logarithm, reference::reference_log(x))) report("log", x);
        if (std::bit_cast<std::uint32_t>(round_to_single(logarithm)) !=
            std::bit_cast<std::uint32_t>(reference::reference_single(logarithm))) {
            report("single of log", x);
        }
        const double y = reference::random_atan_argument(random);
        if (!same(extended_atan(y), reference::reference_atan(y))) report("atan", y);
        // How often the 2-word approximation leaves the rounding open.
        if (index % 64 == 0) {
            if (x != 1.0 && !extended_log_attempt(x, 2).decided) fallbacks.fetch_add(1);
            if (y != 0.0 && !extended_atan_attempt(y, 2).decided) fallbacks.fetch_add(1);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    long count = 4000000;
    int threads = 1;
    std::uint64_t seed = 20261212;
    for (int index = 1; index + 1 < argc; index += 2) {
        if (std::strcmp(argv[index], "--count") == 0) {
            count = std::atol(argv[index + 1]);
        } else if (std::strcmp(argv[index], "--threads") == 0) {
            threads = std::atoi(argv[index + 1]);
        } else if (std::strcmp(argv[index], "--seed") == 0) {
            seed = std::strtoull(argv[index + 1], nullptr, 10);
        } else {
            std::fprintf(stderr, "usage: %s [--count N] [--threads T] [--seed S]\n", argv[0]);
            return 2;
        }
    }
    if (threads < 1) threads = 1;
    std::vector<std::thread> workers;
    for (int thread = 0; thread < threads; ++thread) {
        const long share = count / threads + (thread < count % threads ? 1 : 0);
        workers.emplace_back(run, seed + static_cast<std::uint64_t>(thread) * 0x9E3779B97F4A7C15u, share);
    }
    for (std::thread& worker : workers) worker.join();
    std::printf("extended log, its single rounding and atan: %ld arguments each against MPFR, %ld mismatches, "
                "%ld of the sampled 2-word approximations undecided\n",
                count, mismatches.load(), fallbacks.load());
    return mismatches.load() == 0 ? 0 : 1;
}
