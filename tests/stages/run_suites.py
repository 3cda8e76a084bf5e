#!/usr/bin/python3
"""Runs a build's CTest tests with each GoogleTest program started once per
shard instead of once per case.

CTest knows every GoogleTest case as a test of its own (gtest_discover_tests)
and starts the program once for each. Where starting a program costs much,
as with the sanitizers' run-time, this runs the same cases with far fewer
processes:

  - every case CTest would run, grouped by program (the same program, working
    directory and arguments), is run by that program in --jobs shards, each
    a filter naming every --jobs-th of those cases;
  - each of the other tests (scripts, checks with their own programs) is run
    by CTest, with its own properties;
  - all of these --jobs at a time: the other tests first, as they hold the
    long checks, then the shards, the biggest programs first;
  - each case gets its verdict from the program's JSON report, or, when a
    report ended the program before it wrote that, from its output: the case
    that was running failed, and the cases it had not reached run again in a
    new process (a case that never ran is "not run", which fails as well).

Usage:
  run_suites.py BUILD [--jobs N] [--label-exclude REGEX] [-R REGEX] [-E REGEX] [--results FILE]

  BUILD             a configured and built CMake build folder
  --jobs N          processes at a time (2)
  --label-exclude   as ctest --label-exclude
  -R, --tests-regex as ctest --tests-regex: only the tests it matches
  -E, --exclude-regex as ctest --exclude-regex: not the tests it matches
  --results FILE    writes "NAME: VERDICT" for every test, sorted by name

Example: run_suites.py build-asan --jobs 2 --label-exclude exhaustive
prints a line for each other test ("sweep_loop_nec2: passed, 31.2 s") and
for each program ("unit_tests: 312 passed, 2 shards, 14.1 s"), the output of
what failed, and a total; exits 1 when a test failed, was not run, or a
shard was stopped as hung; 0 otherwise.
"""
import argparse
import json
import os
import re
import signal
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor

# The time a case may take without a TIMEOUT property of its own, and the
# most a shard may take before it is stopped as hung.
DEFAULT_TIMEOUT = 1500
SHARD_TIMEOUT = 3600
FILTER = "--gtest_filter="
ALSO_DISABLED = "--gtest_also_run_disabled_tests"


def selection(options):
    """The arguments that choose tests, for every ctest call."""
    chosen = []
    if options.label_exclude:
        chosen += ["--label-exclude", options.label_exclude]
    if options.tests_regex:
        chosen += ["--tests-regex", options.tests_regex]
    if options.exclude_regex:
        chosen += ["--exclude-regex", options.exclude_regex]
    return chosen


def ctest_tests(build, chosen):
    command = ["ctest", "--test-dir", build, "--show-only=json-v1", *chosen]
    listing = json.loads(subprocess.run(command, check=True, capture_output=True, text=True).stdout)
    tests = []
    for test in listing["tests"]:
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        tests.append((test["name"], test.get("command", []), properties))
    return tests


def gtest_case(command):
    """The case's name when COMMAND is how gtest_discover_tests runs one."""
    if len(command) >= 3 and command[1].startswith(FILTER) and command[2] == ALSO_DISABLED:
        return command[1][len(FILTER):]
    return None


class Group:
    """The cases of one program run with the same arguments in one folder."""

    def __init__(self, program, arguments, directory, environment):
        self.program = program
        self.arguments = arguments
        self.directory = directory
        self.environment = environment
        self.cases = []  # (ctest name, gtest name)
        self.timeouts = {}  # gtest name -> seconds it may take


def group_key(command, properties):
    environment = tuple(properties.get("ENVIRONMENT", []))
    return (command[0], tuple(command[3:]), properties.get("WORKING_DIRECTORY", ""), environment)


