#include "sweep/cli/sweep_program.h"

#include <cerrno>
#include <list>
#include <memory>
#include <streambuf>
#include <string>
#include <system_error>
#include <vector>

#include "sweep/analysis/sweep_run.h"
#include "sweep/input/system_input.h"
#include "sweep/output/output_clash.h"
#include "sweep/output/output_files.h"
#include "sweep/output/outputs.h"
#include "sweep/output/report_text.h"

namespace hairpin::sweep {
namespace {

// The inputs of one run: standard input for "-", files opened as they are
// asked for and kept open until the run ends. Both are read through the
// system, so that a failed read is an error with its cause, never an early
// end (a directory reads as "Is a directory").
class RunInputs {
public:
    explicit RunInputs(std::istream& in) : in_(in) {}

    Expected<ByteSource*, std::string> open(const std::string& path) {
        if (path == "-") {
            if (!standard_input_) standard_input_ = standard_input_source(in_);
            return standard_input_.get();
        }
        SystemInput& file = files_.emplace_back();
        if (!file.open(path)) return Failure(file.failure());
        return &file;
    }

private:
    std::istream& in_;
    std::unique_ptr<ByteSource> standard_input_;
    std::list<SystemInput> files_;
};

// Standard output as the run writes it: every byte handed straight to the
// stream's own buffer, and the system's reason (errno) kept from the moment
// that buffer first fails, before anything else can change it.
//   "> /dev/full": reason() == "No space left on device"; "| head": "Broken pipe"
class ReasonKeepingBuffer : public std::streambuf {
public:
    explicit ReasonKeepingBuffer(std::streambuf* below) : below_(below) {}
    // The system's message of the first failure; empty when nothing failed
    // or the failure left no reason.
    std::string reason() const { return error_ ? std::generic_category().message(error_) : std::string(); }

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        errno = 0;
        const int_type put = below_->sputc(traits_type::to_char_type(c));
        if (traits_type::eq_int_type(put, traits_type::eof())) note();
        return put;
    }
    std::streamsize xsputn(const char* bytes, std::streamsize count) override {
        errno = 0;
        const std::streamsize put = below_->sputn(bytes, count);
        if (put < count) note();
        return put;
    }
    int sync() override {
        errno = 0;
        const int synced = below_->pubsync();
        if (synced != 0) note();
        return synced;
    }

private:
    void note() {
        if (error_ == 0) error_ = errno;
    }
    std::streambuf* below_;
    int error_ = 0;
};

// An output that is an input, another output or standard output's file:
// the usage error, found before anything is read or written.
std::string output_clash(const SweepOptions& o) {
    std::vector<NamedPath> inputs{{"FILE", o.input}}, outputs;
    if (!o.after.empty()) inputs.push_back({"--after", o.after});
    if (!o.with_hairpin.empty()) inputs.push_back({"--with-hairpin", o.with_hairpin});
    const auto kinds = output_kinds();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (!o.outputs[i].empty()) outputs.push_back({std::string(kinds[i].option), o.outputs[i]});
    }
    return find_output_clash(inputs, outputs);
}

// The outputs, whole or not at all: every file whole in its temporary, and
// standard output (the report, or the output asked for there in its place)
// written and flushed, before publish() puts any of them in place.
// When no hairpin matches (r.unmatched) there is no report: standard
// output takes only an output asked for there.
int write_outputs(const SweepOptions& o, const SweepResult& r, std::ostream& standard_output, std::ostream& err,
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
    if (!opened || !outputs.open() || !outputs.write()) {
        say(err, outputs.error());
        return 1;
    }

    ReasonKeepingBuffer buffer(standard_output.rdbuf());
    std::ostream out(&buffer);
    if (to_stdout) {
        to_stdout->write(out, r, version);
    } else if (!r.unmatched) {
        write_report(out, r, o.quiet);
    }
    out.flush();
    if (!out) {
        outputs.discard();
        const std::string reason = buffer.reason();
        say(err, reason.empty() ? "standard output: writing failed" : "standard output: writing failed: " + reason);
        return 1;
    }
    if (!outputs.publish()) {
        say(err, outputs.error());
        return 1;
    }
    return 0;
}

// A run where no hairpin can match: the antenna's own outputs asked for
// (all of them but those that show the hairpin alone, --nec, which are left
// out and named), the reason with what would match, and status 1 however
// the outputs went.
int write_unmatched(const SweepOptions& o, const SweepResult& r, std::ostream& out, std::ostream& err,
                    std::string_view version) {
    std::string reason = DataError{input_name(o.input), 0, r.unmatched->reason}.text();
    SweepOptions antenna_alone = o;
    const auto kinds = output_kinds();
    bool asked = false;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (o.outputs[i].empty()) continue;
        if (kinds[i].without_match) {
            asked = true;
        } else {
            antenna_alone.outputs[i].clear();
            reason += "; " + std::string(kinds[i].option) + " is not written: there is no hairpin";
        }
    }
    if (asked) {
        if (write_outputs(antenna_alone, r, out, err, version) != 0) return 1;
        reason += "; the other outputs asked for show the antenna alone";
    }
    say(err, reason);
    return 1;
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
    if (const std::string clash = output_clash(o); !clash.empty()) {
        say(err, clash);
        return 2;
    }
    const Expected<SweepResult, DataError> result = analyse(o, in);
    if (!result) {
        say(err, result.error().text());
        return 1;
    }
    for (const std::string& warning : result->warnings) say(err, "warning: " + warning);
    if (result->unmatched) return write_unmatched(o, *result, out, err, version);
    return write_outputs(o, *result, out, err, version);
}

}  // namespace hairpin::sweep
