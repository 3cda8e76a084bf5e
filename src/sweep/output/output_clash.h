// Outputs that would destroy what the run reads or what another output
// writes, found before anything is read or written: a usage error (status
// 2) naming both. One file is one file by identity (file_kind.h), however
// it is named: "in.s1p", "./in.s1p", a link to it, /dev/stdout, /dev/fd/0.
//   - an output that is the sweep FILE, the --after file, or the file
//     standard input is read from when FILE or --after is "-";
//   - two outputs that are one file (a new one too: the same name in the
//     same folder, however the folder is named);
//   - an output that is the regular file standard output goes to: the
//     report (or the output given "-") goes there too, through another
//     descriptor with its own offset. A pipe or a terminal as standard
//     output takes both in turn and is no clash.
//
// Examples (in.s1p a file, standard output "> o.txt"):
//   find_output_clash({{"FILE", "in.s1p"}}, {{"--csv", "./in.s1p"}})
//     -> "--csv './in.s1p' is FILE 'in.s1p': an output cannot replace what is read"
//   find_output_clash({{"FILE", "in.s1p"}}, {{"--csv", "a"}, {"--json", "./a"}})
//     -> "--csv 'a' and --json './a' are one file"
//   find_output_clash({{"FILE", "in.s1p"}}, {{"--csv", "/dev/stdout"}})
//     -> "--csv '/dev/stdout' is the file standard output goes to, where the report goes too"
//   nothing clashing -> ""
#pragma once

#include <string>
#include <vector>

namespace hairpin::sweep {

struct NamedPath {
    std::string what;  // "FILE", "--after", "--csv": as the message names it
    std::string path;  // "-": standard input (an input) or standard output (an output)
};

// The first clash, as the usage error's text without the program's name;
// empty when there is none.
std::string find_output_clash(const std::vector<NamedPath>& inputs, const std::vector<NamedPath>& outputs);

}  // namespace hairpin::sweep
