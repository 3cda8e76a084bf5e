// MPFR as the reference of the extended maths (tests only): the correctly
// rounded 64-bit log and atan of a double, the correctly rounded single of an
// extended value, the error of an approximation in units of its last place,
// (random_arguments.h has the arguments the unit test and the exhaustive
// run draw).
//   reference_log(2)   -> 0xB17217F7D1CF79AC * 2^-64, as extended_log(2)
//   reference_single({0x8000008000000000, -63})  -> 1 (a tie, to even)
#pragma once

#include <cstdint>
#include <stdint.h>  // before mpfr.h: its uintmax_t functions

#include <mpfr.h>

#include <bit>
#include <cmath>

#include "numeric/extended_math_internal.h"
#include "random_arguments.h"

namespace hairpin::reference {

// An MPFR number that frees itself.
class Number {
public:
    explicit Number(mpfr_prec_t precision) { mpfr_init2(value_, precision); }
    ~Number() { mpfr_clear(value_); }
    Number(const Number&) = delete;
    Number& operator=(const Number&) = delete;
    mpfr_ptr get() { return value_; }

private:
    mpfr_t value_;
};

// The value of an extended number exactly (precision 64 at least).
inline void set_extended(mpfr_ptr target, const Extended& value) {
    if (value.infinite) {
        mpfr_set_inf(target, value.negative ? -1 : 1);
    } else if (value.significand == 0) {
        mpfr_set_zero(target, value.negative ? -1 : 1);
    } else {
        mpfr_set_uj(target, value.significand, MPFR_RNDN);
        mpfr_mul_2si(target, target, value.exponent, MPFR_RNDN);
        if (value.negative) mpfr_neg(target, target, MPFR_RNDN);
    }
}

// An MPFR number of at most 64 significant bits as an extended number.
inline Extended get_extended(mpfr_ptr source) {
    Extended result;
    result.negative = mpfr_signbit(source) != 0;
    if (mpfr_inf_p(source)) {
        result.infinite = true;
    } else if (!mpfr_zero_p(source)) {
        const mpfr_exp_t exponent = mpfr_get_exp(source);  // value = 0.1... * 2^exponent
        Number scaled(64);
        mpfr_abs(scaled.get(), source, MPFR_RNDN);
        mpfr_mul_2si(scaled.get(), scaled.get(), 64 - exponent, MPFR_RNDN);
        result.significand = mpfr_get_uj(scaled.get(), MPFR_RNDN);
        result.exponent = static_cast<int>(exponent) - 64;
    }
    return result;
}

inline Extended reference_log(double argument) {
    Number x(53), y(64);
    mpfr_set_d(x.get(), argument, MPFR_RNDN);
    mpfr_log(y.get(), x.get(), MPFR_RNDN);
    return get_extended(y.get());
}

inline Extended reference_atan(double argument) {
    Number x(53), y(64);
    mpfr_set_d(x.get(), argument, MPFR_RNDN);
    mpfr_atan(y.get(), x.get(), MPFR_RNDN);
    return get_extended(y.get());
}

// The extended value rounded once to single, subnormals and overflow as IEEE
// binary32 has them (MPFR's exponent range narrowed to the single's).
inline float reference_single(const Extended& value) {
    Number x(64), y(24);
    set_extended(x.get(), value);
    // Outside the single's range the answer is plain; MPFR wants its inputs
    // inside the range it is set to.
    if (mpfr_regular_p(x.get()) && mpfr_get_exp(x.get()) > 129) return value.negative ? -INFINITY : INFINITY;
    if (mpfr_regular_p(x.get()) && mpfr_get_exp(x.get()) < -160) return value.negative ? -0.0f : 0.0f;
    const mpfr_exp_t old_min = mpfr_get_emin(), old_max = mpfr_get_emax();
    mpfr_set_emin(-148);  // 2^-149 = 0.1 * 2^-148
    mpfr_set_emax(128);
    int inexact = mpfr_set(y.get(), x.get(), MPFR_RNDN);
    inexact = mpfr_check_range(y.get(), inexact, MPFR_RNDN);
    mpfr_subnormalize(y.get(), inexact, MPFR_RNDN);
    const float result = mpfr_get_flt(y.get(), MPFR_RNDN);
    mpfr_set_emin(old_min);
    mpfr_set_emax(old_max);
    return result;
}

// |approximation - true value| in units of the approximation's last place,
// the true value from MPFR at 600 bits.
inline double error_in_units(const ExtendedAttempt& attempt, int words, bool logarithm, double argument) {
    Number approximation(64 * 6), truth(600), x(53);
    mpfr_set_zero(approximation.get(), 1);
    for (int index = 0; index < words; ++index) {
        Number word(64);
        mpfr_set_uj(word.get(), attempt.words[index], MPFR_RNDN);
        mpfr_mul_2si(word.get(), word.get(), attempt.top_exponent - 63 - 64 * index, MPFR_RNDN);
        mpfr_add(approximation.get(), approximation.get(), word.get(), MPFR_RNDN);  // exact at 384 bits
    }
    if (attempt.negative) mpfr_neg(approximation.get(), approximation.get(), MPFR_RNDN);
    mpfr_set_d(x.get(), argument, MPFR_RNDN);
    if (logarithm) {
        mpfr_log(truth.get(), x.get(), MPFR_RNDN);
    } else {
        mpfr_atan(truth.get(), x.get(), MPFR_RNDN);
    }
    mpfr_sub(truth.get(), truth.get(), approximation.get(), MPFR_RNDN);
    mpfr_abs(truth.get(), truth.get(), MPFR_RNDN);
    mpfr_mul_2si(truth.get(), truth.get(), -(attempt.top_exponent - 64 * words + 1), MPFR_RNDN);
    return mpfr_get_d(truth.get(), MPFR_RNDN);
}

}  // namespace hairpin::reference
