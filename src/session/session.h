// The matching session: the banner, then cases until the user ends the run.
//
// Everything the dialogue writes and reads goes through the Console it is
// given, and it never returns: the run ends through the console (stop, a
// failed read, a math error) or through a report from outside the dialogue.
// The session's quantities live in run_session for the whole run: they start
// as zero and a null answer leaves an entered value as the previous case left
// it.
#pragma once

#include "console/console.h"

namespace hairpin {

[[noreturn]] void run_session(Console& console);

// Before the loop design: the pause prompt on a line of its own, then one
// line from the console. An empty line goes on; any other line is run by the
// command interpreter and the prompt comes again.
void pause_step(Console& console);

}  // namespace hairpin
