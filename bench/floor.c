/* The floor of a one-case session read from a disk file: the bytes that
   hairpin writes for the input of bench/session.sh (14.2, 50, 25, -30, then
   3 at the menu), each line in a write call of its own as hairpin writes it,
   and nothing else: no input, no arithmetic, no start-up of its own. Any
   process that writes these lines costs at least this much. session.sh checks
   that both write the same bytes in the same number of calls. */
#include <string.h>
#include <unistd.h>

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
    for (size_t index = 0; index < sizeof lines / sizeof lines[0]; ++index) {
        const size_t length = strlen(lines[index]);
        if (write(STDOUT_FILENO, lines[index], length) != (ssize_t)length) return 1;
    }
    return 0;
}