def gtest_verdicts(report, output, timeouts):
    """gtest name -> "passed", "skipped" or "failed" for the cases that ended;
    a case that took longer than its TIMEOUT failed, as under CTest."""
    verdicts = {}
    if report is not None:
        for suite in report.get("testsuites", []):
            for case in suite.get("testsuite", []):
                name = f"{suite['name']}.{case['name']}"
                seconds = float(case.get("time", "0s").rstrip("s") or 0)
                if case.get("failures") or seconds > timeouts.get(name, DEFAULT_TIMEOUT):
                    verdicts[name] = "failed"
                elif case.get("result") == "SKIPPED":
                    verdicts[name] = "skipped"
                elif case.get("status", "RUN") == "RUN":
                    verdicts[name] = "passed"
        return verdicts
    # No report: the program died. Its output says which cases ended and
    # which one was running.
    running = None
    for line in output.splitlines():
        match = re.match(r"\[ *(RUN|OK|FAILED|SKIPPED) *\] (\S+)", line)
        if not match:
            continue
        mark, name = match.groups()
        if mark == "RUN":
            running = name
        elif name in timeouts:
            verdicts[name] = {"OK": "passed", "FAILED": "failed", "SKIPPED": "skipped"}[mark]
            running = None
    if running is not None:
        verdicts[running] = "failed"
    return verdicts


def run_shard(group, shard, shards, logs):
    """Runs every shards-th case of the group from the shard-th on. When a
    report ends the program, the cases it had not reached run again in a new
    process, so that each case still gets the verdict of its own run."""
    remaining = [gtest for _, gtest in group.cases][shard::shards]
    base = os.path.basename(group.program)
    log_path = os.path.join(logs, f"{base}.{shard}.log")
    report_path = os.path.join(logs, f"{base}.{shard}.json")
    environment = dict(os.environ)
    for entry in group.environment:
        key, _, value = entry.partition("=")
        environment[key] = value
    started = time.monotonic()
    status, timed_out, verdicts, output = 0, False, {}, ""
    with open(log_path, "w") as log:
        while remaining:
            if os.path.exists(report_path):
                os.remove(report_path)
            command = [group.program, FILTER + ":".join(remaining), ALSO_DISABLED,
                       f"--gtest_output=json:{report_path}", *group.arguments]
            log.flush()
            written = log.tell()
            try:
                ended = subprocess.run(command, cwd=group.directory or None, env=environment, stdout=log,
                                       stderr=subprocess.STDOUT, timeout=SHARD_TIMEOUT).returncode
            except subprocess.TimeoutExpired:
                ended, timed_out = None, True
            log.flush()
            with open(log_path, errors="replace") as reader:
                reader.seek(written)
                text = reader.read()
            output += text
            report = None
            if os.path.exists(report_path):
                with open(report_path) as stream:
                    try:
                        report = json.load(stream)
                    except json.JSONDecodeError:
                        report = None
            verdicts.update(gtest_verdicts(report, text, group.timeouts))
            if ended != 0 and status == 0:
                status = ended
            left = [name for name in remaining if name not in verdicts]
            if ended == 0 or timed_out or len(left) == len(remaining):
                break
            remaining = left
            log.write(f"--- {len(left)} cases not reached: run again\n")
    return {"status": status, "timed_out": timed_out, "seconds": time.monotonic() - started, "log": log_path,
            "output": output, "verdicts": verdicts}


