// The platform layer on POSIX systems (Linux with glibc).
//
// Console events are signals here: SIGINT is the interrupt (event 0), SIGQUIT
// the break (event 1) and SIGHUP the closed window (event 2). They are
// blocked in every thread of the program and taken by one thread that waits
// for them with sigwait, so the report is written in ordinary thread context
// while the main thread may be blocked in a read. Commands run at the pause
// start with the default dispositions and an empty mask.
//
// Processor exceptions (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP) are caught
// on an alternate signal stack, so that a stack overflow can be reported too.
// SIGPIPE is ignored, so that a write to a pipe whose reader has gone fails
// with an error the program reports instead of ending it silently.
#include "platform/platform.h"

#include "platform/routine_names.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <setjmp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <unwind.h>

#include <cerrno>
#include <cstring>
#include <string>

extern char** environ;

namespace hairpin::platform {
namespace {

bool same_file(int first, int second) {
    struct stat first_status{};
    struct stat second_status{};
    if (fstat(first, &first_status) != 0 || fstat(second, &second_status) != 0) return false;
    return first_status.st_dev == second_status.st_dev && first_status.st_ino == second_status.st_ino &&
           first_status.st_rdev == second_status.st_rdev;
}

// Writes everything, waiting where the descriptor is non-blocking and
// resuming after signals and partial writes.
bool write_all(int descriptor, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t written = write(descriptor, bytes, count);
        if (written > 0) {
            bytes += written;
            count -= static_cast<std::size_t>(written);
            continue;
        }
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd ready{descriptor, POLLOUT, 0};
            if (poll(&ready, 1, -1) < 0 && errno != EINTR) return false;
            continue;
        }
        return false;
    }
    return true;
}

sigset_t console_event_signals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGQUIT);
    sigaddset(&signals, SIGHUP);
    return signals;
}

// Global because the system calls back without a context argument: the
// event thread or handler and the fault handler find the console's routines
// here. Set once by start_event_handling.
ConsoleEventHandler event_handler = nullptr;
ProcessorExceptionHandler exception_handler = nullptr;

void* wait_for_console_events(void*) {
    const sigset_t signals = console_event_signals();
    for (;;) {
        int signal_number = 0;
        if (sigwait(&signals, &signal_number) != 0) continue;
        switch (signal_number) {
            case SIGINT: event_handler(0); break;
            case SIGQUIT: event_handler(1); break;
            case SIGHUP: event_handler(2); break;
            default: break;
        }
    }
    return nullptr;
}

// Stack bounds of the main thread, to tell an overflow from other faults.
std::uintptr_t stack_top = 0;
std::uintptr_t stack_limit = 0;

alignas(16) char alternate_stack[1 << 16];

// A fault while describing a frame ends the walk, not the report.
thread_local sigjmp_buf* walk_recovery = nullptr;

ProcessorException classify(int signal_number, const siginfo_t* info) {
    switch (signal_number) {
        case SIGSEGV: {
            const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
            const std::uintptr_t guard = 1 << 20;
            if (address < stack_top && address + guard >= stack_top - stack_limit) return {FaultKind::stack_overflow, 0xC00000FDu};
            return {FaultKind::access_violation, 0xC0000005u};
        }
        case SIGBUS: return {FaultKind::datatype_misalignment, 0x80000002u};
        case SIGTRAP: return {FaultKind::breakpoint, 0x80000003u};
        case SIGILL:
            if (info->si_code == ILL_PRVOPC || info->si_code == ILL_PRVREG) return {FaultKind::privileged_instruction, 0xC0000096u};
            return {FaultKind::illegal_instruction, 0xC000001Du};
        case SIGFPE:
            switch (info->si_code) {
                case FPE_INTDIV: return {FaultKind::integer_divide_by_zero, 0xC0000094u};
                case FPE_INTOVF: return {FaultKind::integer_overflow, 0xC0000095u};
                case FPE_FLTDIV: return {FaultKind::other, 0xC000008Eu};
                case FPE_FLTOVF: return {FaultKind::other, 0xC0000091u};
                case FPE_FLTUND: return {FaultKind::other, 0xC0000093u};
                case FPE_FLTRES: return {FaultKind::other, 0xC000008Fu};
                case FPE_FLTINV: return {FaultKind::other, 0xC0000090u};
                default: return {FaultKind::other, 0xC00002B4u};
            }
        default: return {FaultKind::other, static_cast<std::uint32_t>(signal_number)};
    }
}

void on_processor_exception(int signal_number, siginfo_t* info, void*) {
    if (walk_recovery != nullptr) siglongjmp(*walk_recovery, 1);
    exception_handler(classify(signal_number, info));
}

const char* base_name(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

}  // namespace

InputKind standard_input_kind() {
    struct stat status{};
    if (fstat(STDIN_FILENO, &status) != 0) return InputKind::pipe;
    if (S_ISCHR(status.st_mode)) return InputKind::console;
    if (S_ISREG(status.st_mode) || S_ISBLK(status.st_mode)) return InputKind::disk_file;
    return InputKind::pipe;
}

ReadOutcome read_standard_input(char* buffer, std::size_t capacity) {
    for (;;) {
        const ssize_t count = read(STDIN_FILENO, buffer, capacity);
        if (count > 0) return {ReadOutcome::Status::data, static_cast<std::size_t>(count)};
        if (count == 0) return {ReadOutcome::Status::end_of_input, 0};
        if (errno == EINTR) {
            sched_yield();
            continue;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            pollfd ready{STDIN_FILENO, POLLIN, 0};
            if (poll(&ready, 1, -1) < 0 && errno != EINTR) return {ReadOutcome::Status::failed, 0};
            continue;
        }
        return {ReadOutcome::Status::failed, 0};
    }
}

