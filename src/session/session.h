// The matching session: the banner, then cases until the user ends the run.
// It never returns; the run ends through stop_run or a report.
#pragma once

namespace hairpin {

[[noreturn]] void run_session();

// Before the loop design: the pause prompt on a line of its own, then one
// line from standard input. An empty line goes on; any other line is run by
// the system's command interpreter and the prompt comes again.
void pause_step();

}  // namespace hairpin
