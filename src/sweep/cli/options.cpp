#include "sweep/cli/options.h"

#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "sweep/cli/option_table.h"
#include "sweep/cli/sweep_program.h"
#include "sweep/numbers/shown_text.h"

namespace hairpin::sweep {

ParsedCommandLine parse_command_line(int argc, const char* const* argv, std::string_view version) {
    ParsedCommandLine parsed;
    CLI::App app{"Designs a hairpin match from a measured feed-point impedance sweep, and shows the SWR\n"
                 "across the band.",
                 std::string(program_name)};
    // Options are written "--name" everywhere; a path such as /tmp/sweep.s1p
    // stays a path on Windows too.
    app.allow_windows_style_options(false);
    app.set_version_flag("--version", std::string(program_name) + " " + std::string(version),
                         "Print the version and exit");
    app.footer(
        "FILE is read by its content: Touchstone 1.x or 2.0 one-port (S, Z or Y data), CSV with a\n"
        "frequency column (Hz, kHz, MHz or GHz; without a unit, the one that puts --frequency inside\n"
        "the sweep) and R and X columns, or the output of a NEC-2 engine\n"
        "such as nec2c (the ANTENNA INPUT PARAMETERS at each FREQUENCY). Lengths carry a unit: mm, cm,\n"
        "m or in (2mm, 0.125in). Exit status: 0 done, 1 bad data or a failed output, 2 bad usage.");

    OptionTexts t;
    std::vector<std::pair<const CLI::Option*, const OptionRow*>> given;
    app.add_option("FILE", t.input, "The impedance sweep; - reads standard input")->required()->type_name("FILE");
    for (const OptionRow& row : option_rows()) {
        const std::string name = "--" + std::string(row.name);
        if (row.kind == ValueKind::flag) {
            app.add_flag(name, t.*row.flag, std::string(row.help));
            continue;
        }
        CLI::Option* option = app.add_option(name, *text_of(t, row), std::string(row.help));
        option->type_name(std::string(row.value_name));
        if (row.required) option->required();
        given.push_back({option, &row});
    }

    // A required option missing is reported by the table's check below, in
    // its words ("--frequency (MHz) is required"); the parser has taken
    // everything else by then.
    std::optional<std::string> missing;
    try {
        app.parse(argc, argv);
    } catch (const CLI::RequiredError& e) {
        missing = shown(e.what(), 2 * shown_value_length);
    } catch (const CLI::Success& e) {
        std::ostringstream out, err;
        parsed.status = app.exit(e, out, err);
        parsed.out = out.str();
        return parsed;
    } catch (const CLI::ParseError& e) {
        parsed.status = 2;
        // The parser repeats what it was given: shown as every message
        // shows a user's text.
        parsed.error = shown(e.what(), 2 * shown_value_length);
        return parsed;
    }

    // An empty text reads as an option not given: refused where it was given.
    for (const auto& [option, row] : given) {
        if (option->count() > 0 && text_of(t, *row)->empty()) {
            parsed.status = 2;
            parsed.error = empty_value(row->name);
            return parsed;
        }
    }
    Expected<SweepOptions, std::string> checked = check_options(t);
    if (missing && checked) {
        parsed.status = 2;
        parsed.error = std::move(*missing);
        return parsed;
    }
    if (!checked) {
        parsed.status = 2;
        parsed.error = std::move(checked.error());
        return parsed;
    }
    parsed.options = std::move(*checked);
    parsed.run = true;
    return parsed;
}

}  // namespace hairpin::sweep