bool step_back_standard_input(std::size_t count) {
    return lseek(STDIN_FILENO, -static_cast<off_t>(count), SEEK_CUR) != static_cast<off_t>(-1);
}

bool write_standard_output(const char* bytes, std::size_t count) { return write_all(STDOUT_FILENO, bytes, count); }

void write_standard_error(const char* bytes, std::size_t count) { write_all(STDERR_FILENO, bytes, count); }

bool output_and_error_share_handle() { return same_file(STDOUT_FILENO, STDERR_FILENO); }

void run_command_line(const char* line, std::size_t length) {
    const std::string command(line, length);
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) return;
    sigset_t all_signals;
    sigfillset(&all_signals);
    sigset_t no_signals;
    sigemptyset(&no_signals);
    posix_spawnattr_setsigdefault(&attributes, &all_signals);
    posix_spawnattr_setsigmask(&attributes, &no_signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    char shell_name[] = "sh";
    char option[] = "-c";
    char* arguments[] = {shell_name, option, const_cast<char*>(command.c_str()), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, "/bin/sh", nullptr, &attributes, arguments, environ) == 0) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    posix_spawnattr_destroy(&attributes);
}

void end_process(std::uint32_t status) { _exit(static_cast<int>(status & 0xFF)); }

void park_thread() {
    for (;;) pause();
}

void start_event_handling(ConsoleEventHandler on_event, ProcessorExceptionHandler on_exception) {
    event_handler = on_event;
    exception_handler = on_exception;

    int top_marker = 0;
    stack_top = reinterpret_cast<std::uintptr_t>(&top_marker);
    rlimit limit{};
    stack_limit = (getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
                      ? static_cast<std::uintptr_t>(limit.rlim_cur)
                      : std::uintptr_t{8} << 20;

    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);

    stack_t stack{};
    stack.ss_sp = alternate_stack;
    stack.ss_size = sizeof alternate_stack;
    sigaltstack(&stack, nullptr);
    struct sigaction fault{};
    fault.sa_sigaction = on_processor_exception;
    fault.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&fault.sa_mask);
    for (int signal_number : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP}) sigaction(signal_number, &fault, nullptr);

    const sigset_t signals = console_event_signals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    pthread_t waiter;
    if (pthread_create(&waiter, nullptr, wait_for_console_events, nullptr) == 0) pthread_detach(waiter);
}

namespace {

// The unwinder is the compiler's own, linked with the program or loaded with
// it at start, so a walk loads nothing and allocates nothing, in a fault
// handler too. (The C library's backtrace would load it on first use, and
// loading it at start cost every run a library load.)
struct StackWalk {
    void** frames;
    std::size_t capacity;
    std::size_t stored;
    bool past_walker;  // the walk's own routine has been passed over
    _Unwind_Ptr last_address;
    _Unwind_Word last_frame;
};

_Unwind_Reason_Code collect_frame(_Unwind_Context* context, void* argument) {
    auto& walk = *static_cast<StackWalk*>(argument);
    const _Unwind_Ptr address = _Unwind_GetIP(context);
    const _Unwind_Word frame = _Unwind_GetCFA(context);
    if (!walk.past_walker) {
        walk.past_walker = true;
    } else {
        // Faulty unwind tables can repeat a frame for ever.
        if (address == 0 || walk.stored == walk.capacity ||
            (walk.stored > 0 && address == walk.last_address && frame == walk.last_frame)) {
            return _URC_END_OF_STACK;
        }
        walk.frames[walk.stored++] = reinterpret_cast<void*>(address);
    }
    walk.last_address = address;
    walk.last_frame = frame;
    return _URC_NO_REASON;
}

}  // namespace

__attribute__((noinline)) std::size_t capture_call_stack(void** frames, std::size_t capacity) {
    StackWalk walk{frames, capacity < max_stack_frames ? capacity : max_stack_frames, 0, false, 0, 0};
    _Unwind_Backtrace(collect_frame, &walk);
    return walk.stored;
}

bool routine_tables_available() {
    Dl_info info{};
    return dladdr(reinterpret_cast<void*>(&routine_tables_available), &info) != 0 && info.dli_sname != nullptr;
}

bool describe_frame(void* address, bool is_return_address, FrameDescription& description) {
    sigjmp_buf recovery;
    if (sigsetjmp(recovery, 1) != 0) {
        walk_recovery = nullptr;
        return false;
    }
    walk_recovery = &recovery;

    // A return address may lie just past the end of its routine.
    const auto lookup = static_cast<char*>(address) - (is_return_address ? 1 : 0);
    Dl_info info{};
    void* symbol_entry = nullptr;
    if (dladdr1(lookup, &info, &symbol_entry, RTLD_DL_SYMENT) != 0) {
        const auto* symbol = static_cast<const ElfW(Sym)*>(symbol_entry);
        if (info.dli_fname != nullptr && info.dli_fname[0] != '\0') {
            copy_text(description.image, sizeof description.image, base_name(info.dli_fname));
        }
        description.offset = static_cast<std::uint32_t>(static_cast<char*>(address) - static_cast<char*>(info.dli_fbase));
        description.has_offset = true;
        const auto start = static_cast<char*>(info.dli_saddr);
        if (info.dli_sname != nullptr && symbol != nullptr && lookup >= start && lookup < start + symbol->st_size) {
            routine_name(info.dli_sname, description.routine, sizeof description.routine);
        }
    }
    walk_recovery = nullptr;
    return true;
}

}  // namespace hairpin::platform
