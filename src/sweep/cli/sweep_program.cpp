#include "sweep/cli/sweep_program.h"

#include <cerrno>
#include <fstream>
#include <list>
#include <optional>
#include <utility>
#include <string>
#include <system_error>

#include "sweep/analysis/sweep_run.h"
#include "sweep/output/file_kind.h"
#include "sweep/output/output_files.h"
#include "sweep/output/outputs.h"
#include "sweep/output/report_text.h"

namespace hairpin::sweep {
namespace {

// The inputs of one run: standard input for "-", files opened as they are
// asked for and kept open until the run ends.
class RunInputs {
public:
    explicit RunInputs(std::istream& in) : in_(in) {}

    Expected<std::istream*, std::string> open(const std::string& path) {
        if (path == "-") return &in_;
        // A directory opens for reading on POSIX, and then reads as nothing.
        const bool directory = file_kind(path) == FileKind::directory;
        errno = 0;
        std::ifstream& file = files_.emplace_back();
        if (!directory) file.open(path, std::ios::binary);
        if (!file.is_open()) {
            const int cause = directory ? EISDIR : errno;
            return Failure(cause ? std::generic_category().message(cause) : std::string("cannot open it"));
        }
        return &file;
    }

private:
    std::istream& in_;
    std::list<std::ifstream> files_;
};

// The outputs, whole or not at all, each streamed to its file by commit();
// then the report, or the output asked for on standard output in its place.
int write_outputs(const SweepOptions& o, const SweepResult& r, std::ostream& out, std::ostream& err,
                  std::string_view version) {
    PendingOutputs outputs;
    const OutputKind* to_stdout = nullptr;
    bool opened = true;
    const auto kinds = output_kinds();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const OutputKind& kind = kinds[i];
        const std::string& path = o.outputs[i];
        if (path.empty()) continue;
        if (path == "-") {
            to_stdout = &kind;
            continue;
        }
        if (!outputs.add(path, [&r, &kind, version](std::ostream& file) { kind.write(file, r, version); })) {
            opened = false;
            break;
        }
    }
    if (!opened || !outputs.commit()) {
        say(err, outputs.error());
        return 1;
    }

    if (to_stdout) {
        to_stdout->write(out, r, version);
    } else {
        write_report(out, r, o.quiet);
    }
    out.flush();
    if (!out) {
        say(err, "standard output: writing failed");
        return 1;
    }
    return 0;
}

// An output that names an input (FILE, --after, --with-hairpin) would
// replace what it was made from: refused before anything is read.
std::optional<std::string> output_on_input(const SweepOptions& o) {
    const auto kinds = output_kinds();
    const std::pair<const char*, const std::string*> inputs[] = {
        {"FILE", &o.input}, {"--after", &o.after}, {"--with-hairpin", &o.with_hairpin}};
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const std::string& path = o.outputs[i];
        if (path.empty() || path == "-") continue;
        for (const auto& [name, input] : inputs) {
            if (input->empty() || *input == "-") continue;
            if (*input == path || same_regular_file(*input, path)) {
                return std::string(kinds[i].option) + " names the input " + name + " '" + *input +
                       "': an input is never written";
            }
        }
    }
    return std::nullopt;
}

// The analysis, its input files closed again before any output is written.
Expected<SweepResult, DataError> analyse(const SweepOptions& o, std::istream& in) {
    RunInputs inputs(in);
    return run_analysis(o, [&inputs](const std::string& path) { return inputs.open(path); });
}

}  // namespace

void say(std::ostream& err, std::string_view message) { err << program_name << ": " << message << '\n'; }

int run_sweep(const SweepOptions& o, std::istream& in, std::ostream& out, std::ostream& err,
              std::string_view version) {
    if (std::optional<std::string> clash = output_on_input(o)) {
        say(err, *clash);
        return 1;
    }
    const Expected<SweepResult, DataError> result = analyse(o, in);
    if (!result) {
        say(err, result.error().text());
        return 1;
    }
    for (const std::string& warning : result->warnings) say(err, "warning: " + warning);
    return write_outputs(o, *result, out, err, version);
}

}  // namespace hairpin::sweep
