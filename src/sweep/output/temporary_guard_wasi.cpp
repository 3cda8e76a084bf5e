// The temporary files' guard (temporary_guard.h) on WASI, which has no
// signals: the host ends the program, and nothing here can run then.
#include <unistd.h>

#include "sweep/output/temporary_guard.h"

namespace hairpin::sweep {

void install_temporary_handlers() {}

void remove_file_at_signal(const char* path) { unlink(path); }

}  // namespace hairpin::sweep
