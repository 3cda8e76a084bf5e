// decimal_to_single against the oracle of the conversion tests: glibc's
// strtod and strtof rounded down and up, which bracket the exact value
// (tests/exhaustive/references.h), with the program's range rules.
//
// Input: a byte of flags (sign, how the exponent is drawn), two bytes of
// exponent, a byte that splits the digits between the integer and the
// fraction part, then one digit per byte (its value modulo 10). Exponents
// reach beyond both ends of the single range; the digits are as many as the
// input is long.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "numeric/decimal_to_single.h"
#include "references.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const std::uint8_t flags = data[0];
    const int raw_exponent = (data[1] << 8 | data[2]) % 1200 - 600;
    // Mostly near the single range; now and then far outside it.
    const long exponent = (flags & 0x06) == 0 ? raw_exponent * 997L : raw_exponent % 120;
    std::string digits;
    for (std::size_t index = 4; index < size; ++index) digits += static_cast<char>('0' + data[index] % 10);
    const std::size_t point = digits.empty() ? 0 : data[3] % (digits.size() + 1);

    hairpin::DecimalText text;
    text.negative = (flags & 1) != 0;
    text.integer_digits = std::string_view(digits).substr(0, point);
    text.fraction_digits = std::string_view(digits).substr(point);
    text.exponent = exponent;
    const hairpin::SingleConversion actual = hairpin::decimal_to_single(text);

    const std::string c_text = "0" + digits.substr(0, point) + "." + digits.substr(point) + "e" + std::to_string(exponent);
    const hairpin::reference::SingleReference expected = hairpin::reference::nearest_single(text.negative, c_text.c_str());
    if (expected.out_of_range != actual.out_of_range) std::abort();
    if (!expected.out_of_range &&
        std::bit_cast<std::uint32_t>(expected.value) != std::bit_cast<std::uint32_t>(actual.value)) {
        std::abort();
    }
    return 0;
}
