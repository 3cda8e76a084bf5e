// hairpin: designs the hairpin match of a Yagi driven element at the console.
#include "console/console.h"
#include "console/runtime.h"
#include "session/session.h"

int main() {
    hairpin::start_up();
    hairpin::run_session(hairpin::standard_console());
}