def run_ctest(build, name, label_exclude, logs):
    """One test that is not a GoogleTest case, run by CTest with its own
    properties (timeout, skip code, working directory)."""
    command = ["ctest", "--test-dir", build, "--output-on-failure", "--tests-regex", f"^{re.escape(name)}$"]
    if label_exclude:
        command += ["--label-exclude", label_exclude]
    log_path = os.path.join(logs, re.sub(r"[^A-Za-z0-9_.-]", "_", name) + ".log")
    started = time.monotonic()
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors="replace")
    seconds = time.monotonic() - started
    with open(log_path, "w") as log:
        log.write(done.stdout)
    verdict = "not run"
    for line in done.stdout.splitlines():
        match = re.match(r"\s*\d+/\d+ Test +#\d+: (\S+) \.*\**\s*(.*?)\s+[0-9.]+ sec$", line)
        if match and match.group(1) == name:
            outcome = match.group(2)
            verdict = "passed" if outcome == "Passed" else "skipped" if outcome.startswith("Skipped") else "failed"
    if done.returncode != 0 and verdict != "failed":
        verdict = "failed"
    return {"verdict": verdict, "seconds": seconds, "log": log_path, "output": done.stdout}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--label-exclude", default="")
    parser.add_argument("--tests-regex", "-R", default="")
    parser.add_argument("--exclude-regex", "-E", default="")
    parser.add_argument("--results")
    options = parser.parse_args()
    # The tests start with the signals at their defaults, as CTest starts
    # them, even when this runner was started with some ignored (a
    # background job's SIGINT and SIGQUIT, nohup's SIGHUP): ignored signals
    # are inherited through exec, and the tests send them.
    for number in (signal.SIGHUP, signal.SIGINT, signal.SIGQUIT):
        signal.signal(number, signal.SIG_DFL)

    groups = {}
    others = []
    verdicts = {}  # ctest name -> verdict
    for name, command, properties in ctest_tests(options.build, selection(options)):
        if properties.get("DISABLED"):
            verdicts[name] = "disabled"
            continue
        gtest = gtest_case(command)
        if gtest is None:
            others.append(name)
            continue
        key = group_key(command, properties)
        if key not in groups:
            groups[key] = Group(command[0], list(command[3:]), properties.get("WORKING_DIRECTORY", ""),
                                properties.get("ENVIRONMENT", []))
        group = groups[key]
        group.cases.append((name, gtest))
        group.timeouts[gtest] = float(properties.get("TIMEOUT", DEFAULT_TIMEOUT))

    failed = False
    logs = os.path.abspath(os.path.join(options.build, "suite-logs"))
    os.makedirs(logs, exist_ok=True)
    started = time.monotonic()

    # Every job on the same --jobs workers: first the other tests, among them
    # the long checks by script, each through CTest on its own; then the
    # shards, the biggest programs first, which fill in behind them so that
    # no worker waits long at the end.
    jobs = [("ctest", name) for name in others]
    for group in sorted(groups.values(), key=lambda g: -len(g.cases)):
        shards = max(1, min(options.jobs, len(group.cases)))
        jobs += [("shard", (group, shard, shards)) for shard in range(shards)]

    def run(job):
        kind, what = job
        if kind == "ctest":
            return run_ctest(options.build, what, options.label_exclude, logs)
        return run_shard(*what, logs)

    with ThreadPoolExecutor(max_workers=options.jobs) as pool:
        results = list(zip(jobs, pool.map(run, jobs)))

    for (kind, name), result in results:
        if kind != "ctest":
            continue
        verdicts[name] = result["verdict"]
        print(f"{name}: {result['verdict']}, {result['seconds']:.1f} s", flush=True)
        if result["verdict"] not in ("passed", "skipped"):
            failed = True
            print(f"--- {result['log']}:")
            print("\n".join(result["output"].splitlines()[-60:]))

    for group in groups.values():
        shard_results = [result for (kind, job), result in results if kind == "shard" and job[0] is group]
        ran = {}
        for result in shard_results:
            ran.update(result["verdicts"])
        counts = {}
        for name, gtest in group.cases:
            verdict = ran.get(gtest, "not run")
            verdicts[name] = verdict
            counts[verdict] = counts.get(verdict, 0) + 1
        seconds = max(result["seconds"] for result in shard_results)
        summary = ", ".join(f"{count} {verdict}" for verdict, count in sorted(counts.items()))
        print(f"{os.path.basename(group.program)}: {summary}, {len(shard_results)} shards, {seconds:.1f} s",
              flush=True)
        for result in shard_results:
            problem = None
            if result["timed_out"]:
                problem = f"stopped after {SHARD_TIMEOUT} s"
            elif result["status"] != 0:
                problem = f"status {result['status']}"
            if problem or set(counts) - {"passed", "skipped"}:
                failed = True
                print(f"--- {result['log']} ({problem or 'cases failed or not run'}):")
                print("\n".join(result["output"].splitlines()[-60:]))
        for name, gtest in group.cases:
            if verdicts[name] not in ("passed", "skipped"):
                print(f"    {verdicts[name].upper()}: {name}")

    print(f"{len(verdicts)} tests: " + ", ".join(
        f"{sum(1 for v in verdicts.values() if v == kind)} {kind}"
        for kind in ("passed", "skipped", "disabled", "failed", "not run")) +
        f" in {time.monotonic() - started:.0f} s")
    if any(verdict in ("failed", "not run") for verdict in verdicts.values()):
        failed = True
    if options.results:
        with open(options.results, "w") as results_file:
            for name in sorted(verdicts):
                results_file.write(f"{name}: {verdicts[name]}\n")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
