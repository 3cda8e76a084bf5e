// The Win32 platform layer, on its own and under the program's start-up:
// the kind and reads of each sort of standard input, the step back, writes
// that fail, the shared-handle test, the command interpreter, the
// floating-point settings, the call stack, and the reports of processor
// exceptions and console events as the program writes them.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/platform.h"
#include "console/runtime.h"

namespace hairpin::platform {
namespace {

// Owns one Win32 handle and closes it once: both INVALID_HANDLE_VALUE and nullptr count as empty.
// After close the value is INVALID_HANDLE_VALUE, so a later close, reset or destructor does
// nothing more to the handle already closed.
class Handle {
public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { close(); }
    HANDLE get() const { return handle_; }
    // The old handle is closed before the new one is stored, so a Handle that is reset never leaks
    // its previous handle.
    void reset(HANDLE handle) {
        close();
        handle_ = handle;
    }
    void close() {
        if (handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr) CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE handle_;
};

class Pipe {
public:
    // CreatePipe failure is only an EXPECT, so the test goes on; the ends then hold nullptr, which
    // Handle treats as empty and never closes.
    Pipe() {
        HANDLE read = nullptr;
        HANDLE write = nullptr;
        EXPECT_TRUE(CreatePipe(&read, &write, nullptr, 0));
        read_end_.reset(read);
        write_end_.reset(write);
    }
    Handle& read_end() { return read_end_; }
    Handle& write_end() { return write_end_; }

private:
    Handle read_end_;
    Handle write_end_;
};

class TemporaryFile {
public:
    // GetTempFileNameA with a unique value of 0 creates the empty file itself, which is why open
    // can use OPEN_EXISTING here and in every later call.
    explicit TemporaryFile(const std::string& content = "") {
        char directory[MAX_PATH];
        char name[MAX_PATH];
        GetTempPathA(sizeof directory, directory);
        GetTempFileNameA(directory, "hp", 0, name);
        path_ = name;
        Handle file(open(GENERIC_WRITE));
        DWORD written = 0;
        WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() { DeleteFileA(path_.c_str()); }

    HANDLE open(DWORD access) const {
        // All three share modes are granted, so a test may hold several handles to the file at
        // once, and the destructor's DeleteFileA does not fail while one of them is open.
        return CreateFileA(path_.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    }

    // Reads until ReadFile fails or returns zero bytes, which is end of file for a disk file, so
    // callers must close their writing handle first for the text to be complete.
    std::string content() const {
        Handle file(open(GENERIC_READ));
        std::string text;
        char buffer[4096];
        DWORD count = 0;
        while (ReadFile(file.get(), buffer, sizeof buffer, &count, nullptr) && count > 0) text.append(buffer, count);
        return text;
    }

private:
    std::string path_;
};

// One standard handle replaced while the object lives.
class StandardHandle {
public:
    // The old handle is saved before the new one is set; nested objects restore correctly because
    // C++ destroys them in reverse order of construction.
    StandardHandle(DWORD which, HANDLE handle) : which_(which), saved_(GetStdHandle(which)) { SetStdHandle(which, handle); }
    StandardHandle(const StandardHandle&) = delete;
    StandardHandle& operator=(const StandardHandle&) = delete;
    ~StandardHandle() { SetStdHandle(which_, saved_); }

private:
    DWORD which_;
    HANDLE saved_;
};

// The ASSERTs only return from this helper, not from the calling test, but they still mark the
// test as failed.
void write_to(HANDLE handle, const std::string& text) {
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr));
    ASSERT_EQ(written, text.size());
}

// What the reads deliver until the first outcome that is not data.
struct Drained {
    std::string text;
    ReadOutcome::Status end;
};

// Each read asks for at most 256 bytes, the buffer's size. The 1000-call cap stops an endless
// loop: if it is reached, end stays data and the caller's end_of_input check fails. For example,
// the pipe case below reads six single bytes, then gets end_of_input on the seventh call.
Drained drain_standard_input(std::size_t request) {
    Drained drained{{}, ReadOutcome::Status::data};
    char buffer[256];
    for (int calls = 0; calls < 1000; ++calls) {
        const ReadOutcome outcome = read_standard_input(buffer, request < sizeof buffer ? request : sizeof buffer);
        if (outcome.status != ReadOutcome::Status::data) {
            drained.end = outcome.status;
            break;
        }
        drained.text.append(buffer, outcome.count);
    }
    return drained;
}

TEST(StandardInput, EachKindIsToldByItsFileType) {
    TemporaryFile file("14.2\r\n");
    Handle disk(file.open(GENERIC_READ));
    Pipe pipe;
    // NUL is a character device, like a console, so the case below expects it to be reported as
    // the console kind.
    Handle null_device(CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));

