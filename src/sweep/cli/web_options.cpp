#include "sweep/cli/web_options.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "sweep/cli/option_table.h"
#include "sweep/numbers/shown_text.h"

namespace hairpin::sweep {
namespace {

Failure<std::string> refused(std::string error) { return Failure<std::string>(std::move(error)); }

// Watches the parse for a key given twice in one object: the parser keeps
// the last of them, and a repeated option is a usage error, as on the
// command line.
struct RepeatedKeys {
    std::vector<std::set<std::string>> objects;
    std::optional<std::string> first;  // the first key given twice
    bool see(nlohmann::json::parse_event_t event, const nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        if (event == Event::object_start) objects.emplace_back();
        if (event == Event::object_end && !objects.empty()) objects.pop_back();
        if (event == Event::key && !objects.empty() && !first && !objects.back().insert(parsed.get<std::string>()).second) {
            first = parsed.get<std::string>();
        }
        return true;
    }
};

}  // namespace

WebOptions read_web_options(std::string_view json) {
    RepeatedKeys repeated;
    const nlohmann::json object = nlohmann::json::parse(
        json.begin(), json.end(),
        [&repeated](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
            return repeated.see(event, parsed);
        },
        false);
    if (object.is_discarded()) return refused("the options are not a JSON object: the text is not JSON");
    if (!object.is_object()) return refused("the options are not a JSON object: give {\"frequency\": \"14.2\", ...}");
    if (repeated.first) return refused(shown(*repeated.first, shown_value_length) + ": given more than once");
    OptionTexts texts;
    for (const auto& [key, value] : object.items()) {
        if (value.is_null()) continue;
        const OptionRow* row = find_option(key);
        if (row == nullptr) return refused(shown(key, shown_value_length) + ": no such option");
        if (row->kind == ValueKind::flag) {
            if (!value.is_boolean()) return refused(key + ": give true or false");
            texts.*row->flag = value.get<bool>();
            continue;
        }
        if (!value.is_string()) {
            return refused(key + ": give the value as a JSON string, e.g. \"" +
                           (value.is_number() ? value.dump() : std::string("14.2")) + "\"");
        }
        *text_of(texts, *row) = value.get<std::string>();
        if (text_of(texts, *row)->empty()) return refused(empty_value(row->name));
    }
    return texts;
}

}  // namespace hairpin::sweep
