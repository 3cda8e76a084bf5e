// The temporary files of a run, removed when a signal or a console event
// ends it, so that an interrupted run leaves no debris. PendingOutputs
// guards each temporary file before creating it and releases it once it is
// renamed into place or removed.
//
// POSIX: SIGINT, SIGTERM and SIGHUP remove the guarded files, then end the
// process by the same signal (the shell's status 130, 143, 129); SIGPIPE is
// ignored, so that a pipe or FIFO whose reader has left is a write error
// ("Broken pipe", status 1) like any other. Windows: Ctrl-C, Ctrl-Break,
// closing the console, logging off and shutting down remove them (marked
// for deletion while open), then the process ends with 0xC000013A, as
// Ctrl-C ends a console program. WASI has no signals: nothing to do.
// One file per system: temporary_guard_posix.cpp, _win32.cpp, _wasi.cpp.
//
// Example:
//   guard_temporaries();                       // once; handlers in place
//   const int slot = guard_temporary(".out.csv.1a2b3c4d.tmp");
//   ... create and write it; SIGTERM now removes it and ends the process
//   release_temporary(slot);                   // renamed or removed
#pragma once

#include <string>

namespace hairpin::sweep {

// Installs the handlers, once per process.
void guard_temporaries();

// Registers `path` for removal at a signal: a slot to release, or -1 when
// every slot is taken or the path is too long to keep (it is then not
// guarded).
int guard_temporary(const std::string& path);
void release_temporary(int slot);

// For the platform's handler: removes every guarded file now, with calls a
// signal handler may make.
void remove_guarded_temporaries();

// The platform's part: installs its handlers, which call
// remove_guarded_temporaries() and end the process.
void install_temporary_handlers();
// Removes one file, as a signal handler may.
void remove_file_at_signal(const char* path);

}  // namespace hairpin::sweep