    const struct {
        const char* what;
        HANDLE handle;
        InputKind kind;
    } cases[] = {
        {"a disk file", disk.get(), InputKind::disk_file},
        {"a pipe", pipe.read_end().get(), InputKind::pipe},
        {"the null device, a character device like the console", null_device.get(), InputKind::console},
    };
    // Each iteration installs its handle and restores the original one before the next case.
    for (const auto& c : cases) {
        StandardHandle input(STD_INPUT_HANDLE, c.handle);
        EXPECT_EQ(standard_input_kind(), c.kind) << c.what;
    }
}

TEST(StandardInput, ReadsDeliverTheBytesThenEndOfInput) {
    // The file holds 10 bytes, and a request of 256 lets the disk case read them in one block.
    TemporaryFile file("14.2\r\n50\n");
    Handle disk(file.open(GENERIC_READ));
    Pipe pipe;
    write_to(pipe.write_end().get(), "25\n-30");
    pipe.write_end().close();  // the writer has gone: a broken pipe ends the input
    // The null device yields no bytes, so the only thing checked for it is the immediate
    // end_of_input.
    Handle null_device(CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));

    const struct {
        const char* what;
        HANDLE handle;
        std::size_t request;
        std::string bytes;
    } cases[] = {
        {"a disk file in blocks", disk.get(), 256, "14.2\r\n50\n"},
        {"a pipe byte by byte", pipe.read_end().get(), 1, "25\n-30"},
        {"the null device", null_device.get(), 256, ""},
    };
    for (const auto& c : cases) {
        StandardHandle input(STD_INPUT_HANDLE, c.handle);
        const Drained drained = drain_standard_input(c.request);
        EXPECT_EQ(drained.text, c.bytes) << c.what;
        EXPECT_EQ(drained.end, ReadOutcome::Status::end_of_input) << c.what;
    }
}

TEST(StandardInput, AReadThatTheSystemRefusesIsAFailure) {
    TemporaryFile file("14.2\n");
    // The handle is valid but open for writing only, so ReadFile is refused; the test requires
    // that refusal to be reported as failed rather than as end_of_input.
    Handle write_only(file.open(GENERIC_WRITE));
    StandardHandle input(STD_INPUT_HANDLE, write_only.get());
    char buffer[16];
    EXPECT_EQ(read_standard_input(buffer, sizeof buffer).status, ReadOutcome::Status::failed);
}

TEST(StandardInput, TheStepBackRewindsADiskFileOnly) {
    TemporaryFile file("14.2\n50\n25\n");
    Handle disk(file.open(GENERIC_READ));
    StandardHandle input(STD_INPUT_HANDLE, disk.get());
    char buffer[256];
    // "14.2\n50\n25\n" is 5 + 3 + 3 = 11 bytes, all delivered in one read because the buffer is
    // larger.
    const ReadOutcome whole = read_standard_input(buffer, sizeof buffer);
    ASSERT_EQ(whole.status, ReadOutcome::Status::data);
    ASSERT_EQ(whole.count, 11u);
    // Stepping back 6 from offset 11 moves the file pointer to 5, the start of "50\n".
    ASSERT_TRUE(step_back_standard_input(6));  // "50\n25\n" again
    const ReadOutcome again = read_standard_input(buffer, sizeof buffer);
    ASSERT_EQ(again.status, ReadOutcome::Status::data);
    EXPECT_EQ(std::string(buffer, again.count), "50\n25\n");

    Pipe pipe;
    StandardHandle piped(STD_INPUT_HANDLE, pipe.read_end().get());
    // A pipe has no position to move back to, so the step back must report false.
    EXPECT_FALSE(step_back_standard_input(1));
}

TEST(StandardOutput, EveryByteArrivesAndALostReaderIsAFailure) {
    TemporaryFile file;
    Handle disk(file.open(GENERIC_WRITE));
    // One MiB of spaces with a newline at every 81st index, from index 0, so the write is far
    // larger than one typical block and shows that no part is dropped.
    std::string large(1 << 20, ' ');
    for (std::size_t index = 0; index < large.size(); index += 81) large[index] = '\n';
    {
        StandardHandle output(STD_OUTPUT_HANDLE, disk.get());
        EXPECT_TRUE(write_standard_output(large.data(), large.size()));
    }
    // The file is closed before content() reads it back, after the StandardHandle scope has
    // restored the original output.
    disk.close();
    EXPECT_EQ(file.content(), large);

    Pipe pipe;
    // With the read end closed, a write to the pipe fails, and write_standard_output must return
    // false for it.
    pipe.read_end().close();
    StandardHandle output(STD_OUTPUT_HANDLE, pipe.write_end().get());
    EXPECT_FALSE(write_standard_output("14.2\r\n", 6));
}

TEST(StandardOutput, SharedHandlesAreToldApart) {
    TemporaryFile first_file;
    TemporaryFile second_file;
    Handle first(first_file.open(GENERIC_WRITE));
    Handle first_again(first_file.open(GENERIC_WRITE));
    Handle second(second_file.open(GENERIC_WRITE));
    HANDLE duplicate_handle = nullptr;
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), first.get(), GetCurrentProcess(), &duplicate_handle, 0, FALSE,
                                DUPLICATE_SAME_ACCESS));
    Handle duplicate(duplicate_handle);
    Pipe pipe;

    const struct {
        const char* what;
        HANDLE output;
        HANDLE error;
        bool shared;
    } cases[] = {
        {"one handle for both", first.get(), first.get(), true},
        {"a duplicate of the handle (2>&1)", first.get(), duplicate.get(), true},
        {"the same file opened twice", first.get(), first_again.get(), true},
        {"two files", first.get(), second.get(), false},
        {"a file and a pipe", first.get(), pipe.write_end().get(), false},
    };
    // The error handle is destroyed first, then the output, so both standard handles are restored
    // after each case.
    for (const auto& c : cases) {
        StandardHandle output(STD_OUTPUT_HANDLE, c.output);
        StandardHandle error(STD_ERROR_HANDLE, c.error);
        EXPECT_EQ(output_and_error_share_handle(), c.shared) << c.what;
    }
}

