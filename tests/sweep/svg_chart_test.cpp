// The chart's axis ticks, and the picture of whole runs read back: the
// legend covers no curve, no clip mark and no F line (and goes below the
// plot when nothing inside is free), a curve above the SWR axis stays inside
// the plot with a clip mark where it leaves, the Smith chart's markers say
// which trace they belong to, and the legend's band widths are the JSON's
// (rounded here by the C library) and the report table's, with its "*".
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sweep/cli/options.h"
#include "sweep/output/svg_chart.h"

namespace hairpin::sweep {
namespace {

namespace fs = std::filesystem;

TEST(SweepChart, AxisTicks) {
    struct Row {
        const char* label;
        double low, high;
        double step;
        double first, last;
        int decimals;
    } rows[] = {
        {"an HF band", 13.5, 15.0, 0.2, 13.6, 15.0, 1},
        {"a narrow sweep", 13.8, 14.6, 0.2, 13.8, 14.6, 1},
        {"a wide sweep", 1.0, 30.0, 5.0, 5.0, 30.0, 0},
        {"a VHF sweep", 144.0, 146.0, 0.5, 144.0, 146.0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const Ticks ticks = nice_ticks(row.low, row.high);
        EXPECT_DOUBLE_EQ(ticks.step, row.step);
        ASSERT_GE(ticks.values.size(), 2u);
        EXPECT_LE(ticks.values.size(), 8u);
        EXPECT_NEAR(ticks.values.front(), row.first, 1e-9);
        EXPECT_NEAR(ticks.values.back(), row.last, 1e-9);
        EXPECT_EQ(ticks.decimals, row.decimals);
    }
}

// --- Reading the picture back ---

struct Point {
    // SVG user units; y grows downward, so a box's top is its smaller y.
    double x, y;
};

struct Box {
    // Edges in SVG units with top <= bottom, as rect_box builds them from a rect's y and height.
    double left, top, right, bottom;
};

// The start tag of the first element holding `marker` from `from` on.
std::string element_with(const std::string& svg, const std::string& marker, std::size_t from = 0) {
    // Gives an empty string when the marker is absent. Otherwise it steps back to the nearest '<'
    // before the marker and forward to the first '>' after it. The marker should therefore sit
    // inside a start tag.
    const std::size_t at = svg.find(marker, from);
    if (at == std::string::npos) return "";
    const std::size_t open = svg.rfind('<', at);
    return svg.substr(open, svg.find('>', at) - open + 1);
}

std::string attribute(const std::string& element, const std::string& name) {
    // The leading space keeps a name from matching the end of a longer one: " width=" does not
    // match inside "stroke-width=". An absent attribute gives an empty string.
    const std::string key = " " + name + "=\"";
    const std::size_t at = element.find(key);
    if (at == std::string::npos) return "";
    const std::size_t start = at + key.size();
    return element.substr(start, element.find('"', start) - start);
}

// std::stod throws std::invalid_argument when the attribute is absent or not numeric, so a missing
// attribute stops the test rather than reading as zero.
double number(const std::string& element, const std::string& name) { return std::stod(attribute(element, name)); }

// Turns a rect's x, y, width and height into its four edges.
Box rect_box(const std::string& rect) {
    const double x = number(rect, "x"), y = number(rect, "y");
    return {x, y, x + number(rect, "width"), y + number(rect, "height")};
}

// The text content of every <text> element in `part`.
std::vector<std::string> texts(const std::string& part) {
    std::vector<std::string> found;
    // Takes the content from the '>' that closes each <text start tag up to the next </text>.
    // Nested markup in the content comes back as it stands.
    for (std::size_t at = part.find("<text"); at != std::string::npos; at = part.find("<text", at + 1)) {
        const std::size_t start = part.find('>', at) + 1;
        found.push_back(part.substr(start, part.find("</text>", start) - start));
    }
    return found;
}

// Reads the content of the text element whose start tag holds the marker; empty when the marker is
// absent.
std::string text_of(const std::string& svg, const std::string& marker) {
    const std::size_t at = svg.find(marker);
    if (at == std::string::npos) return "";
    const std::size_t start = svg.find('>', at) + 1;
    return svg.substr(start, svg.find("</text>", start) - start);
}

// Reads "x,y" words from a points list or path data. Words without a comma, such as the command
// letters, are skipped.
std::vector<Point> pairs(const std::string& text) {
    std::vector<Point> points;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        const std::size_t comma = word.find(',');
        if (comma == std::string::npos) continue;  // M, L
        points.push_back({std::stod(word.substr(0, comma)), std::stod(word.substr(comma + 1))});
    }
    return points;
}

// A curve's path: its pieces, each a run of points joined by lines.
std::vector<std::vector<Point>> pieces(const std::string& d) {
    std::vector<std::vector<Point>> all;
    std::istringstream words(d);
    std::string word;
    while (words >> word) {
        if (word == "M") {
            all.emplace_back();
        } else if (word != "L") {
            if (all.empty()) ADD_FAILURE() << "a path that does not start with M: " << d;
            if (all.empty()) all.emplace_back();
            // pairs(word).at(0) throws when a word is neither M, L nor an x,y pair.
            all.back().push_back(pairs(word).at(0));
        }
    }
    return all;
}

// Whether the segment from p to q has a point in the box, by bisection of
// the segment (independent of the program's clipping).
bool segment_meets(const Box& b, Point p, Point q) {
    // A closed test: a point on the box's edge counts as inside.
    const auto in = [&](Point a) { return a.x >= b.left && a.x <= b.right && a.y >= b.top && a.y <= b.bottom; };
    const double length = std::hypot(q.x - p.x, q.y - p.y);
    // The segment is sampled at most 0.25 units apart, both ends included. A segment of length 1
    // is tested at t = 0, 0.25, 0.5, 0.75 and 1. A zero-length segment still gets one step, so it
    // is tested as a point.
    const int steps = std::max(1, static_cast<int>(std::ceil(length / 0.25)));
    for (int k = 0; k <= steps; ++k) {
        const double t = static_cast<double>(k) / steps;
        if (in({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)})) return true;
    }
    return false;
}

// --- The runs ---

// Where the legend must go: inside the plot where it has room by design of
// the sweep, below it where the curves leave none; either for the others.
enum class Room { either, inside, below };

// One run of the program: the file it reads (or CSV on standard input), the options it is given,
// and where its legend is expected.
struct Sweep {
    const char* name;    // the case's name
    const char* label;   // what it shows
    std::string source;  // a fixture's path, or empty: `csv` on standard input
    // Called only when source is empty; its text becomes standard input.
    std::function<std::string()> csv;
    std::vector<std::string> arguments;
    // Room::either means the run only checks that the legend covers nothing, wherever it goes.
    Room legend = Room::either;
};

// A series resonance R + jX(f) as CSV in MHz.
std::string csv_of(double from_mhz, double to_mhz, int steps, const std::function<double(double)>& r,
                   const std::function<double(double)>& x) {
    // Writes steps + 1 rows, both ends included, after a header that names MHz, R and X. Each
    // value has six decimals.
    std::string text = "Frequency (MHz),R,X\n";
    char line[96];
    for (int k = 0; k <= steps; ++k) {
        // Each frequency is computed from the ends rather than by adding a step, so the last row
        // is exactly to_mhz.
        const double f = from_mhz + (to_mhz - from_mhz) * k / steps;
        std::snprintf(line, sizeof line, "%.6f,%.6f,%.6f\n", f, r(f), x(f));
        text += line;
    }
    return text;
}

// The fixtures' directory comes from the preprocessor macro SWEEP_FIXTURES_DIR.
const std::string fixtures = SWEEP_FIXTURES_DIR;

// The cases the SweepPicture tests run, one instantiation each. Fixture files are read from disk;
// generated sweeps go through standard input as "-". Every case passes --frequency, and some add
// line, limit or loop options.
const Sweep sweeps[] = {
    {"ResonanceAcrossThePlot",
     "a resonance whose curves cross the plot's upper left, where the legend covered two of them",
     fixtures + "/s_ri_mhz_r50.s1p", nullptr, {"--frequency", "14.2"}},
    {"NarrowResonance", "a narrow resonance near the sweep's upper end, the left of the plot free", "",
     [] {
         // X = 9000 (f/14.2 - 14.2/f) is zero at 14.2 MHz and steep around it. With R 30 on 50
         // ohms, the SWR at resonance is 50/30, about 1.67.
         return csv_of(13.4, 14.4, 400, [](double) { return 30.0; },
                       [](double f) { return 9000.0 * (f / 14.2 - 14.2 / f); });
     },
     {"--frequency", "14.2"}, Room::inside},
    {"CurvesEverywhere", "curves rising above the axis and falling back all across the plot", "",
     [] {
         // One period every 0.125 MHz gives 12 swings over 13.5 to 15.0 MHz. With R 25 on 50 ohms,
         // the antenna's SWR runs from 2 where X is 0 to about 7.5 where |X| is 80.
         return csv_of(13.5, 15.0, 600, [](double) { return 25.0; },
                       [](double f) { return 80.0 * std::sin(2 * 3.141592653589793 * (f - 13.5) / 0.125); });
     },
     {"--frequency", "14.2"}, Room::below},
    {"FlatOpenBands", "a flat sweep whose bands run to both ends", "",
     [] {
         // R 38 to 39.4 and X -6 to -2.5 keep the SWR low everywhere: about 1.36 at 14.0 MHz on 50
         // ohms. The bands therefore reach both ends of the sweep.
         return csv_of(14.0, 14.35, 70, [](double f) { return 38.0 + 4.0 * (f - 14.0); },
                       [](double f) { return -6.0 + 10.0 * (f - 14.0); });
     },
     {"--frequency", "14.2"}, Room::inside},
    {"InfiniteSwr", "an infinite SWR at the first point", fixtures + "/program/short_at_edge.csv", nullptr,
     {"--frequency", "14.2"}},
    {"AxisAboveFive", "limit 8: the axis above 5", fixtures + "/z_ri_hz_r75.s1p", nullptr,
     {"--frequency", "14.2", "--line", "75", "--limit", "8"}},
    {"LoopAtLowestSwr", "a loop (loop model) whose band is around the lowest SWR", fixtures + "/s_ri_mhz_r50.s1p",
     nullptr, {"--frequency", "14.3", "--wire", "2mm", "--spacing", "25mm"}},
};

// In a failure's message: the case's name and what it shows.
void PrintTo(const Sweep& sweep, std::ostream* out) { *out << sweep.name << " (" << sweep.label << ")"; }

struct Outcome {
    // -1 until run_sweep returns.
    int status = -1;
    std::string report, err, svg, csv;
    nlohmann::json json;
};

std::string read_all(const fs::path& path) {
    // An absent or unreadable file gives an empty string.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

Outcome run_picture(const Sweep& sweep) {
    // The directory name holds the process id and the case's name, so concurrent test processes
    // and different cases never share files. It is removed after the outputs are read.
    const fs::path dir = fs::temp_directory_path() / ("svg_chart_test_" + std::to_string(::getpid()) + sweep.name);
    fs::create_directories(dir);
    // "-" asks the program to read the sweep from standard input.
    std::vector<std::string> words{"hairpin-sweep", sweep.source.empty() ? "-" : sweep.source};
    words.insert(words.end(), sweep.arguments.begin(), sweep.arguments.end());
    // Every run writes all three outputs, as p.svg, p.json and p.csv in the directory.
    for (const char* output : {"svg", "json", "csv"}) {
        words.push_back(std::string("--") + output);
        words.push_back((dir / (std::string("p.") + output)).string());
    }
    // argv points into words' strings, so words must outlive the run_sweep call.
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    std::istringstream in(sweep.csv ? sweep.csv() : "");
    std::ostringstream out, err;
    Outcome r;
    r.status = run_sweep(static_cast<int>(argv.size()), argv.data(), in, out, err, "test");
    r.report = out.str();
    r.err = err.str();
    r.svg = read_all(dir / "p.svg");
    r.csv = read_all(dir / "p.csv");
    // The JSON is parsed only on success: a failed run may leave no file, and parsing an empty
    // string would throw.
    if (r.status == 0) r.json = nlohmann::json::parse(read_all(dir / "p.json"));
    fs::remove_all(dir);
    return r;
}

// One curve as it is named in each of the four outputs, so the checks can compare them.
struct Curve {
    const char* id;        // the path's id
    const char* json;      // its summary in the JSON
    const char* row;       // its row in the report's table
    const char* csv;       // its column in the CSV
};
// The order matters: the legend's first three texts and the report table's rows after its header
// are compared with these entries index by index.
const Curve curves[] = {
    {"swr-antenna", "antenna", "antenna alone", "swr_antenna"},
    {"swr-hairpin", "hairpin", "with hairpin", "swr_hairpin"},
    {"swr-trimmed", "trimmed", "trimmed (estimate)", "swr_trimmed"},
};

// SetUp runs the case once per test and reads back the plot area, the legend, each curve's colour
// and pieces, and the clip marks.
class SweepPicture : public testing::TestWithParam<Sweep> {
protected:
    void SetUp() override {
        r = run_picture(GetParam());
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_FALSE(r.svg.empty());
        // The plot area is the first rect after the swr-area clipPath opens, that is, the
        // rectangle the curves are clipped to.
        const std::size_t area_at = r.svg.find("<clipPath id=\"swr-area\">");
        ASSERT_NE(area_at, std::string::npos);
        plot = rect_box(element_with(r.svg, "<rect", area_at));
        const std::size_t legend_at = r.svg.find("<g id=\"swr-legend\">");
        ASSERT_NE(legend_at, std::string::npos);
        // The legend's part runs to its group's first </g>, so nested groups would cut it short.
        // Its box is the first rect in it, the legend's background.
        legend_part = r.svg.substr(legend_at, r.svg.find("</g>", legend_at) - legend_at);
        legend = rect_box(element_with(legend_part, "<rect"));
        for (const Curve& c : curves) {
            const std::string path = element_with(r.svg, "id=\"" + std::string(c.id) + "\"");
            ASSERT_FALSE(path.empty()) << c.id;
            colour[c.id] = attribute(path, "stroke");
            drawn[c.id] = pieces(attribute(path, "d"));
        }
        // Each clip mark is kept as its fill colour and its polygon's points. The fill is how a
        // mark is matched to its curve.
        for (std::size_t at = r.svg.find("class=\"clip-mark\""); at != std::string::npos;
             at = r.svg.find("class=\"clip-mark\"", at + 1)) {
            const std::string mark = element_with(r.svg, "class=\"clip-mark\"", at);
            marks.push_back({attribute(mark, "fill"), pairs(attribute(mark, "points"))});
        }
    }

    // The SWR at the plot's top edge, from two of the axis labels.
    double axis_top() const {
        // Finds the SWR axis labels: right-aligned texts at plot.left - 8, written with two
        // decimals. Only an integral plot.left can match.
        std::vector<std::pair<double, double>> labels;  // SWR, y
        const std::string anchor = "x=\"" + std::to_string(static_cast<int>(plot.left) - 8) + ".00\"";
        for (std::size_t at = r.svg.find(anchor); at != std::string::npos; at = r.svg.find(anchor, at + 1)) {
            const std::string label = element_with(r.svg, anchor, at);
            // Other elements at the same x, and text not anchored at its end, are skipped.
            if (label.rfind("<text", 0) != 0 || attribute(label, "text-anchor") != "end") continue;
            const std::size_t start = r.svg.find('>', at) + 1;
            // stod reads the label's number and stops at the following '<'. The label's y minus 4
            // is taken as the tick's y.
            labels.push_back({std::stod(r.svg.substr(start)), number(label, "y") - 4});
        }
        EXPECT_GE(labels.size(), 2u);
        if (labels.size() < 2) return 0.0;
        const auto [s1, y1] = labels.front();
        const auto [s2, y2] = labels.back();
        // Extends the line through the first and last labels up to plot.top. With SWR 1 at y 400,
        // SWR 5 at y 80 and the top at 60, the result is 1 + 4 (400 - 60) / 320 = 5.25.
        return s1 + (s2 - s1) * (y1 - plot.top) / (y1 - y2);
    }

    // Each curve's SWRs, from the CSV.
    std::map<std::string, std::vector<double>> swrs() const {
        std::map<std::string, std::vector<double>> columns;
        std::istringstream lines(r.csv);
        std::string line;
        std::getline(lines, line);
        std::vector<std::string> head;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');) head.push_back(cell);
        while (std::getline(lines, line)) {
            std::istringstream values(line);
            std::size_t column = 0;
            for (std::string cell; std::getline(values, cell, ','); ++column) {
                // head.at throws if a row has more cells than the header.
                columns[head.at(column)].push_back(cell == "inf" ? HUGE_VAL : std::stod(cell));
            }
        }
        return columns;
    }

    Outcome r;
    Box plot{}, legend{};
    std::string legend_part;
    std::map<std::string, std::string> colour;
    std::map<std::string, std::vector<std::vector<Point>>> drawn;
    std::vector<std::pair<std::string, std::vector<Point>>> marks;
};

// Just above half of the last decimal (0.005), so a value printed at 0.005 off the true one still
// passes.
constexpr double rounding = 0.006;  // the picture's numbers have two decimals

TEST_P(SweepPicture, LegendCoversNoCurveNoMarkAndNoFLine) {
    for (const Curve& c : curves) {
        for (const std::vector<Point>& piece : drawn[c.id]) {
            for (std::size_t k = 0; k < piece.size(); ++k) {
                // q is the point before p. The first point is paired with itself and so tested
                // alone.
                const Point p = piece[k], q = piece[k == 0 ? 0 : k - 1];
                EXPECT_FALSE(segment_meets(legend, q, p))
                    << c.id << " crosses the legend between " << q.x << "," << q.y << " and " << p.x << "," << p.y;
            }
        }
    }
    for (const auto& [fill, points] : marks) {
        for (const Point& p : points) {
            // Each mark vertex is tested as a zero-length segment, that is, as a point.
            EXPECT_FALSE(segment_meets(legend, p, p)) << "a clip mark under the legend at " << p.x << "," << p.y;
        }
    }
    const std::string f_line = element_with(r.svg, "id=\"f-line\"");
    ASSERT_FALSE(f_line.empty());
    EXPECT_FALSE(segment_meets(legend, {number(f_line, "x1"), number(f_line, "y1")},
                               {number(f_line, "x2"), number(f_line, "y2")}))
        << "the F line at x " << number(f_line, "x1") << " crosses the legend";

    // Inside the plot, or below it with the picture grown to hold it.
    const double height = number(element_with(r.svg, "<svg "), "height");
    EXPECT_EQ(number(element_with(r.svg, "<svg "), "width"), 1000.0);
    // The legend is inside when its top is above the plot's bottom edge.
    const bool inside = legend.top < plot.bottom;
    if (GetParam().legend != Room::either) {
        EXPECT_EQ(inside, GetParam().legend == Room::inside) << "legend at y " << legend.top;
    }
    if (inside) {
        EXPECT_GE(legend.left, plot.left);
        EXPECT_LE(legend.right, plot.right);
        EXPECT_GE(legend.top, plot.top);
        EXPECT_LE(legend.bottom, plot.bottom);
        // With the legend inside, the picture keeps its base height of 470.
        EXPECT_EQ(height, 470.0);
    } else {
        // Below the plot, the legend must leave more than 40 units for the frequency axis's
        // labels, and the picture ends within 20 units under it.
        EXPECT_GT(legend.top, plot.bottom + 40) << "the legend covers the frequency axis's labels";
        EXPECT_GT(height, legend.bottom);
        EXPECT_LE(height, legend.bottom + 20);
    }
}

TEST_P(SweepPicture, CurvesStayInsideWithAMarkWhereTheyLeave) {
    const double top = axis_top();
    const auto columns = swrs();
    for (const Curve& c : curves) {
        SCOPED_TRACE(c.id);
        const auto& values = columns.at(c.csv);
        // !(s <= top) also counts infinite and NaN SWRs as leaving the axis.
        const bool leaves = std::any_of(values.begin(), values.end(), [&](double s) { return !(s <= top); });
        int cut_ends = 0;
        for (const std::vector<Point>& piece : drawn[c.id]) {
            for (const Point& p : piece) {
                EXPECT_TRUE(p.x >= plot.left - rounding && p.x <= plot.right + rounding && p.y >= plot.top - rounding &&
                            p.y <= plot.bottom + rounding)
                    << "a point outside the plot: " << p.x << "," << p.y;
            }
            for (const Point& end : {piece.front(), piece.back()}) {
                // A piece ending on the top edge, within rounding, is a place where the curve was
                // cut.
                if (std::abs(end.y - plot.top) > rounding) continue;
                ++cut_ends;
                // Its mark: the curve's colour, near where it crosses the top edge.
                const bool marked = std::any_of(marks.begin(), marks.end(), [&](const auto& mark) {
                    return mark.first == colour[c.id] &&
                           std::any_of(mark.second.begin(), mark.second.end(),
                                       [&](const Point& p) { return std::abs(p.x - end.x) <= 14.0; });
                });
                EXPECT_TRUE(marked) << "no clip mark where the curve meets the top edge at x " << end.x;
            }
        }
        // Cuts exist exactly when the CSV has an SWR above the axis's top. Marks in the curve's
        // colour must exist exactly when it leaves as well.
        EXPECT_EQ(cut_ends > 0, leaves) << "SWRs above the axis's top " << top << ": " << leaves;
        const auto own = std::count_if(marks.begin(), marks.end(), [&](const auto& m) { return m.first == colour[c.id]; });
        EXPECT_EQ(own > 0, leaves);
    }
    // Unlike the curves, marks get no rounding allowance: every vertex must be inside the plot.
    for (const auto& [fill, points] : marks) {
        for (const Point& p : points) {
            EXPECT_TRUE(p.x >= plot.left && p.x <= plot.right && p.y >= plot.top && p.y <= plot.bottom)
                << "a clip mark outside the plot: " << p.x << "," << p.y;
        }
    }
}

// Each Smith chart marker's text starts with "F ", names its own trace, and differs from the
// other's. No text anywhere in the picture is a bare "F".
TEST_P(SweepPicture, SmithMarkersNameTheirTraces) {
    const std::string antenna = text_of(r.svg, "id=\"smith-f-antenna\"");
    const std::string hairpin = text_of(r.svg, "id=\"smith-f-hairpin\"");
    EXPECT_NE(antenna, hairpin);
    EXPECT_EQ(antenna.rfind("F ", 0), 0u) << antenna;
    EXPECT_EQ(hairpin.rfind("F ", 0), 0u) << hairpin;
    EXPECT_NE(antenna.find("antenna"), std::string::npos) << antenna;
    EXPECT_NE(hairpin.find("hairpin"), std::string::npos) << hairpin;
    const std::vector<std::string> all = texts(r.svg);
    EXPECT_EQ(std::count(all.begin(), all.end(), "F"), 0) << "a marker labelled just F";
}

TEST_P(SweepPicture, LegendBandsAreTheReportsAndTheJsons) {
    // The legend's first three texts belong to the curves in the order of curves.
    const std::vector<std::string> entries = texts(legend_part);
    ASSERT_GE(entries.size(), 3u);
    // The report's table: the column of the limit's band.
    std::istringstream lines(r.report);
    std::vector<std::string> table;
    for (std::string line; std::getline(lines, line);) {
        // The table is the header line holding "lowest SWR" and the three lines after it, one per
        // curve.
        if (line.find("lowest SWR") != std::string::npos && table.empty()) {
            table.push_back(line);
        } else if (!table.empty() && table.size() < 4) {
            table.push_back(line);
        }
    }
    ASSERT_EQ(table.size(), 4u) << r.report;
    const double limit = r.json["inputs"]["limit_swr"].get<double>();
    std::ostringstream limit_head;
    // The header is printed with the stream's default format, which is the report's own form of
    // the limit.
    limit_head << "SWR <= " << limit;
    const std::size_t column = table[0].find(limit_head.str());
    // The next column's header bounds the cell. If it is absent, or not to the right, the cell
    // runs to the end of the line.
    const std::size_t next = table[0].find("SWR <= 1.5");
    ASSERT_NE(column, std::string::npos) << table[0];

    for (std::size_t i = 0; i < 3; ++i) {
        const Curve& c = curves[i];
        SCOPED_TRACE(c.json);
        const std::string& entry = entries[i];
        // The separator is four bytes: a space, a two-byte character and a space. That is why the
        // band's text starts at dot + 4.
        const std::size_t dot = entry.find(" \xc2\xb7 ");
        ASSERT_NE(dot, std::string::npos) << entry;
        const std::string shown = entry.substr(dot + 4);

        // The expected text is built from the first band in the JSON, the one at the limit. "none"
        // when no band was found. Otherwise the width in kHz rounded by printf, "+" when open at
        // either end, and " around <MHz> *" when the band is around the lowest SWR.
        const nlohmann::json& band = r.json["curves"][c.json]["bands"][0];
        ASSERT_EQ(band["limit_swr"].get<double>(), limit);
        std::string expected = "none";
        if (band["found"].get<bool>()) {
            char kilohertz[64];
            std::snprintf(kilohertz, sizeof kilohertz, "%.0f kHz", band["width_hz"].get<double>() / 1e3);
            expected = kilohertz;
            if (band["open_low"].get<bool>() || band["open_high"].get<bool>()) expected += "+";
            // Around the lowest SWR, the legend says where that is.
            if (band["around"] == "lowest") {
                char around[64];
                std::snprintf(around, sizeof around, " around %.3f MHz *",
                              r.json["curves"][c.json]["lowest_at_hz"].get<double>() / 1e6);
                expected += around;
            }
        }
        EXPECT_EQ(shown, expected) << "JSON band: " << band.dump();

        const std::string& row = table[i + 1];
        ASSERT_EQ(row.rfind(c.row, 0), 0u) << row;
        std::string cell = row.substr(column, next > column && next < row.size() ? next - column : std::string::npos);
        // Trailing blanks are dropped from the cell.
        cell.erase(cell.find_last_not_of(' ') + 1);
        if (expected == "none") {
            EXPECT_EQ(cell, "none");
        } else {
            // The report's cell ends with "(width)" and may hold "(open)" and end in " *". The
            // width is taken from the last pair of brackets.
            const std::string width = cell.substr(cell.rfind('(') + 1, cell.rfind(')') - cell.rfind('(') - 1);
            const bool starred = cell.size() >= 2 && cell.compare(cell.size() - 2, 2, " *") == 0;
            const bool open = cell.find("(open)") != std::string::npos;
            const std::size_t around = shown.find(" around ");
            // The legend's " around ... MHz *" is reduced to " *", so it can be compared with the
            // report's star.
            const std::string band_shown = around == std::string::npos ? shown : shown.substr(0, around) + " *";
            EXPECT_EQ(band_shown, width + (open ? "+" : "") + (starred ? " *" : "")) << "report: " << cell;
        }
    }
}

// Each instantiation is named after its case's name, so a failing test names the run.
INSTANTIATE_TEST_SUITE_P(Runs, SweepPicture, testing::ValuesIn(sweeps),
                         [](const testing::TestParamInfo<Sweep>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hairpin::sweep
