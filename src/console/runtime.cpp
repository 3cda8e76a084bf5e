#include "console/runtime.h"

#include <cstdint>

#include "console/platform.h"
#include "console/report.h"

namespace hairpin {
namespace {

[[noreturn]] void processor_exception_report(const platform::ProcessorException& exception) {
    const std::uint32_t low_bits = exception.code & 0xFFFF;
    severe_report(exception.message, {static_cast<long long>(low_bits), static_cast<long long>(low_bits)});
}

}  // namespace

void start_up() {
    platform::set_floating_point_environment();
    platform::start_event_handling(console_event_abort, processor_exception_report);
    platform::set_floating_point_environment();
}

void check_divider() {
    // Volatile so that the quotient is computed by this processor at run
    // time, not folded by the compiler.
    volatile double dividend = 4195835.0;
    volatile double divisor = 3145727.0;
    const double quotient = dividend / divisor;
    if (dividend - quotient * divisor != 0.0) severe_report(message::divider_flaw);
}

void console_event_abort(int event) {
    static constexpr const char* names[] = {"control-C", "control-BREAK", "window-CLOSE"};
    if (event < 0 || event > 2) return;
    claim_process_end(static_cast<std::uint32_t>(event));
    fatal_report(condition_code(Severity::error, message::aborting_on_event), {names[event]});
    platform::end_process(static_cast<std::uint32_t>(event));
}

}  // namespace hairpin
