// The floating-point start-up on x86 and x86-64 processors, under POSIX and
// Windows alike: the control registers are loaded directly, so that the
// program needs no maths library for it.
//   SSE  (MXCSR 0x1F80): round to nearest, all six exceptions masked, no
//        flush to zero, no denormals-are-zero, every flag clear. SSE does all
//        double and single arithmetic (32-bit builds are compiled for SSE2).
//   x87  (control word 0x027F): all six masked, round to nearest, 53-bit
//        precision, flags cleared first. Nothing in the program computes with
//        it (the extended logarithm and arctangent are integer arithmetic);
//        it is set so that a library routine that does rounds to double.
#include "platform/platform.h"

namespace hairpin::platform {

void set_floating_point_environment() {
    const unsigned int sse_control = 0x1F80;
    const unsigned short x87_control = 0x027F;
    asm volatile("ldmxcsr %0" : : "m"(sse_control));
    asm volatile("fnclex\n\tfldcw %0" : : "m"(x87_control));
}

}  // namespace hairpin::platform
