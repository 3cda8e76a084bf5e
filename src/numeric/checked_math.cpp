#include "numeric/checked_math.h"

#include <cmath>

namespace hairpin {

MathResult<double> checked_sqrt(double argument) {
    if (std::isnan(argument) || argument < 0.0) return {0.0, MathErrorKind::domain};
    return {std::sqrt(argument)};  // -0 gives -0
}

MathResult<Extended> checked_log(double argument) {
    if (std::isnan(argument) || argument < 0.0) return {Extended{}, MathErrorKind::domain};
    if (argument == 0.0) return {Extended{}, MathErrorKind::singularity};
    return {extended_log(argument)};
}

MathResult<Extended> checked_atan(double argument) {
    if (std::isnan(argument)) return {Extended{}, MathErrorKind::domain};
    return {extended_atan(argument)};
}

}  // namespace hairpin
