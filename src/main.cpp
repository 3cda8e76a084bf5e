// hairpin: designs the hairpin match of a Yagi driven element at the console.
#include "console/runtime.h"
#include "console/standard_console.h"
#include "session/session.h"

int main() {
    hairpin::start_up();
    hairpin::StandardConsole console;
    hairpin::run_session(console);
}
