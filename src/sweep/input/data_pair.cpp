#include "sweep/input/data_pair.h"

#include <cmath>

#include "sweep/numbers/portable_math.h"

namespace hairpin::sweep {

void pair_to_complex(PairFormat format, double a, double b, double& re, double& im) {
    switch (format) {
        case PairFormat::ri:
            re = a;
            im = b;
            return;
        case PairFormat::ma: {
            const SineCosine angle = portable_sin_cos_degrees(b);
            re = a * angle.cosine;
            im = a * angle.sine;
            return;
        }
        case PairFormat::db: {
            const double magnitude = portable_db_magnitude(a);
            const SineCosine angle = portable_sin_cos_degrees(b);
            re = magnitude * angle.cosine;
            im = magnitude * angle.sine;
            return;
        }
    }
}

bool pair_to_impedance(const PairMeaning& meaning, double a, double b, SweepPoint& point, std::string& message) {
    double re = 0.0;
    double im = 0.0;
    pair_to_complex(meaning.format, a, b, re, im);
    const double r0 = meaning.reference_ohm;
    switch (meaning.parameter) {
        case Parameter::s: {
            if (re == 1.0 && im == 0.0) {
                message = "S = 1: an open circuit, whose impedance is infinite";
                return false;
            }
            // Z = R0 (1 + S) / (1 - S), the quotient written out.
            const double denominator = (1.0 - re) * (1.0 - re) + im * im;
            point.r_ohm = r0 * (((1.0 - re) * (1.0 + re) - im * im) / denominator);
            point.x_ohm = r0 * ((2.0 * im) / denominator);
            break;
        }
        case Parameter::z:
            point.r_ohm = meaning.normalised ? r0 * re : re;
            point.x_ohm = meaning.normalised ? r0 * im : im;
            break;
        case Parameter::y: {
            if (re == 0.0 && im == 0.0) {
                message = "Y = 0: an open circuit, whose impedance is infinite";
                return false;
            }
            // Z = 1 / Y, with Y = y / R0 when normalised: Z = R0 / y.
            const double scale = meaning.normalised ? r0 : 1.0;
            const double magnitude2 = re * re + im * im;
            point.r_ohm = scale * (re / magnitude2);
            point.x_ohm = scale * (-im / magnitude2);
            break;
        }
    }
    if (!std::isfinite(point.r_ohm) || !std::isfinite(point.x_ohm)) {
        message = "the impedance is not finite (out of range near an open circuit)";
        return false;
    }
    return true;
}

}  // namespace hairpin::sweep
