/*
 * Writes the sweep as a Touchstone one-port: "!" comment lines saying what is written and from
 * what, the option line with the line's impedance as reference, then one line per measured point.
 * The reflection is the matched one unless no hairpin can match, in which case it is recomputed
 * from the antenna's own R and X.
 */
#include "sweep/output/s1p_writer.h"

#include <complex>
#include <string>

#include "sweep/numbers/number_text.h"
#include "sweep/output/report_text.h"

namespace hairpin::sweep {

void write_s1p(std::ostream& out, const SweepResult& r, std::string_view version) {
    if (r.unmatched) {
        out << "! hairpin-sweep " << version << ": the antenna alone" << (r.through ? ", moved to the feed point" : "")
            << " (no hairpin can match it),\n";
    } else {
        out << "! hairpin-sweep " << version << ": the feed point with the hairpin (" << model_name(r.hairpin.model)
            << " model) across the antenna as measured,\n";
    }
    out << "! as the " << shortest(r.inputs.line_ohm) << " ohm line sees it; design at "
        << shortest(r.inputs.frequency_mhz) << " MHz, from " << r.input_name << "\n";
    if (r.through) out << "! " << through_sentence(*r.through) << '\n';
    out << "# Hz S RI R " << shortest(r.inputs.line_ohm) << '\n';
    // Room for three numbers with their two spaces and the line end.
    char line[3 * 33];
    for (const CurvePoint& p : r.curves) {
        // Points not measured are left out of the file.
        if (!p.measured) continue;
        char* end = write_shortest(line, p.frequency_hz);
        *end++ = ' ';
        const std::complex<double> gamma =
            r.unmatched ? reflection({p.r_ohm, p.x_ohm}, r.inputs.line_ohm) : p.gamma_hairpin;
        end = write_shortest(end, gamma.real());
        *end++ = ' ';
        end = write_shortest(end, gamma.imag());
        *end++ = '\n';
        out.write(line, end - line);
    }
}

}  // namespace hairpin::sweep
