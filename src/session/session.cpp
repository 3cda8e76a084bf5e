#include "session/session.h"

#include "formulas/design_lines.h"
#include "formulas/loop_design.h"
#include "formulas/match.h"
#include "version/version.h"

namespace hairpin {
namespace {

// One set for the whole run, held by run_session. A null answer leaves an
// entered value as the previous case (or the start, zero) left it.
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

void enter_case(Console& console, SessionQuantities& q) {
    console.prompt_write("Freq (MHz)? ");
    console.read_real(q.Freq);
    q.wavelength = compute_wavelength(q.Freq);
    console.prompt_write("Feed line impedance (FLI) in ohms ?   ");
    console.read_real(q.FLI);
    console.list_write();

    for (;;) {
        console.prompt_write("Antenna feed point resistance (ohms)? Ra   Must be < FLI   ");
        console.read_real(q.Ra);
        if (!(q.Ra >= q.FLI)) break;
        console.line_write("Ra > FLI not allowed");
    }
    for (;;) {
        console.list_write();
        console.prompt_write("Antenna feed point reactance (ohms)? Xa   Must be negative  ");
        console.read_real(q.Xa);
        if (!(q.Xa >= 0.0f)) break;
        console.line_write("Xa must be negative");
    }
}

void report_match(Console& console, SessionQuantities& q) {
    q.match = analyse_match(q.Freq, q.FLI, q.Ra, q.Xa);
    const FormulaFailure& failure = q.match.failure;
    if (q.match.stop == MatchStop::before_report) console.math_error(failure.kind, failure.routine);

    console.list_write();
    console.list_write({design_lines::xa_required, q.match.XaReq});
    console.list_write();
    console.list_write({design_lines::reactance_heading});
    console.list_write({design_lines::reactance, q.match.XHP});
    console.list_write({design_lines::inductance_heading});
    console.list_write({design_lines::inductance, q.match.L});
    if (q.match.stop == MatchStop::after_inductance) console.math_error(failure.kind, failure.routine);

    console.list_write({design_lines::for_swr_one});
    console.list_write();
    console.list_write({design_lines::swr_available, q.match.SWR});
    console.list_write();
    console.list_write({"Xa is usually made more negative by shortening the driven element "});
    console.list_write();
    console.list_write();
}

// Returns true for another case; any answer but 1 or 2 ends the run.
bool menu(Console& console, SessionQuantities& q) {
    console.list_write({"Next you can Try another case (1), Design a matching  loop (2) or Quit (any other number)"});
    console.list_write();
    console.prompt_write("1 Another ,2 Design or other Quit? ");
    console.read_answer(q.Choice);
    if (q.Choice == '1') return true;
    if (q.Choice != '2') console.stop();
    return false;
}

void enter_dimensions(Console& console, SessionQuantities& q) {
    for (;;) {
        console.list_write({"The d and S parameters can be in any units, but all the same & S must be > d "});
        console.list_write({"We take units to be either inches or cm"});
        console.list_write();
        console.prompt_write("Hairpin Loop wire diameter, d (inches or cm)?  ");
        console.read_real(q.d);
        console.prompt_write("Hairpin Loop spacing, S (inches or cm)?       ");
        console.read_real(q.S);
        console.list_write();
        if (!(q.S <= q.d)) return;
        console.list_write({" This S is < or = d, try other values "});
    }
}

// Returns true for another case.
bool design(Console& console, SessionQuantities& q) {
    console.list_write();
    console.list_write({"Design an Elongated U-Shaped Hairpin Matching Loop"});
    console.list_write({"----------------------"});
    console.list_write({"                     |"});
    console.list_write({"----------------------"});
    console.list_write();
    console.list_write({"Here d is the wire diameter and S is the center-center  spacing"});
    console.list_write();
    pause_step(console);
    enter_dimensions(console, q);

    q.loop = design_loop(q.d, q.S, q.match.XHP, q.wavelength.WLin);
    if (q.loop.failure.failed()) console.math_error(q.loop.failure.kind, q.loop.failure.routine);
    console.list_write({design_lines::loop_length, q.loop.LoopLen});
    console.list_write();
    console.prompt_write("Do another (Y/N)? ");
    console.read_answer(q.Answer);
    return q.Answer == 'Y' || q.Answer == 'y';
}

}  // namespace

void run_session(Console& console) {
    SessionQuantities q;
    console.list_write({"Hairpin Match Design"});
    console.list_write({" by the hairpin project, version " HAIRPIN_RELEASE_DATE});
    for (;;) {
        console.list_write();  // the case top
        enter_case(console, q);
        report_match(console, q);
        if (menu(console, q)) continue;
        if (!design(console, q)) console.stop();
    }
}

}  // namespace hairpin
