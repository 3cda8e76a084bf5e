#include "sweep/csv_writer.h"

#include <string>

#include "sweep/number_text.h"

namespace hairpin::sweep {

void write_csv(std::ostream& out, const std::vector<CurvePoint>& curves) {
    out << "frequency_hz,r_ohm,x_ohm,swr_antenna,swr_hairpin,swr_trimmed\n";
    std::string row;
    for (const CurvePoint& p : curves) {
        row.clear();
        for (const double value : {p.frequency_hz, p.r_ohm, p.x_ohm, p.swr_antenna, p.swr_hairpin, p.swr_trimmed}) {
            if (!row.empty()) row += ',';
            row += shortest(value);
        }
        row += '\n';
        out << row;
    }
}

}  // namespace hairpin::sweep
