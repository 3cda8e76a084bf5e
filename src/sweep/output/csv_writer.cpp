#include "sweep/output/csv_writer.h"

#include "sweep/numbers/number_text.h"

namespace hairpin::sweep {

void write_csv(std::ostream& out, const WindowCurves& curves, bool with_hairpin) {
    out << "frequency_hz,r_ohm,x_ohm,swr_antenna,swr_hairpin,swr_trimmed\n";
    char row[6 * 33];
    for (const CurvePoint& p : curves) {
        if (!p.measured) continue;
        char* end = row;
        for (const double value : {p.frequency_hz, p.r_ohm, p.x_ohm, p.swr_antenna}) {
            end = write_shortest(end, value);
            *end++ = ',';
        }
        for (const double value : {p.swr_hairpin, p.swr_trimmed}) {
            if (with_hairpin) end = write_shortest(end, value);
            *end++ = ',';
        }
        end[-1] = '\n';
        out.write(row, end - row);
    }
}

}  // namespace hairpin::sweep