// The command runs with standard output redirected to the file, so its echo lines land there.
TEST(CommandLine, RunsThroughTheCommandInterpreterAndWaitsForIt) {
    TemporaryFile file;
    Handle disk(file.open(GENERIC_WRITE));
    {
        StandardHandle output(STD_OUTPUT_HANDLE, disk.get());
        // "&" joins two commands only in the interpreter's own syntax.
        const std::string line = "echo pause-ok& echo second";
        // "echo pause-ok&" prints no trailing space because "&" follows the text directly, which
        // gives the expected "pause-ok\r\n".
        run_command_line(line.data(), line.size());
    }
    disk.close();
    // The command has ended when the call returns: its output is all there.
    EXPECT_EQ(file.content(), "pause-ok\r\nsecond\r\n");
}

// fnstcw stores the current x87 control word to memory, with no effect on the FPU state.
unsigned short x87_control_word() {
    unsigned short control = 0;
    asm volatile("fnstcw %0" : "=m"(control));
    return control;
}

// Bits 0 to 5 of the x87 status word are the sticky exception flags that the test checks are
// cleared.
unsigned short x87_status_word() {
    unsigned short status = 0;
    asm volatile("fnstsw %0" : "=m"(status));
    return status;
}

// stmxcsr stores the SSE control and status register, MXCSR.
unsigned int sse_control() {
    unsigned int control = 0;
    asm volatile("stmxcsr %0" : "=m"(control));
    return control;
}

