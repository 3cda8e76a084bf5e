// The platform layer on Windows (x86-64, built with MinGW-w64).
//
// Console events arrive through the console control handler, on a thread
// that the system starts for each event: Ctrl-C (event 0), Ctrl-Break (1)
// and the closed console window (2) are handled; log-off and shut-down are
// declined so that the system's default action applies.
//
// Processor exceptions reach the top-level exception filter once nothing
// else has handled them (four that MinGW's start-up code would swallow are
// taken first, see below). The faulting thread hands the exception to a
// reporter thread and waits: the stack guarantee keeps enough stack for
// that even after an overflow, and the report itself runs on the
// reporter's own stack.
//
// The call-stack listing takes its frames from the unwind tables of the
// image and its names from DbgHelp. Where DbgHelp cannot read the program's
// debug information (the system's DbgHelp does not read what MinGW writes),
// routine names still come from the image's export table; a build whose
// image exports nothing is reported as having no routine tables.
#include "platform/platform.h"

#include "platform/routine_names.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <dbghelp.h>

#include <atomic>
#include <cstring>
#include <string>

namespace hairpin::platform {
namespace {

HANDLE input_handle() { return GetStdHandle(STD_INPUT_HANDLE); }
HANDLE output_handle() { return GetStdHandle(STD_OUTPUT_HANDLE); }
HANDLE error_handle() { return GetStdHandle(STD_ERROR_HANDLE); }

// A pipe may take fewer bytes than it is offered.
bool write_all(HANDLE handle, const char* bytes, std::size_t count) {
    while (count > 0) {
        const DWORD chunk = count > 0x40000000u ? 0x40000000u : static_cast<DWORD>(count);
        DWORD written = 0;
        if (!WriteFile(handle, bytes, chunk, &written, nullptr)) return false;
        if (written == 0) return false;
        bytes += written;
        count -= written;
    }
    return true;
}

bool is_console_screen(HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

// Two distinct handle values may still be one kernel object (2>&1 duplicates
// the handle); Windows 10 can tell that directly, older systems cannot.
bool same_kernel_object(HANDLE first, HANDLE second) {
    using Compare = BOOL(WINAPI*)(HANDLE, HANDLE);
    const HMODULE kernelbase = GetModuleHandleW(L"kernelbase.dll");
    if (kernelbase == nullptr) return false;
    const FARPROC found = GetProcAddress(kernelbase, "CompareObjectHandles");
    if (found == nullptr) return false;
    const auto compare = reinterpret_cast<Compare>(reinterpret_cast<void (*)()>(found));
    return compare(first, second) != FALSE;
}

bool same_file(HANDLE first, HANDLE second) {
    BY_HANDLE_FILE_INFORMATION first_information{};
    BY_HANDLE_FILE_INFORMATION second_information{};
    if (!GetFileInformationByHandle(first, &first_information) || !GetFileInformationByHandle(second, &second_information)) {
        return false;
    }
    return first_information.dwVolumeSerialNumber == second_information.dwVolumeSerialNumber &&
           first_information.nFileIndexHigh == second_information.nFileIndexHigh &&
           first_information.nFileIndexLow == second_information.nFileIndexLow;
}

// Global because the system calls back without a context argument: the
// event thread or handler and the fault handler find the console's routines
// here. Set once by start_event_handling.
ConsoleEventHandler event_handler = nullptr;
ProcessorExceptionHandler exception_handler = nullptr;

BOOL WINAPI on_console_event(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
            event_handler(static_cast<int>(event));
            return TRUE;
        default:
            return FALSE;
    }
}

ProcessorException classify(DWORD code) {
    switch (code) {
        case EXCEPTION_ACCESS_VIOLATION: return {FaultKind::access_violation, code};
        case EXCEPTION_DATATYPE_MISALIGNMENT: return {FaultKind::datatype_misalignment, code};
        case EXCEPTION_BREAKPOINT: return {FaultKind::breakpoint, code};
        case EXCEPTION_SINGLE_STEP: return {FaultKind::single_step, code};
        case EXCEPTION_ARRAY_BOUNDS_EXCEEDED: return {FaultKind::array_bounds_exceeded, code};
        case EXCEPTION_FLT_DENORMAL_OPERAND: return {FaultKind::denormal_operand, code};
        case EXCEPTION_FLT_STACK_CHECK: return {FaultKind::floating_stack_check, code};
        case EXCEPTION_INT_DIVIDE_BY_ZERO: return {FaultKind::integer_divide_by_zero, code};
        case EXCEPTION_INT_OVERFLOW: return {FaultKind::integer_overflow, code};
        case EXCEPTION_PRIV_INSTRUCTION: return {FaultKind::privileged_instruction, code};
        case EXCEPTION_IN_PAGE_ERROR: return {FaultKind::in_page_error, code};
        case EXCEPTION_ILLEGAL_INSTRUCTION: return {FaultKind::illegal_instruction, code};
        case EXCEPTION_NONCONTINUABLE_EXCEPTION: return {FaultKind::noncontinuable_exception, code};
        case EXCEPTION_STACK_OVERFLOW: return {FaultKind::stack_overflow, code};
        case EXCEPTION_INVALID_DISPOSITION: return {FaultKind::invalid_disposition, code};
        default: return {FaultKind::other, code};
    }
}

// A C++ throw that found no handler is raised with this code by the GCC
// unwinder, which expects to be resumed so that it can call std::terminate,
// as MinGW's own start-up filter does. That end is the C++ runtime's.
bool is_unhandled_cxx_throw(const EXCEPTION_RECORD& record) {
    constexpr DWORD gcc_magic = ('G' << 16) | ('C' << 8) | 'C' | (1u << 29);
    return (record.ExceptionCode & 0x20FFFFFFu) == gcc_magic && (record.ExceptionFlags & EXCEPTION_NONCONTINUABLE) == 0;
}

// A fault while walking the stack or describing a frame ends the walk, not
// the report. The report is written by one thread only (the one that
// claimed the end), so a single recovery point will do.
std::atomic<DWORD> walking_thread{0};
void* walk_recovery[5];

// The report of a processor exception is written by a thread that waits for
// it from start-up on, with a stack of its own: the faulting thread may have
// next to no stack left (an overflow; Wine does not keep the stack
// guarantee), and it has nothing more to do than wait for the end.
HANDLE fault_ready = nullptr;
std::atomic<DWORD> reporter_thread{0};
std::atomic<bool> fault_taken{false};
DWORD fault_code = 0;
CONTEXT fault_context;  // the faulting thread at the fault, for the listing

DWORD WINAPI report_faults(void*) {
    WaitForSingleObject(fault_ready, INFINITE);
    exception_handler(classify(fault_code));
    return 0;
}

[[noreturn]] void take_processor_exception(const EXCEPTION_POINTERS& pointers) {
    const DWORD code = pointers.ExceptionRecord->ExceptionCode;
    const DWORD this_thread = GetCurrentThreadId();
    if (walking_thread.load() == this_thread) __builtin_longjmp(walk_recovery, 1);
    if (reporter_thread.load() == 0 || reporter_thread.load() == this_thread) {
        // No reporter, or a fault of the reporter itself: in place.
        exception_handler(classify(code));
    } else if (!fault_taken.exchange(true)) {
        fault_code = code;
        fault_context = *pointers.ContextRecord;
        SetEvent(fault_ready);
    }
    // The reporter ends the process; a second fault waits for that too.
    for (;;) Sleep(INFINITE);
}

LONG WINAPI on_unhandled_exception(EXCEPTION_POINTERS* pointers) {
    if (is_unhandled_cxx_throw(*pointers->ExceptionRecord)) return EXCEPTION_CONTINUE_EXECUTION;
    take_processor_exception(*pointers);
}

// MinGW's start-up code runs main inside an exception scope of its own that
// resumes execution after these four, so they would never become unhandled
// on the main thread (a resumed integer overflow is raised again, for ever).
// They are taken first; nothing else in the process has a use for them.
LONG WINAPI on_exception_resumed_by_startup_code(EXCEPTION_POINTERS* pointers) {
    switch (pointers->ExceptionRecord->ExceptionCode) {
        case EXCEPTION_DATATYPE_MISALIGNMENT:
        case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
        case EXCEPTION_FLT_STACK_CHECK:
        case EXCEPTION_INT_OVERFLOW:
            take_processor_exception(*pointers);
        default:
            return EXCEPTION_CONTINUE_SEARCH;
    }
}

// Stack kept in reserve beyond an overflow, for the exception dispatch and
// the hand-over to the reporter.
constexpr ULONG stack_reserve_for_hand_over = 64 * 1024;

bool symbols_ready = false;

alignas(SYMBOL_INFO) char symbol_storage[sizeof(SYMBOL_INFO) + 256];

const char* base_name(const char* path) {
    const char* name = path;
    for (const char* at = path; *at != '\0'; ++at) {
        if (*at == '\\' || *at == '/' || *at == ':') name = at + 1;
    }
    return name;
}

// The start of the routine that holds `address`, from the image's unwind
// table; 0 when it has no entry there.
DWORD64 routine_start(DWORD64 address) {
    DWORD64 image_base = 0;
    const PRUNTIME_FUNCTION entry = RtlLookupFunctionEntry(address, &image_base, nullptr);
    return entry != nullptr ? image_base + entry->BeginAddress : 0;
}

bool look_up_symbol(DWORD64 address, SYMBOL_INFO* symbol) {
    std::memset(symbol_storage, 0, sizeof symbol_storage);
    symbol->SizeOfStruct = sizeof(SYMBOL_INFO);
    symbol->MaxNameLen = sizeof symbol_storage - sizeof(SYMBOL_INFO);
    DWORD64 displacement = 0;
    return SymFromAddr(GetCurrentProcess(), address, &displacement, symbol) != FALSE;
}

// The symbol of the routine that holds `address`, or null. Debug
// information gives symbols with their extent (an export symbol has none,
// though Wine's DbgHelp calls it one byte long). Export tables give bare
// entry points, and the nearest one before an address may belong to another
// routine; so the routine's own start is taken from the unwind table and
// must itself be an entry point.
const SYMBOL_INFO* symbol_of(DWORD64 address) {
    auto* symbol = reinterpret_cast<SYMBOL_INFO*>(symbol_storage);
    if (look_up_symbol(address, symbol) && symbol->Size > 1 && address >= symbol->Address &&
        address < symbol->Address + symbol->Size) {
        return symbol;
    }
    const DWORD64 start = routine_start(address);
    if (start != 0 && look_up_symbol(start, symbol) && symbol->Address == start) return symbol;
    return nullptr;
}

// The faulting thread's calls, from the fault's address outwards, by the
// unwind tables of each image.
std::size_t walk_faulting_thread(void** frames, std::size_t capacity) {
    static CONTEXT context;
    context = fault_context;
    volatile std::size_t count = 0;  // read again after a fault in the walk
    if (__builtin_setjmp(walk_recovery) != 0) {
        walking_thread.store(0);
        return count;
    }
    walking_thread.store(GetCurrentThreadId());
    while (count < capacity && context.Rip != 0) {
        frames[count] = reinterpret_cast<void*>(context.Rip);
        count = count + 1;
        DWORD64 image_base = 0;
        const PRUNTIME_FUNCTION function = RtlLookupFunctionEntry(context.Rip, &image_base, nullptr);
        if (function == nullptr) {
            // No unwind entry: a leaf routine, its return address on top.
            context.Rip = *reinterpret_cast<const DWORD64*>(context.Rsp);
            context.Rsp += 8;
        } else {
            void* handler_data = nullptr;
            DWORD64 establisher_frame = 0;
            RtlVirtualUnwind(UNW_FLAG_NHANDLER, image_base, context.Rip, function, &context, &handler_data,
                             &establisher_frame, nullptr);
        }
    }
    walking_thread.store(0);
    return count;
}

}  // namespace

InputKind standard_input_kind() {
    switch (GetFileType(input_handle())) {
        case FILE_TYPE_CHAR: return InputKind::console;
        case FILE_TYPE_DISK: return InputKind::disk_file;
        default: return InputKind::pipe;
    }
}

ReadOutcome read_standard_input(char* buffer, std::size_t capacity) {
    const DWORD wanted = capacity > 0x40000000u ? 0x40000000u : static_cast<DWORD>(capacity);
    for (;;) {
        DWORD count = 0;
        if (ReadFile(input_handle(), buffer, wanted, &count, nullptr)) {
            if (count > 0) return {ReadOutcome::Status::data, count};
            return {ReadOutcome::Status::end_of_input, 0};
        }
        switch (GetLastError()) {
            case ERROR_BROKEN_PIPE:
            case ERROR_HANDLE_EOF:
                return {ReadOutcome::Status::end_of_input, 0};
            case ERROR_OPERATION_ABORTED:
                // Ctrl-C cut the console read short; its handler thread
                // ends the run if it gets the processor.
                SwitchToThread();
                continue;
            default:
                return {ReadOutcome::Status::failed, 0};
        }
    }
}

bool step_back_standard_input(std::size_t count) {
    LARGE_INTEGER distance{};
    distance.QuadPart = -static_cast<LONGLONG>(count);
    return SetFilePointerEx(input_handle(), distance, nullptr, FILE_CURRENT) != FALSE;
}

bool write_standard_output(const char* bytes, std::size_t count) { return write_all(output_handle(), bytes, count); }

void write_standard_error(const char* bytes, std::size_t count) { write_all(error_handle(), bytes, count); }

bool output_and_error_share_handle() {
    const HANDLE output = output_handle();
    const HANDLE error = error_handle();
    if (output == nullptr || output == INVALID_HANDLE_VALUE || error == nullptr || error == INVALID_HANDLE_VALUE) {
        return false;
    }
    if (output == error) return true;
    if (same_kernel_object(output, error) || same_file(output, error)) return true;
    // A process has one console: two screen handles both show on it.
    return is_console_screen(output) && is_console_screen(error);
}

void run_command_line(const char* line, std::size_t length) {
    char interpreter[MAX_PATH];
    const DWORD found = GetEnvironmentVariableA("ComSpec", interpreter, sizeof interpreter);
    const bool have_interpreter = found > 0 && found < sizeof interpreter;
    // As the C library's system() builds it: the interpreter, /c, the line.
    std::string command = "\"";
    command += have_interpreter ? interpreter : "cmd.exe";
    command += "\" /c ";
    command.append(line, length);

    // The command shares this console and these standard handles.
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input_handle();
    startup.hStdOutput = output_handle();
    startup.hStdError = error_handle();
    for (HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
        SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    }
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(have_interpreter ? interpreter : nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, &process)) {
        return;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

void end_process(std::uint32_t status) { ExitProcess(status); }

void park_thread() {
    for (;;) Sleep(INFINITE);
}

void start_event_handling(ConsoleEventHandler on_event, ProcessorExceptionHandler on_exception) {
    event_handler = on_event;
    exception_handler = on_exception;

    ULONG reserve = stack_reserve_for_hand_over;
    SetThreadStackGuarantee(&reserve);
    if (fault_ready == nullptr) {
        fault_ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        DWORD reporter = 0;
        const HANDLE thread = fault_ready != nullptr ? CreateThread(nullptr, 0, report_faults, nullptr, 0, &reporter) : nullptr;
        if (thread != nullptr) {
            reporter_thread.store(reporter);
            CloseHandle(thread);
        }
    }
    SetUnhandledExceptionFilter(on_unhandled_exception);
    AddVectoredExceptionHandler(1, on_exception_resumed_by_startup_code);

    // DbgHelp is made ready now, not in an exception filter; the symbols of
    // each image are still read only when a listing first needs them.
    SymSetOptions(SYMOPT_UNDNAME | SYMOPT_DEFERRED_LOADS | SYMOPT_LOAD_LINES | SYMOPT_FAIL_CRITICAL_ERRORS |
                  SYMOPT_NO_PROMPTS);
    if (!symbols_ready) symbols_ready = SymInitialize(GetCurrentProcess(), nullptr, TRUE) != FALSE;

    SetConsoleCtrlHandler(on_console_event, TRUE);
}

__attribute__((noinline)) std::size_t capture_call_stack(void** frames, std::size_t capacity) {
    const DWORD wanted = static_cast<DWORD>(capacity < max_stack_frames ? capacity : max_stack_frames);
    std::size_t count = RtlCaptureStackBackTrace(1, wanted, frames, nullptr);  // not this routine
    if (!fault_taken.load() || reporter_thread.load() != GetCurrentThreadId()) return count;
    // The report of a fault: the calls that write it, then, in place of the
    // reporter's own start, those of the faulting thread.
    const auto reporter_start = reinterpret_cast<DWORD64>(&report_faults);
    std::size_t kept = 0;
    while (kept < count && routine_start(reinterpret_cast<DWORD64>(frames[kept])) != reporter_start) ++kept;
    return kept + walk_faulting_thread(frames + kept, wanted - kept);
}

bool routine_tables_available() {
    if (!symbols_ready) return false;
    const auto own_address = reinterpret_cast<DWORD64>(&routine_tables_available);
    const SYMBOL_INFO* symbol = symbol_of(own_address);
    return symbol != nullptr && symbol->Address == own_address;
}

bool describe_frame(void* address, bool is_return_address, FrameDescription& description) {
    if (__builtin_setjmp(walk_recovery) != 0) {
        walking_thread.store(0);
        return false;
    }
    walking_thread.store(GetCurrentThreadId());

    const HANDLE process = GetCurrentProcess();
    const auto code_address = reinterpret_cast<DWORD64>(address);
    // A return address may lie just past the end of its routine.
    const DWORD64 lookup = code_address - (is_return_address ? 1 : 0);

    DWORD64 image_base = symbols_ready ? SymGetModuleBase64(process, lookup) : 0;
    if (image_base == 0) {
        HMODULE module = nullptr;
        if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                               reinterpret_cast<LPCSTR>(lookup), &module)) {
            image_base = reinterpret_cast<DWORD64>(module);
        }
    }
    if (image_base != 0) {
        char path[MAX_PATH];
        const DWORD length = GetModuleFileNameA(reinterpret_cast<HMODULE>(image_base), path, sizeof path);
        if (length > 0 && length < sizeof path) copy_text(description.image, sizeof description.image, base_name(path));
        description.offset = static_cast<std::uint32_t>(code_address - image_base);
        description.has_offset = true;
    }
    if (symbols_ready) {
        if (const SYMBOL_INFO* symbol = symbol_of(lookup)) {
            routine_name(symbol->Name, description.routine, sizeof description.routine);
        }
        IMAGEHLP_LINE64 line{};
        line.SizeOfStruct = sizeof line;
        DWORD displacement = 0;
        if (SymGetLineFromAddr64(process, lookup, &displacement, &line) && line.FileName != nullptr) {
            description.line = line.LineNumber;
            copy_text(description.source, sizeof description.source, base_name(line.FileName));
        }
    }
    walking_thread.store(0);
    return true;
}

}  // namespace hairpin::platform
