#!/usr/bin/env python3
"""Runs the installed quenmar-solve on the cases of one group and compares what it prints.

Each case runs in a fresh work directory that holds a copy of the project's examples/data, of
the real-looking files in tests/tools/data (as data/) and the case's own input files, so that
paths in messages read as a user would type them.

Beyond arguments and files, a case may give "stdin" (a file of the work directory fed to standard
input), "stdout_to" (a path standard output is opened on, such as /dev/full), "stdout_closed" (a
pipe whose reader has gone, with SIGPIPE "default" or "ignore"), or "terminal" (standard error on
a pseudo-terminal).
"""

import argparse
import json
import os
import shutil
import signal
import subprocess
import sys

import quenmar_solve_cases as cases


def write_files(work, files):
    for name, content in files.items():
        path = os.path.join(work, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(content.encode("utf-8") if isinstance(content, str) else content)


def prepare(root, source, name, files):
    work = os.path.join(root, name)
    shutil.rmtree(work, ignore_errors=True)
    shutil.copytree(os.path.join(source, "examples", "data"), os.path.join(work, "examples", "data"))
    shutil.copytree(os.path.join(source, "tests", "tools", "data"), os.path.join(work, "data"))
    write_files(work, files)
    return work


def run_piped(program, args, work, case):
    stdin = open(os.path.join(work, case["stdin"]), "rb") if "stdin" in case else None
    limit = None
    if "memory_limit" in case:
        import resource  # POSIX only, and only needed here

        def limit():
            resource.setrlimit(resource.RLIMIT_AS, (case["memory_limit"], case["memory_limit"]))
    try:
        done = subprocess.run([program] + args, cwd=work,
                              stdin=stdin if stdin else subprocess.DEVNULL,
                              capture_output=True, timeout=60, preexec_fn=limit)
    finally:
        if stdin:
            stdin.close()
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")


def run_to_file(program, args, work, case):
    """Runs with standard output opened on case["stdout_to"]; nothing is read back from it."""
    with open(case["stdout_to"], "wb") as out:
        done = subprocess.run([program] + args, cwd=work, stdin=subprocess.DEVNULL, stdout=out,
                              stderr=subprocess.PIPE, timeout=60)
    return done.returncode, "", done.stderr.decode("utf-8")


def run_to_closed_pipe(program, args, work, case):
    """Runs with standard output a pipe whose reading end is closed before the program starts,
    as when the reader quits early; SIGPIPE keeps its default action or is ignored."""
    read_end, write_end = os.pipe()
    os.close(read_end)
    ignore = case["stdout_closed"] == "ignore"

    def set_sigpipe():
        signal.signal(signal.SIGPIPE, signal.SIG_IGN if ignore else signal.SIG_DFL)

    try:
        done = subprocess.run([program] + args, cwd=work, stdin=subprocess.DEVNULL,
                              stdout=write_end, stderr=subprocess.PIPE, timeout=60,
                              preexec_fn=set_sigpipe)
    finally:
        os.close(write_end)
    return done.returncode, "", done.stderr.decode("utf-8")


def run_with_terminal_stderr(program, args, work, case):
    """Runs with standard error on a pseudo-terminal; returns what appeared there, with the
    terminal's "\\r\\n" turned back into "\\n"."""
    import pty  # POSIX only, and only needed here

    master, slave = pty.openpty()
    process = subprocess.Popen([program] + args, cwd=work, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=slave)
    os.close(slave)
    chunks = []
    while True:
        try:
            chunk = os.read(master, 4096)
        except OSError:  # EIO once the program has closed its end
            break
        if not chunk:
            break
        chunks.append(chunk)
    out = process.stdout.read()
    process.wait(timeout=60)
    process.stdout.close()
    os.close(master)
    err = b"".join(chunks).decode("utf-8").replace("\r\n", "\n")
    return process.returncode, out.decode("utf-8"), err


def check(case, status, out, err):
    problems = []
    if status != case["status"]:
        problems.append("exit status %r, expected %r" % (status, case["status"]))
    if "json" in case:
        try:
            parsed = json.loads(out)
        except ValueError as error:
            problems.append("stdout is not JSON (%s): %r" % (error, out))
        else:
            if case.get("json_subset") and isinstance(parsed, dict):
                parsed = {key: parsed.get(key) for key in case["json"]}
            if parsed != case["json"]:
                problems.append("JSON %r\n    expected %r" % (parsed, case["json"]))
            # Types matter too: 1 == 1.0 in Python, but "result" must be an integer.
            if (isinstance(parsed, dict) and "result" in parsed
                    and type(parsed.get("result")) is not int):
                problems.append("result is not an integer: %r" % (parsed.get("result"),))
    for stream, actual in (("stdout", out), ("stderr", err)):
        if stream in case and actual != case[stream]:
            problems.append("%s %r\n    expected %r" % (stream, actual, case[stream]))
        for part in case.get(stream + "_contains", []):
            if part not in actual:
                problems.append("%s %r\n    does not contain %r" % (stream, actual, part))
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--group", required=True, choices=sorted(cases.groups(".").keys()))
    options = parser.parse_args()

    table = cases.groups(options.version)[options.group]
    failures = 0
    for case in table:
        if "memory_limit" in case and "ASAN_OPTIONS" in os.environ:
            print("skip %s: a memory limit under the address sanitizer" % case["name"])
            continue
        work = prepare(options.work, options.source, case["name"], case.get("files", {}))
        if case.get("terminal"):
            runner = run_with_terminal_stderr
        elif "stdout_to" in case:
            runner = run_to_file
        elif "stdout_closed" in case:
            runner = run_to_closed_pipe
        else:
            runner = run_piped
        status, out, err = runner(options.program, case["args"], work, case)
        problems = check(case, status, out, err)
        print("%s %s: quenmar-solve %s" % ("FAIL" if problems else "ok  ", case["name"],
                                           " ".join(case["args"])))
        for problem in problems:
            print("    " + problem)
        failures += bool(problems)
    print("%d of %d cases failed" % (failures, len(table)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