// Each case loads a different x87 control word and MXCSR, then requires
// set_floating_point_environment to bring both back to the new-thread values 0x027F and 0x1F80 and
// to clear the x87 exception flags.
TEST(FloatingPoint, StartUpSettlesEveryStartingState) {
    const struct {
        const char* what;
        unsigned short x87;
        unsigned int sse;
    } cases[] = {
        {"a new thread's state: 53-bit x87 precision", 0x027F, 0x1F80},
        {"round toward zero, flush to zero, denormals are zero", 0x0F7F, 0xFFC0},
        {"24-bit precision, every SSE flag raised", 0x007F, 0x1FBF},
        {"round up, overflow and division by zero unmasked", 0x0B73, 0x5980},
    };
    for (const auto& c : cases) {
        const unsigned short x87 = c.x87;
        const unsigned int sse = c.sse;
        // fnclex clears pending x87 exceptions first, so loading a control word that unmasks some
        // of them cannot fault at the next x87 instruction.
        asm volatile("fnclex\n\tfldcw %0\n\tldmxcsr %1" : : "m"(x87), "m"(sse));
        set_floating_point_environment();
        const unsigned short control = x87_control_word();
        const unsigned short status = x87_status_word();
        const unsigned int sse_now = sse_control();
        EXPECT_EQ(control, 0x027F) << c.what;
        EXPECT_EQ(status & 0x3F, 0) << c.what;
        EXPECT_EQ(sse_now, 0x1F80u) << c.what;
    }
    // 53-bit precision: an x87 quotient is rounded as a double's.
    volatile long double one = 1.0L;
    // The volatile operands keep the division from being folded at compile time, so it is done on
    // the x87 under the precision just set. At 64-bit precision, the quotient would not equal the
    // double-rounded 1/3.
    volatile long double three = 3.0L;
    EXPECT_EQ(one / three, static_cast<long double>(1.0 / 3.0));
}

// noinline and the empty asm after the call keep this frame on the stack, so the return address
// inside it is a real entry in the captured list.
__attribute__((noinline)) std::size_t capture_from_inner(void** frames) {
    const std::size_t count = capture_call_stack(frames, max_stack_frames);
    asm volatile("" ::: "memory");  // keeps the call from becoming a jump
    return count;
}

// The outer level gives a second distinct caller, so the test can check both the order of the
// frames and their names.
__attribute__((noinline)) std::size_t capture_from_outer(void** frames) {
    const std::size_t count = capture_from_inner(frames);
    asm volatile("" ::: "memory");
    return count;
}

// The process exit status carries the event number, or the exception code, so death tests can tell
// from the status what was reported.
void end_on_event(int event) { ExitProcess(static_cast<UINT>(event)); }
void end_on_exception(const ProcessorException& exception) { ExitProcess(exception.code); }

// DbgHelp is ready only once the event handling has started.
void start_platform_handling() {
    // A function-local static is initialised only once, even across threads, so event handling is
    // started at most once per process, however many tests call this.
    static const bool started = [] {
        start_event_handling(end_on_event, end_on_exception);
        return true;
    }();
    (void)started;
}

// The test requires the first entry to lie in capture_from_inner and the second in
// capture_from_outer, so the capturing routine's own frame must not appear. At least three frames
// are needed, the test body's being the third.
TEST(CallStack, FramesAreTheActiveCallsInnermostFirst) {
    start_platform_handling();
    void* frames[max_stack_frames];
    const std::size_t count = capture_from_outer(frames);
    ASSERT_GE(count, 3u);

    // The module handle of the main image is its base address, so an address in this program minus
    // it gives the image-relative offset that describe_frame must report.
    const auto image_base = reinterpret_cast<std::uintptr_t>(GetModuleHandleA(nullptr));
    char program[MAX_PATH];
    GetModuleFileNameA(nullptr, program, sizeof program);
    // Only the part after the last backslash is compared, since the frame reports the bare image
    // name.
    const char* program_name = std::strrchr(program, '\\') != nullptr ? std::strrchr(program, '\\') + 1 : program;

    const char* callers[] = {"capture_from_inner", "capture_from_outer"};
    for (std::size_t index = 0; index < 2; ++index) {
        FrameDescription frame{};
        ASSERT_TRUE(describe_frame(frames[index], true, frame));
        EXPECT_STREQ(frame.image, program_name);
        ASSERT_TRUE(frame.has_offset);
        EXPECT_EQ(frame.offset, reinterpret_cast<std::uintptr_t>(frames[index]) - image_base);
        // Routine names need tables that the system's DbgHelp can read.
        if (routine_tables_available()) {
            EXPECT_STREQ(frame.routine, callers[index]);
            EXPECT_STREQ(frame.source, "platform_win32_test.cpp");
            EXPECT_GT(frame.line, 0u);
        }
    }
}

