#include "sweep/cli/web_options.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "sweep/cli/option_table.h"
#include "sweep/numbers/shown_text.h"

namespace hairpin::sweep {
namespace {

Failure<std::string> refused(std::string error) { return Failure<std::string>(std::move(error)); }

}  // namespace

WebOptions read_web_options(std::string_view json) {
    const nlohmann::json object = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (object.is_discarded()) return refused("the options are not a JSON object: the text is not JSON");
    if (!object.is_object()) return refused("the options are not a JSON object: give {\"frequency\": \"14.2\", ...}");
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
    }
    return texts;
}

}  // namespace hairpin::sweep
