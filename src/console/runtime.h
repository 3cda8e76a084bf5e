// Start-up of the run and the events that end it from outside the dialogue.
//
// start_up sets the floating-point environment (double evaluation, round to
// nearest, every exception masked: a zero divisor gives an infinity or a NaN
// and the run goes on) and routes the console's events before anything is
// written:
//   interrupt (Ctrl-C, SIGINT)     "dorvex: error (200): program aborting due to control-C event"      status 0
//   break (Ctrl-Break, SIGQUIT)    "... due to control-BREAK event"                                    status 1
//   window closed (SIGHUP)         "... due to window-CLOSE event"                                     status 2
// A processor exception that still reaches the program is a severe report
// (157 access violation, 170 stack overflow, ...) with the listing. Last, the
// processor's divide is checked: a flawed one ends the run with severe report
// 201 before anything is written.
#pragma once

namespace hairpin {

void start_up();

// The report and end for console event 0, 1 or 2; any other event is declined.
void console_event_abort(int event);

}  // namespace hairpin
