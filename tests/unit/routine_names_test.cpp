/*
 * Checks that routine_name reduces a symbol to the bare name of its routine, whether the symbol is
 * a mangled name (prefix _Z), a readable signature with namespaces, templates and parameters, or a
 * plain C name. It also checks that both routine_name and copy_text cut their result to fit the
 * given buffer.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/routine_names.h"

namespace hairpin {
namespace {

struct NameCase {
    const char* symbol;
    const char* name;
};

// A mangled name whose length prefix runs past the end of the string is returned unchanged instead
// of being parsed.
const NameCase name_cases[] = {
    {"_ZN7hairpin9read_realERf", "read_real"},
    {"_ZN7hairpin12fatal_reportEjSt16initializer_listINS_11ReportValueEE", "fatal_report"},
    {"_ZN7hairpin8platform12_GLOBAL__N_18classifyEiPK9siginfo_t", "classify"},
    {"_ZL8on_faultiP9siginfo_tPv", "on_fault"},
    {"_Z4mainv", "main"},
    {"_ZNK7hairpin5Thing4sizeEv", "size"},
    {"main", "main"},
    {"__libc_start_main", "__libc_start_main"},
    {"hairpin::read_real(float&)", "read_real"},
    {"hairpin::list_write(hairpin::OutputChannel&, std::initializer_list<hairpin::OutputItem>)", "list_write"},
    {"std::vector<char, std::allocator<char> >::resize(unsigned long)", "resize"},
    {"_Z99broken", "_Z99broken"},  // a length past the end: left as it is
};

TEST(RoutineNames, UnqualifiedNameOfEverySymbolForm) {
    for (const NameCase& c : name_cases) {
        char name[64];
        routine_name(c.symbol, name, sizeof name);
        EXPECT_STREQ(name, c.name) << c.symbol;
    }
}

// With a capacity of 8, both functions keep 7 characters and a terminator.
TEST(RoutineNames, LongNamesAreCutToTheCapacity) {
    char name[8];
    routine_name("_ZN7hairpin22a_very_long_routine_nameEv", name, sizeof name);
    EXPECT_STREQ(name, "a_very_");
    copy_text(name, sizeof name, "0123456789");
    EXPECT_STREQ(name, "0123456");
}

}  // namespace
}  // namespace hairpin
