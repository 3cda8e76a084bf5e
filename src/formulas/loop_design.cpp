#include "formulas/loop_design.h"

#include "numeric/checked_math.h"
#include "formulas/match.h"

namespace hairpin {

LoopDesign design_loop(float d, float S, float XHP, float WLin) {
    LoopDesign design;
    const double d_squared = static_cast<double>(d) * d;
    design.CoshArg = static_cast<float>(((static_cast<double>(S) * S * 4.0f - d_squared) - d_squared) /
                                        ((static_cast<double>(d) * two) * d));

    const MathResult<double> root = checked_sqrt(static_cast<double>(design.CoshArg) * design.CoshArg - 1.0f);
    if (root.error != MathErrorKind::none) {
        design.failure = {root.error, sqrt_routine};
        return design;
    }
    const MathResult<Extended> logarithm = checked_log(root.value + design.CoshArg);
    if (logarithm.error != MathErrorKind::none) {
        design.failure = {logarithm.error, log_routine};
        return design;
    }
    design.ArcCosh = round_to_single(logarithm.value);
    design.Z0HP = static_cast<float>((static_cast<double>(two_wire_factor) / pi_single) * design.ArcCosh);

    const auto two_pi = static_cast<float>(static_cast<double>(pi_single) * two);
    const MathResult<Extended> angle = checked_atan(static_cast<double>(XHP) / design.Z0HP);
    if (angle.error != MathErrorKind::none) {
        design.failure = {angle.error, atan_routine};
        return design;
    }
    design.LoopLen = static_cast<float>(round_product_to_double(angle.value, WLin) / two_pi);
    return design;
}

}  // namespace hairpin
