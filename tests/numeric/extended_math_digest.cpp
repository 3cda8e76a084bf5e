// One 64-bit digest of the numeric core's results on a fixed sequence of
// random arguments (random_arguments.h): the extended log and atan, the
// single rounding of the log, the product of the atan with a single rounded
// to double, and the rendering of the single. Needs no reference library, so
// a cross build runs it under emulation; the same digest as the native build,
// whose results extended_math_exhaustive checks against MPFR, shows the other
// machine computes the very same bits. Usage:
//   extended_math_digest [--count N]      (default 1 000 000)
#include <bit>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "numeric/extended_math.h"
#include "numeric/format_real.h"
#include "random_arguments.h"

namespace {

// FNV-1a over 64-bit words.
struct Digest {
    std::uint64_t state = 0xCBF29CE484222325u;
    void add(std::uint64_t word) {
        for (int byte = 0; byte < 8; ++byte) {
            state ^= (word >> (8 * byte)) & 0xFF;
            state *= 0x100000001B3u;
        }
    }
    void add(const hairpin::Extended& value) {
        add(value.significand);
        add(static_cast<std::uint64_t>(static_cast<std::int64_t>(value.exponent)));
        add((value.negative ? 1u : 0u) | (value.infinite ? 2u : 0u));
    }
};

}  // namespace

int main(int argc, char** argv) {
    long count = 1000000;
    if (argc == 3 && std::strcmp(argv[1], "--count") == 0) {
        count = std::atol(argv[2]);
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: %s [--count N]\n", argv[0]);
        return 2;
    }
    std::mt19937_64 random(20261212);
    Digest digest;
    for (long index = 0; index < count; ++index) {
        const hairpin::Extended logarithm = hairpin::extended_log(hairpin::reference::random_log_argument(random));
        const float single = hairpin::round_to_single(logarithm);
        const hairpin::Extended angle = hairpin::extended_atan(hairpin::reference::random_atan_argument(random));
        const auto factor = std::bit_cast<float>(static_cast<std::uint32_t>(random()) & 0x7F7FFFFFu);
        char field[hairpin::real_field_width];
        hairpin::format_real(single, field);
        digest.add(logarithm);
        digest.add(std::bit_cast<std::uint32_t>(single));
        digest.add(angle);
        digest.add(std::bit_cast<std::uint64_t>(hairpin::round_product_to_double(angle, factor)));
        for (const char c : field) digest.add(static_cast<unsigned char>(c));
    }
    std::printf("extended_math_digest over %ld arguments: %016" PRIx64 "\n", count, digest.state);
    return 0;
}
