/*
 * Checks, before anything is read or written, whether an output would overwrite an input, another
 * output, or the regular file that standard output is redirected to. It returns the first such
 * clash as message text, or an empty string. Each output other than "-" is resolved once into a
 * Destination. The outputs are then taken in order, each checked against every input, then every
 * earlier output, then standard output.
 */
#include "sweep/output/output_clash.h"

#include <optional>

#include "sweep/numbers/shown_text.h"
#include "sweep/output/file_kind.h"

namespace hairpin::sweep {
namespace {

std::string shown_path(const std::string& path) { return quoted(path, shown_value_length); }

// What an output path will be once written: the file it names, or for a
// new file its folder's identity and its name.
struct Destination {
    FileIdentity file;
    FileIdentity folder;
    std::string name;
    // Two existing files compare by identity alone. Two files that are not there yet compare by
    // their folder's identity and their name.
    bool same(const Destination& other) const {
        if (file.known || other.file.known) return file.same_file(other.file);
        return folder.same_file(other.folder) && name == other.name;
    }
};

Destination destination_of(const std::string& path) {
    const OutputPlace place = find_output_place(path);
    Destination d;
    d.file = file_identity(place.path);
    if (!d.file.known) {
        const PathParts parts = split_path(place.path);
        // A bare name has an empty folder, taken as the current one. So the new outputs "a" and
        // "./a" both get folder "." and name "a", and are one file.
        d.folder = file_identity(parts.folder.empty() ? "." : parts.folder);
        d.name = parts.name;
    }
    return d;
}

}  // namespace

std::string find_output_clash(const std::vector<NamedPath>& inputs, const std::vector<NamedPath>& outputs) {
    std::vector<std::optional<Destination>> destinations;
    for (const NamedPath& output : outputs) {
        destinations.push_back(output.path == "-" ? std::nullopt : std::optional(destination_of(output.path)));
    }
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (!destinations[i]) continue;
        const Destination& d = *destinations[i];
        const std::string named = outputs[i].what + " " + shown_path(outputs[i].path);
        for (const NamedPath& input : inputs) {
            // An input "-" is compared by the identity of descriptor 0, so an output naming the
            // file that standard input was redirected from is caught.
            const FileIdentity read = input.path == "-" ? standard_stream_identity(0) : file_identity(input.path);
            if (!d.file.same_file(read)) continue;
            return named + " is " + input.what + " " +
                   (input.path == "-" ? std::string("- (standard input)") : shown_path(input.path)) +
                   ": an output cannot replace what is read";
        }
        // Only earlier outputs are compared, so each pair is reported once, with the earlier one
        // named first.
        for (std::size_t j = 0; j < i; ++j) {
            if (destinations[j] && destinations[j]->same(d)) {
                return outputs[j].what + " " + shown_path(outputs[j].path) + " and " + named + " are one file";
            }
        }
        const FileIdentity out = standard_stream_identity(1);
        // Only a regular file counts here. The message names the last output given "-" as what
        // also goes there, or else the report.
        if (out.regular && d.file.same_file(out)) {
            std::string there = "the report goes too";
            for (const NamedPath& other : outputs) {
                if (other.path == "-") there = other.what + " - goes too";
            }
            return named + " is the file standard output goes to, where " + there;
        }
    }
    return "";
}

}  // namespace hairpin::sweep
