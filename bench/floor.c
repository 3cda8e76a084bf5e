/* The floor of a one-case session read from a disk file: the bytes that
   hairpin writes for the input of bench/session.sh (14.2, 50, 25, -30, then
   3 at the menu), each line in a write call of its own as hairpin writes it,
   and nothing else: no input, no arithmetic, no start-up of its own. Any
   process that writes these lines costs at least this much. session.sh checks
   that both write the same bytes in the same number of calls.

   Built a second time with FLOOR_WITH_START_UP, it also does what every run
   of hairpin must do before its first line whatever its code: set the
   floating-point environment as the program sets it (the control registers
   loaded directly on x86, the C library's environment elsewhere) and start
   a thread that waits for
   the console's interrupt, break and close signals. That is the floor of the
   program's design rather than of any process. */
#include <string.h>
#include <unistd.h>

#ifdef FLOOR_WITH_START_UP
#include <pthread.h>
#include <signal.h>

static void* wait_for_console_events(void* signals) {
    int signal_number = 0;
    sigwait((const sigset_t*)signals, &signal_number);
    return NULL;
}

#if defined(__i386__) || defined(__x86_64__)
static void set_floating_point_environment(void) {
    const unsigned int sse_control = 0x1F80;
    const unsigned short x87_control = 0x027F;
    __asm__ volatile("ldmxcsr %0" : : "m"(sse_control));
    __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(x87_control));
}
#else
#include <fenv.h>
static void set_floating_point_environment(void) {
    fesetenv(FE_DFL_ENV);
    feclearexcept(FE_ALL_EXCEPT);
}
#endif

static void start_up(void) {
    static sigset_t signals;
    pthread_t waiter;
    set_floating_point_environment();
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGQUIT);
    sigaddset(&signals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &signals, NULL);
    if (pthread_create(&waiter, NULL, wait_for_console_events, &signals) == 0) pthread_detach(waiter);
}
#endif

static const char* const lines[] = {
    " Hairpin Match Design\r\n",
    "  by the hairpin project, version 2026-12-12\r\n",
    " \r\n",
    "Freq (MHz)? Feed line impedance (FLI) in ohms ?   \r\n",
    "Antenna feed point resistance (ohms)? Ra   Must be < FLI   \r\n",
    "Antenna feed point reactance (ohms)? Xa   Must be negative  \r\n",
    " Xa required for perfect match   -25.00000    \r\n",
    " \r\n",
    " For perfect match using best Xa, Hairpin reactance required is\r\n",
    " in ohms, is +    50.00000    \r\n",
    " The equivalent inductance needed for this perfect match is\r\n",
    "  L in microHenries  0.5604047    \r\n",
    "  for SWR 1:1 \r\n",
    " \r\n",
    " Without changing Xa, the SWR available is  1:   1.220998    \r\n",
    " \r\n",
    " Xa is usually made more negative by shortening the driven element \r\n",
    " \r\n",
    " \r\n",
    " Next you can Try another case (1), Design a matching  loop (2) or Quit (any oth\r\n",
    " er number)\r\n",
    " \r\n",
};

int main(void) {
#ifdef FLOOR_WITH_START_UP
    start_up();
#endif
    for (size_t index = 0; index < sizeof lines / sizeof lines[0]; ++index) {
        const size_t length = strlen(lines[index]);
        if (write(STDOUT_FILENO, lines[index], length) != (ssize_t)length) return 1;
    }
    return 0;
}
