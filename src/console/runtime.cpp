#include "console/runtime.h"

#include <cstdint>

#include "platform/platform.h"
#include "console/report.h"

namespace hairpin {
namespace {

[[noreturn]] void processor_exception_report(const platform::ProcessorException& exception) {
    const std::uint32_t low_bits = exception.code & 0xFFFF;
    severe_report(processor_exception_message(exception.kind), {static_cast<long long>(low_bits), static_cast<long long>(low_bits)});
}

// The processor's floating-point divide on the operands that expose the
// known division flaw; a wrong quotient ends the run with severe report 201.
void check_divider() {
    // Volatile so that the quotient is computed by this processor at run
    // time, not folded by the compiler.
    volatile double dividend = 4195835.0;
    volatile double divisor = 3145727.0;
    const double quotient = dividend / divisor;
    if (dividend - quotient * divisor != 0.0) severe_report(message::divider_flaw);
}

}  // namespace

void start_up() {
    // The environment is set on both sides of the handlers' installation:
    // installing them starts a thread and may touch the floating-point unit
    // (the C library's signal and thread set-up), and what the dialogue runs
    // under must be exactly the documented settings with every flag clear.
    platform::set_floating_point_environment();
    platform::start_event_handling(console_event_abort, processor_exception_report);
    platform::set_floating_point_environment();
    check_divider();
}

void console_event_abort(int event) {
    static constexpr const char* names[] = {"control-C", "control-BREAK", "window-CLOSE"};
    if (event < 0 || event > 2) return;
    claim_process_end(static_cast<std::uint32_t>(event));
    fatal_report(condition_code(Severity::error, message::aborting_on_event), {names[event]});
    platform::end_process(static_cast<std::uint32_t>(event));
}

}  // namespace hairpin
