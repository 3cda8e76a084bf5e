// The JSON of a run against the schema written in the manual page: every
// key the program writes is listed there, and every listed key is written
// unless the page says when it is there ("(with ..." or "(when ..."); a key
// "(when a hairpin matches)", and the curves "hairpin" and "trimmed", in
// every run where one does and in none where none can.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "program_runner.h"

namespace {

using namespace sweep_test;

struct Schema {
    std::set<std::string> always, sometimes, matched;
};

// The keys between the page's json-keys-begin and json-keys-end markers:
// each ".B key" or ".BR key ..." line; CURVE stands for each curve.
Schema schema_from_manual_page() {
    const std::string page = read_file(std::string(HAIRPIN_SOURCE_DIR) + "/man/hairpin-sweep.1");
    const auto begin = page.find("json-keys-begin");
    const auto end = page.find("json-keys-end");
    EXPECT_NE(begin, std::string::npos);
    EXPECT_NE(end, std::string::npos);
    std::istringstream lines(page.substr(begin, end - begin));
    Schema schema;
    std::string line;
    while (std::getline(lines, line)) {
        // ".B key" or ".BR key " (with ...)"": the key is the second word.
        std::string word;
        if (line.rfind(".B ", 0) == 0) {
            word = line.substr(3);
        } else if (line.rfind(".BR ", 0) == 0) {
            word = line.substr(4);
        } else {
            continue;
        }
        const std::string rest = word.substr(std::min(word.find(' '), word.size()));
        word = word.substr(0, word.find(' '));
        const bool matched = rest.find("(when a hairpin matches)") != std::string::npos;
        const bool optional =
            !matched && (rest.find("(with") != std::string::npos || rest.find("(when") != std::string::npos);
        std::set<std::string>& kind = matched ? schema.matched : optional ? schema.sometimes : schema.always;
        if (const auto at = word.find("CURVE"); at != std::string::npos) {
            kind.insert(std::string(word).replace(at, 5, "antenna"));
            for (const std::string curve : {"hairpin", "trimmed"}) {
                (optional ? schema.sometimes : schema.matched).insert(std::string(word).replace(at, 5, curve));
            }
        } else {
            kind.insert(word);
        }
    }
    return schema;
}

// Every leaf's path: objects by ".", arrays as "[]".
void leaves(const Json& value, const std::string& path, std::set<std::string>& out) {
    if (value.is_object()) {
        for (const auto& [key, item] : value.items()) leaves(item, path.empty() ? key : path + "." + key, out);
    } else if (value.is_array() && !value.empty()) {
        for (const Json& item : value) leaves(item, path + "[]", out);
    } else if (value.is_array()) {
        out.insert(path + "[]");
    } else {
        out.insert(path);
    }
}

TEST(JsonWriter, KeysAreTheManualPagesSchema) {
    const Schema schema = schema_from_manual_page();
    ASSERT_GT(schema.always.size(), 20u);
    struct Row {
        const char* label;
        std::vector<std::string> arguments;
        bool matches = true;  // false: no hairpin can match, status 1
    } rows[] = {
        {"inductor, no hairpin, a generous limit", {"s_ri_mhz_r50.s1p", "--frequency", "14.2", "--limit", "20"}},
        {"loop with wire and spacing", {"s_ri_mhz_r50.s1p", "--frequency", "14.123", "--wire", "2mm", "--spacing", "25mm"}},
        {"stub with wire and spacing",
         {"s_ri_mhz_r50.s1p", "--frequency", "14.123", "--wire", "2mm", "--spacing", "25mm", "--model", "stub"}},
        {"stub where no loop is short enough: no leg to cut",
         {"s_ri_mhz_r50.s1p", "--frequency", "14.2", "--wire", "2mm", "--spacing", "2m", "--model", "stub"}},
        {"a band not found, the whole sweep", {"z_ri_hz_r75.s1p", "--frequency", "14", "--line", "50", "--band", "all"}},
        {"through a feed line", {"s_ri_mhz_r50.s1p", "--frequency", "14.2", "--through", "1.5m"}},
        {"the trim as a length, by frequency scaling",
         {"s_ri_mhz_r50.s1p", "--frequency", "14.2", "--element-length", "10m"}},
        {"the trim as a length beyond the sweep: none",
         {"program/narrow_after.csv", "--frequency", "14.1", "--element-length", "10m", "--line", "60"}},
        {"the coupled model with a gap, the element's diameter and a finishing sweep",
         {"s_ri_mhz_r50.s1p", "--frequency", "14.2", "--wire", "2mm", "--spacing", "25mm", "--gap", "30mm",
          "--element-diameter", "25mm", "--element-length", "10m", "--with-hairpin",
          fixtures + "/s_ri_mhz_r50_shorter_50mm.s1p", "--leg", "430mm"}},
        {"the coupled model without the element's length: a finishing sweep in ohms",
         {"s_ri_mhz_r50.s1p", "--frequency", "14.2", "--wire", "2mm", "--spacing", "25mm", "--with-hairpin",
          fixtures + "/s_ri_mhz_r50_shorter_50mm.s1p", "--leg", "430mm"}},
        {"the loop alone, without the coupling",
         {"s_ri_mhz_r50.s1p", "--frequency", "14.2", "--wire", "2mm", "--spacing", "25mm", "--model", "loop"}},
        {"Ra and Xa at F fitted over the points nearest F",
         {"noise_jitter.s1p", "--frequency", "14.2", "--smooth", "21"}},
        {"the trim as a length from two sweeps",
         {"s_ri_mhz_r50.s1p", "--frequency", "14.2", "--element-length", "10m", "--after",
          fixtures + "/s_ri_mhz_r50_shorter_50mm.s1p", "--changed-by", "-50mm"}},
        {"no hairpin can match: Ra 22 ohms above a 20 ohm line",
         {"s_ri_mhz_r50.s1p", "--frequency", "14.2", "--line", "20", "--wire", "2mm", "--spacing", "25mm",
          "--element-length", "10m"},
         false},
        {"no hairpin can match through a feed line: Ra at or below 0",
         {"s_ri_mhz_r50.s1p", "--frequency", "14.2", "--line", "20", "--through", "1.5m"},
         false},
    };
    std::set<std::string> seen;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        TempDir dir;
        std::vector<std::string> arguments = row.arguments;
        arguments[0] = fixtures + "/" + arguments[0];
        arguments.insert(arguments.end(), {"--json", "run.json"});
        const Outcome run = sweep(arguments, dir.path);
        ASSERT_EQ(run.status, row.matches ? 0 : 1) << run.err;
        std::set<std::string> keys;
        leaves(Json::parse(read_file(dir.path / "run.json")), "", keys);
        for (const std::string& key : keys) {
            EXPECT_TRUE(schema.always.count(key) || schema.sometimes.count(key) || schema.matched.count(key))
                << "not in the manual page: " << key;
        }
        for (const std::string& key : schema.always) EXPECT_TRUE(keys.count(key)) << "listed but not written: " << key;
        for (const std::string& key : schema.matched) {
            EXPECT_EQ(keys.count(key), row.matches ? 1u : 0u) << (row.matches ? "listed but not written: " : "written without a match: ") << key;
        }
        seen.insert(keys.begin(), keys.end());
    }
    for (const std::string& key : schema.sometimes) EXPECT_TRUE(seen.count(key)) << "never written: " << key;
    EXPECT_GT(schema.matched.size(), 10u);
}

TEST(JsonWriter, KeysAreLowerCaseWithUnits) {
    const Schema schema = schema_from_manual_page();
    const auto lower_case = [](const std::string& key) {
        return !key.empty() && key.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_.[]") == std::string::npos;
    };
    for (const auto* keys : {&schema.always, &schema.sometimes}) {
        for (const std::string& key : *keys) EXPECT_TRUE(lower_case(key)) << key;
    }
}

}  // namespace
