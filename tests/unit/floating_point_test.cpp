#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>

#include "platform/platform.h"

namespace hairpin {
namespace {

#if defined(__i386__) || defined(__x86_64__)
constexpr bool has_x87 = true;
void load_x87_control_word(unsigned short control) { asm volatile("fnclex\n\tfldcw %0" : : "m"(control)); }
unsigned short x87_control_word() {
    unsigned short control = 0;
    asm volatile("fnstcw %0" : "=m"(control));
    return control;
}
#else
constexpr bool has_x87 = false;
void load_x87_control_word(unsigned short) {}
unsigned short x87_control_word() { return 0; }
#endif

TEST(FloatingPoint, StartUpSettlesEveryStartingState) {
    // Starting states a process might inherit; the start-up leaves the same
    // environment after each: round to nearest, no flag raised, and on x86
    // the x87 control word 0x027F (53-bit precision, nearest, all masked).
    struct Case {
        const char* label;
        int rounding;
        unsigned short x87;
    };
    const Case cases[] = {
        {"the default state, x87 at 64-bit precision", FE_TONEAREST, 0x037F},
        {"round toward zero, x87 at 24-bit precision", FE_TOWARDZERO, 0x0C7F},
        {"round down, x87 rounding up", FE_DOWNWARD, 0x0B7F},
    };
    for (const Case& c : cases) {
        std::fesetround(c.rounding);
        load_x87_control_word(c.x87);
        std::feraiseexcept(FE_INEXACT | FE_OVERFLOW | FE_DIVBYZERO);
        platform::set_floating_point_environment();
        EXPECT_EQ(std::fegetround(), FE_TONEAREST) << c.label;
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0) << c.label;
        if (has_x87) {
            EXPECT_EQ(x87_control_word(), 0x027F) << c.label;
        }
        // Rounding to nearest at work: 1/3 and 2/3 round differently.
        volatile double one = 1.0, two = 2.0, three = 3.0;
        EXPECT_EQ(one / three, 0x1.5555555555555p-2) << c.label;
        EXPECT_EQ(two / three, 0x1.5555555555555p-1) << c.label;
    }
}

}  // namespace
}  // namespace hairpin
