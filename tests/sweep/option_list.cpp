// Lists the table of options (cli/option_table.h) as JSON on standard
// output, for the tests that compare it with what is written elsewhere (the
// web page's form): one object per row, in the table's order.
//
//   build/tests/sweep/sweep_option_list
//   -> [{"name": "frequency", "kind": "number", "value_name": "MHZ", "help": "...",
//        "default": "", "required": true, "needs": [], "goes_with": "", "choices": [],
//        "output": false, "unit": "MHz"}, ...]
#include <iostream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "sweep/cli/option_table.h"

int main() {
    using namespace hairpin::sweep;
    const auto kind_name = [](ValueKind kind) {
        switch (kind) {
            case ValueKind::number: return "number";
            case ValueKind::length: return "length";
            case ValueKind::signed_length: return "signed_length";
            case ValueKind::choice: return "choice";
            case ValueKind::band: return "band";
            case ValueKind::source: return "source";
            case ValueKind::path: return "path";
            case ValueKind::flag: return "flag";
        }
        return "";
    };
    nlohmann::json rows = nlohmann::json::array();
    for (const OptionRow& row : option_rows()) {
        nlohmann::json needs = nlohmann::json::array(), choices = nlohmann::json::array();
        for (const std::string_view need : row.needs) {
            if (!need.empty()) needs.push_back(need);
        }
        for (std::string_view rest = row.choices; !rest.empty();) {
            const std::size_t blank = rest.find(' ');
            choices.push_back(rest.substr(0, blank));
            rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
        }
        // A number's unit as the messages give it ("MHz"; "" for none).
        std::string_view unit = row.range.unit;
        while (!unit.empty() && unit.front() == ' ') unit.remove_prefix(1);
        rows.push_back({{"name", row.name},
                        {"kind", kind_name(row.kind)},
                        {"value_name", row.value_name},
                        {"help", row.help},
                        {"default", row.default_text},
                        {"required", row.required},
                        {"needs", needs},
                        {"goes_with", row.goes_with},
                        {"choices", choices},
                        {"output", row.output >= 0},
                        {"unit", unit}});
    }
    std::cout << rows.dump(2) << '\n';
    return std::cout ? 0 : 1;
}
