// The temporary files' guard (temporary_guard.h) on POSIX systems.
#include <signal.h>
#include <unistd.h>

#include "sweep/output/temporary_guard.h"

namespace hairpin::sweep {
namespace {

extern "C" void end_by_signal(int number) {
    remove_guarded_temporaries();
    // Ended by the signal itself, as without the handler: the default
    // action, unblocked, and the signal again.
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    sigaction(number, &plain, nullptr);
    sigset_t only{};
    sigemptyset(&only);
    sigaddset(&only, number);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(number);
    _exit(128 + number);  // not reached
}

}  // namespace

void install_temporary_handlers() {
    struct sigaction action {};
    action.sa_handler = end_by_signal;
    sigemptyset(&action.sa_mask);
    for (const int number : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, number);
    for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction before {};
        // A signal ignored by whoever started us (nohup) stays ignored.
        if (sigaction(number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(number, &action, nullptr);
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

void remove_file_at_signal(const char* path) { unlink(path); }

}  // namespace hairpin::sweep
