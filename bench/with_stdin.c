/* with_stdin FILE [PROGRAM [ARGUMENT...]]: runs PROGRAM with standard input
   read from FILE and standard output thrown away, by replacing this process,
   so that a benchmark driver that cannot redirect input (hyperfine here)
   times a session read from a disk file without a shell in between. Without
   a program it ends after the redirection: that times the launcher alone,
   which session.sh subtracts. Linked statically, so it costs little. */
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const int input = open(argv[1], O_RDONLY);
    const int output = open("/dev/null", O_WRONLY);
    if (input < 0 || output < 0) return 2;
    if (dup2(input, STDIN_FILENO) < 0 || dup2(output, STDOUT_FILENO) < 0) return 2;
    close(input);
    close(output);
    if (argc == 2) return 0;
    execv(argv[2], argv + 2);
    return 127;
}