// ---- Reports of the program, in a process of their own -------------------

volatile bool keep_recursing = true;

// Each level holds a 4 KiB volatile block, and the result is used after the recursive call. The
// call therefore cannot become a loop, and the stack grows until it overflows.
__attribute__((noinline)) int overflow_the_stack(int depth) {
    volatile char block[4096];
    block[0] = static_cast<char>(depth);
    if (keep_recursing) return overflow_the_stack(depth + 1) + block[0];
    return block[0];
}

// The page is committed with PAGE_NOACCESS, so the write below raises an access violation. The
// routine's name must stay as it is, since the listing test matches its first 17 characters.
__attribute__((noinline)) void hairpin_test_fault_site() {
    // Not address 0: Wine may have the page at 0 mapped.
    int* volatile target = static_cast<int*>(VirtualAlloc(nullptr, 4096, MEM_RESERVE | MEM_COMMIT, PAGE_NOACCESS));
    *target = 1;
}

// volatile operands keep the division from being folded or removed, so the idiv runs and faults.
void divide_by_zero() {
    volatile int dividend = 7;
    volatile int zero = 0;
    volatile int quotient = dividend / zero;
    (void)quotient;
}

void run_into_breakpoint() { asm volatile("int3"); }
void run_into_undefined_instruction() { asm volatile("ud2"); }
void run_privileged_instruction() { asm volatile("hlt"); }
// Setting bit 0x100 of RFLAGS, the trap flag, raises a single-step exception after the next
// instruction, the nop.
void single_step() { asm volatile("pushfq\n\torq $0x100, (%%rsp)\n\tpopfq\n\tnop" : : : "memory", "cc"); }
void overflow_stack() { overflow_the_stack(0); }

// Each case either runs fault or, when fault is null, raises raised_code. message is the report's
// number, and the expected exit status is 0xC0000000 | message.
struct FaultCase {
    const char* what;
    void (*fault)();     // a real fault, or
    DWORD raised_code;   // an exception raised with this code
    std::uint16_t message;
    // Dots in the patterns match any character, such as the brackets around the number.
    const char* report;  // the first report line, as a pattern
};
// The death test reads the child's standard error as text, where CR LF has
// become LF: the line ends are the transcripts' business.

const FaultCase fault_cases[] = {
    {"write through null", hairpin_test_fault_site, 0, 157, "severe .157.: Program Exception - access violation"},
    {"integer division by zero", divide_by_zero, 0, 164, "severe .164.: Program Exception - integer divide by zero"},
    {"int3", run_into_breakpoint, 0, 159, "severe .159.: Program Exception - breakpoint"},
    {"ud2", run_into_undefined_instruction, 0, 168, "severe .168.: Program Exception - illegal instruction"},
    {"hlt in user mode", run_privileged_instruction, 0, 166, "severe .166.: Program Exception - privileged instruction"},
    {"trap flag", single_step, 0, 160, "severe .160.: Program Exception - single step"},
    {"endless recursion", overflow_stack, 0, 170, "severe .170.: Program Exception - stack overflow"},
    {"raised", nullptr, 0x80000002, 158, "severe .158.: Program Exception - datatype misalignment"},
    {"raised", nullptr, 0xC000008C, 161, "severe .161.: Program Exception - array bounds exceeded"},
    {"raised", nullptr, 0xC000008D, 162, "severe .162.: Program Exception - denormal floating-point operand"},
    {"raised", nullptr, 0xC0000092, 163, "severe .163.: Program Exception - floating stack check"},
    {"raised", nullptr, 0xC0000095, 165, "severe .165.: Program Exception - integer overflow"},
    {"raised", nullptr, 0xC0000006, 167, "severe .167.: Program Exception - in page error"},
    {"raised", nullptr, 0xC0000025, 169, "severe .169.: Program Exception - noncontinuable exception"},
    {"raised", nullptr, 0xC0000026, 171, "severe .171.: Program Exception - invalid disposition"},
    {"raised float divide by zero", nullptr, 0xC000008E, 172, "severe .172.: Program Exception - exception code = 0x8e .142."},
    {"raised application code", nullptr, 0xE0001234, 172, "severe .172.: Program Exception - exception code = 0x1234 .4660."},
};

