#include "session/session.h"

#include "console/output.h"
#include "console/report.h"
#include "console/runtime.h"
#include "console/value_input.h"
#include "session/loop_design.h"
#include "session/match.h"

namespace hairpin {
namespace {

// One set for the whole run. A null answer leaves an entered value as the
// previous case (or the start, zero) left it.
struct SessionQuantities {
    float Freq = 0.0f;
    float FLI = 0.0f;
    float Ra = 0.0f;
    float Xa = 0.0f;
    Wavelength wavelength;
    MatchAnalysis match;
    char Choice = '\0';
    char Answer = '\0';
    float d = 0.0f;
    float S = 0.0f;
    LoopDesign loop;
};

SessionQuantities q;

void enter_case() {
    prompt_write("Freq (MHz)? ");
    read_real(q.Freq);
    q.wavelength = compute_wavelength(q.Freq);
    prompt_write("Feed line impedance (FLI) in ohms ?   ");
    read_real(q.FLI);
    list_write();

    for (;;) {
        prompt_write("Antenna feed point resistance (ohms)? Ra   Must be < FLI   ");
        read_real(q.Ra);
        if (!(q.Ra >= q.FLI)) break;
        line_write("Ra > FLI not allowed");
    }
    for (;;) {
        list_write();
        prompt_write("Antenna feed point reactance (ohms)? Xa   Must be negative  ");
        read_real(q.Xa);
        if (!(q.Xa >= 0.0f)) break;
        line_write("Xa must be negative");
    }
}

void report_match() {
    q.match = analyse_match(q.Freq, q.FLI, q.Ra, q.Xa);
    if (q.match.stop == MatchStop::before_report) math_error_report(q.match.error, "sqrt");

    list_write();
    list_write({"Xa required for perfect match ", q.match.XaReq});
    list_write();
    list_write({"For perfect match using best Xa, Hairpin reactance required is"});
    list_write({"in ohms, is + ", q.match.XHP});
    list_write({"The equivalent inductance needed for this perfect match is"});
    list_write({" L in microHenries", q.match.L});
    if (q.match.stop == MatchStop::after_inductance) math_error_report(q.match.error, "sqrt");

    list_write({" for SWR 1:1 "});
    list_write();
    list_write({"Without changing Xa, the SWR available is  1:", q.match.SWR});
    list_write();
    list_write({"Xa is usually made more negative by shortening the driven element "});
    list_write();
    list_write();
}

// Returns true for another case; any answer but 1 or 2 ends the run.
bool menu() {
    list_write({"Next you can Try another case (1), Design a matching  loop (2) or Quit (any other number)"});
    list_write();
    prompt_write("1 Another ,2 Design or other Quit? ");
    read_answer(q.Choice);
    if (q.Choice == '1') return true;
    if (q.Choice != '2') stop_run();
    return false;
}

void enter_dimensions() {
    for (;;) {
        list_write({"The d and S parameters can be in any units, but all the same & S must be > d "});
        list_write({"We take units to be either inches or cm"});
        list_write();
        prompt_write("Hairpin Loop wire diameter, d (inches or cm)?  ");
        read_real(q.d);
        prompt_write("Hairpin Loop spacing, S (inches or cm)?       ");
        read_real(q.S);
        list_write();
        if (!(q.S <= q.d)) return;
        list_write({" This S is < or = d, try other values "});
    }
}

// Returns true for another case.
bool design() {
    list_write();
    list_write({"Design an Elongated U-Shaped Hairpin Matching Loop"});
    list_write({"----------------------"});
    list_write({"                     |"});
    list_write({"----------------------"});
    list_write();
    list_write({"Here d is the wire diameter and S is the center-center  spacing"});
    list_write();
    pause_step();
    enter_dimensions();

    q.loop = design_loop(q.d, q.S, q.match.XHP, q.wavelength.WLin);
    if (q.loop.error != MathErrorKind::none) math_error_report(q.loop.error, q.loop.routine);
    list_write({"Required HP loop length(inches or cm): ", q.loop.LoopLen});
    list_write();
    prompt_write("Do another (Y/N)? ");
    read_answer(q.Answer);
    return q.Answer == 'Y' || q.Answer == 'y';
}

}  // namespace

void run_session() {
    check_divider();
    list_write({"Hairpin Match Design"});
    list_write({" by the hairpin project, version 2026-12-12"});
    for (;;) {
        list_write();  // the case top
        enter_case();
        report_match();
        if (menu()) continue;
        if (!design()) stop_run();
    }
}

}  // namespace hairpin
