#!/usr/bin/env python3
"""Runs every `$ quenmar-solve ...` line of the given pages with the installed program and checks
that the lines shown after it are exactly what the program writes.

A transcript shows standard output and standard error as they reach a terminal, so the lines
shown must be the program's two streams merged in some order, each stream's lines in its own
order. A command that ends in `2>/dev/null` is compared with its standard output only. The
program's output tells how many lines belong to it, so output that itself shows a `$` line (the
demo does) is read correctly.
"""

import argparse
import os
import shlex
import shutil
import subprocess
import sys

PROMPT = "$ quenmar-solve"


def blocks(lines):
    """Yields the code blocks of a page as lists of (line number, text): indented blocks, and
    fenced blocks without a language or marked as a shell session."""
    block = []
    fenced = False
    for number, line in enumerate(lines, start=1):
        if fenced:
            if line.startswith("```"):
                yield block
                block, fenced = [], False
            else:
                block.append((number, line))
        elif line in ("```", "```console", "```sh", "```shell"):
            block, fenced = [], True
        elif line.startswith("    ") or (line == "" and block and number < len(lines)
                                         and lines[number].startswith("    ")):
            block.append((number, line[4:]))
        elif block:
            yield block
            block = []
    if block and not fenced:
        yield block


def transcripts(page):
    """Yields (line number, command, the block's lines after it) for each command."""
    with open(page, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for block in blocks(lines):
        for index, (at, text) in enumerate(block):
            if text.startswith(PROMPT):
                yield at, text, block[index + 1:]


def is_merge(shown, out, err):
    """True when `shown` interleaves `out` and `err`, keeping each one's order."""
    reachable = {(0, 0)}
    for line in shown:
        reachable = {(i + 1, j) for i, j in reachable if i < len(out) and out[i] == line} | \
                    {(i, j + 1) for i, j in reachable if j < len(err) and err[j] == line}
        if not reachable:
            return False
    return (len(out), len(err)) in reachable


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("pages", nargs="+")
    args = parser.parse_args()

    shutil.rmtree(args.work, ignore_errors=True)
    shutil.copytree(os.path.join(args.source, "examples", "data"),
                    os.path.join(args.work, "examples", "data"))

    failures = 0
    count = 0
    for page in args.pages:
        name = os.path.relpath(page, args.source)
        consumed = {}
        for at, command, rest in transcripts(page):
            if consumed.get(at):
                continue  # a line of an earlier command's output
            count += 1
            words = shlex.split(command[2:])
            quiet = words[-1:] == ["2>/dev/null"]
            if quiet:
                words = words[:-1]
            done = subprocess.run([args.program] + words[1:], cwd=args.work,
                                  stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
            out = done.stdout.decode("utf-8").splitlines()
            err = [] if quiet else done.stderr.decode("utf-8").splitlines()
            shown = [text for _, text in rest[:len(out) + len(err)]]
            for number, _ in rest[:len(out) + len(err)]:
                consumed[number] = True
            following = rest[len(out) + len(err):]
            stray = following and following[0][1] and not following[0][1].startswith("$ ")
            if not is_merge(shown, out, err) or stray:
                failures += 1
                print(f"{name}:{at}: {command}\n  shown:\n    " + "\n    ".join(
                    text for _, text in rest) + "\n  standard output:\n    " +
                    "\n    ".join(out) + "\n  standard error:\n    " + "\n    ".join(err))
    if count == 0:
        print("no transcript found")
        return 1
    print(f"{count} transcripts, {failures} wrong")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