class ProcessorExceptionReport : public ::testing::TestWithParam<FaultCase> {};

// threadsafe style runs the child by starting the test binary again for this test alone, rather
// than by forking the current process.
TEST_P(ProcessorExceptionReport, IsSevereAndEndsWithItsConditionCode) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const FaultCase& c = GetParam();
    // For example, message 157 gives 0xC0000000 | 0x9D = 0xC000009D, the status the listing test
    // below also expects.
    const auto expected_status = static_cast<int>(0xC0000000u | c.message);
    EXPECT_EXIT(
        {
            hairpin::start_up();
            if (c.fault != nullptr) {
                c.fault();
            } else {
                // RaiseException with no arguments reaches the handler with just the code, so
                // codes that have no direct fault here can still be tested.
                RaiseException(c.raised_code, 0, 0, nullptr);
            }
        },
        ::testing::ExitedWithCode(expected_status), c.report);
}

INSTANTIATE_TEST_SUITE_P(Faults, ProcessorExceptionReport, ::testing::ValuesIn(fault_cases),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             // Several cases share message 172, so the case index is added to keep
                             // each test name unique.
                             return "message_" + std::to_string(info.param.message) + "_" + std::to_string(info.index);
                         });

// The first check requires only the listing's header, with spaces matched as runs. The second
// requires a routine row, and only when DbgHelp can read this build's routine tables.
TEST(ProcessorExceptionListing, ShowsTheCallThatFaulted) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    start_platform_handling();
    EXPECT_EXIT(
        {
            hairpin::start_up();
            hairpin_test_fault_site();
        },
        ::testing::ExitedWithCode(static_cast<int>(0xC000009Du)), "\nImage +PC +Routine +Line +Source +\n");
    // The skip comes after the first EXPECT_EXIT, so the header check always runs even where the
    // routine row cannot be tested.
    if (!routine_tables_available()) GTEST_SKIP() << "DbgHelp cannot read this build's routine tables";
    EXPECT_EXIT(
        {
            hairpin::start_up();
            hairpin_test_fault_site();
        },
        ::testing::ExitedWithCode(static_cast<int>(0xC000009Du)), "\n\\S+  \\w+  hairpin_test_faul  ");
}

// Nothing on this thread catches the throw, so it leaves the thread routine as an uncaught C++
// exception.
DWORD WINAPI throw_without_handler(void*) { throw std::runtime_error("no handler anywhere"); }

// The test requires std::terminate's message and exit code 3, and not a severe Program Exception
// report, for the C++ exception.
TEST(ProcessorExceptionReport, LeavesAnUncaughtCxxExceptionToTheCxxRuntime) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            hairpin::start_up();
            // A thread of the system's own making: no C++ frame above the throw.
            const HANDLE thread = CreateThread(nullptr, 0, throw_without_handler, nullptr, 0, nullptr);
            WaitForSingleObject(thread, INFINITE);
        },
        ::testing::ExitedWithCode(3), "terminate called after throwing an instance of 'std::runtime_error'");
}

// The whole standard error must be that one line, allowing for stray CRs, and the status must be
// 0. GenerateConsoleCtrlEvent with group 0 signals every process attached to the new console.
TEST(ConsoleEvents, ControlCOnTheProgramsConsoleEndsTheRunWithStatusZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // A console of the child's own, so that the event reaches no
            // other process.
            const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
            FreeConsole();
            AllocConsole();
            SetStdHandle(STD_ERROR_HANDLE, error);
            hairpin::start_up();
            GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
            Sleep(20000);  // the handler thread ends the process long before
        },
        ::testing::ExitedWithCode(0), "^dorvex: error .200.: program aborting due to control-C event\r*\n$");
}

}  // namespace
}  // namespace hairpin::platform
