#!/usr/bin/python3
"""The manual page's printed outputs are the program's: each example block
(.EX to .EE) after one or more comment lines

  .\\" doc-example: NAME=SOURCE | hairpin-sweep ARGUMENTS

is exactly a run of consecutive lines of what those commands print, one
after the other (each command's standard output, then its standard error),
run in a scratch folder where NAME is a copy of SOURCE (a path in the
source tree), "hairpin-sweep" standing for the program under test. The
block is read as man shows it: "\\-" is "-", "\\e" a backslash, ".sp" an
empty line. Every block that shows what the program prints has such a
comment; a block of commands (EXAMPLES) has none.

usage: manual_examples.py --program PATH --source DIR
"""
import argparse
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile


def as_shown(line):
    if line == ".sp":
        return ""
    return line.replace("\\-", "-").replace("\\e", "\\")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--source", required=True)
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    source = os.path.abspath(args.source)
    page = os.path.join(source, "man", "hairpin-sweep.1")
    lines = open(page, encoding="utf-8").read().split("\n")
    failures = []
    checked = 0
    pending = []
    for i, line in enumerate(lines):
        found = re.match(r'\.\\" doc-example: (\S+)=(\S+) \| hairpin-sweep (.*)$', line)
        if found:
            pending.append((i + 1, found.group(1), found.group(2), shlex.split(found.group(3))))
            continue
        if line != ".EX":
            continue
        end = lines.index(".EE", i)
        block = [as_shown(l) for l in lines[i + 1:end]]
        if not pending:
            # Commands only: each line starts with a command or continues one.
            if any(l.startswith("hairpin-sweep: ") for l in block):
                failures.append("line %d: a block of the program's messages without its doc-example" % (i + 1))
            continue
        printed = []
        for at, name, origin, arguments in pending:
            with tempfile.TemporaryDirectory() as work:
                shutil.copyfile(os.path.join(source, origin), os.path.join(work, name))
                run = subprocess.run([program] + arguments, cwd=work, capture_output=True, text=True)
            printed += (run.stdout + run.stderr).split("\n")[:-1]
        pending = []
        checked += 1
        starts = [k for k in range(len(printed) - len(block) + 1) if printed[k:k + len(block)] == block]
        if not starts:
            failures.append("line %d: the block is not what the program prints:" % (i + 1))
            first = next((k for k, l in enumerate(printed) if block and l == block[0]), None)
            for k, l in enumerate(block):
                got = printed[first + k] if first is not None and first + k < len(printed) else "(nothing)"
                if got != l:
                    failures.append("  page:    %s\n  program: %s" % (l, got))
                    break
    for f in failures:
        print("FAIL: " + f)
    if failures:
        return 1
    print("manual page: %d printed examples are the program's output" % checked)
    return 0


if __name__ == "__main__":
    sys.exit(main())
