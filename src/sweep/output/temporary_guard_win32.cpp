// The temporary files' guard (temporary_guard.h) on Windows: the console's
// events, on the thread the system starts for them.
#include <windows.h>

#include "sweep/output/temporary_guard.h"

namespace hairpin::sweep {
namespace {

constexpr UINT control_c_exit = 0xC000013AU;  // STATUS_CONTROL_C_EXIT

BOOL WINAPI end_by_event(DWORD) {
    // Each file is open (shared for deletion): marked now, gone when the
    // process's handles close as it ends.
    remove_guarded_temporaries();
    TerminateProcess(GetCurrentProcess(), control_c_exit);
    return TRUE;
}

}  // namespace

void install_temporary_handlers() { SetConsoleCtrlHandler(end_by_event, TRUE); }

void remove_file_at_signal(const char* path) { DeleteFileA(path); }

}  // namespace hairpin::sweep
