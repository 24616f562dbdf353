#!/usr/bin/env python3
"""Turns the output of quenmar_bench_pivoting into docs/benchmarks-pivoting.md and the plot's
data files.

    pivoting_table.py solve.txt cpu.txt load.txt output.md data-dir
"""
import datetime
import os
import re
import sys


def read_rows(path):
    rows = []
    with open(path) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            n, threads, ours, dgesv, eigen, _, same = line.split()
            rows.append((int(n), int(threads), float(ours), float(dgesv), float(eigen), same))
    return rows


def seconds(value):
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("us", 1e-6), ("ns", 1e-9)):
        if value >= scale:
            return "%.3g %s" % (value / scale, unit)
    return "%.3g s" % value


def machine(cpu_path):
    try:
        text = open(cpu_path).read()
    except OSError:
        return "unknown"
    name = re.search(r"Model name:\s*(.*)", text)
    cpus = re.search(r"^CPU\(s\):\s*(\d+)", text, re.M)
    return "%s, %s CPUs" % (name.group(1).strip() if name else "unknown",
                            cpus.group(1) if cpus else "?")


def main():
    solve, cpu, load, output, data = sys.argv[1:6]
    rows = read_rows(solve)
    try:
        load_text = open(load).read().strip()
    except OSError:
        load_text = "unknown"
    try:
        command = open(os.path.join(data, "command.txt")).read().strip()
    except OSError:
        command = "bench/dense/run-pivoting.sh"
    lines = [
        "# Pivoting solver benchmarks",
        "",
        "Written by `bench/dense/run-pivoting.sh` from one run; do not edit by hand. Each time is "
        "the fastest of the repetitions, the solver's and dgesv's taken in turns (other work on "
        "the shared machine only ever adds time), small systems timed in batches.",
        "",
        "- Machine: %s; at the start: %s." % (machine(cpu), load_text),
        "- Command: `%s`." % command,
        "- Run: %s; the library built by the `bench` preset." % datetime.datetime.now(
            datetime.timezone.utc).isoformat(timespec="seconds"),
        "- `CCalcEquGroupLieZhuYuanFa::CalcValue` (the copy of the entered system, the "
        "factorisation and the solve) on random systems with entries in [-1, 1], which make "
        "partial pivoting exchange rows, beside OpenBLAS 0.3 (Debian) `dgesv` on as many threads "
        "and Eigen 3.4 `PartialPivLU` (built with -march=native, without threads: the same "
        "figure in every row of a size).",
        "- \"same bits\": the solution on that many threads is the one on one thread, bit for "
        "bit.",
        "",
        "| n | threads | pivoting solver | dgesv | Eigen PartialPivLU | solver / dgesv | "
        "same bits |",
        "|---|---|---|---|---|---|---|",
    ]
    for n, threads, ours, dgesv, eigen, same in rows:
        lines.append("| %d | %d | %s | %s | %s | %.2f | %s |" % (
            n, threads, seconds(ours), seconds(dgesv), seconds(eigen), ours / dgesv, same))
    lines += ["", "![time against n](benchmarks-pivoting.png)", ""]
    with open(output, "w") as f:
        f.write("\n".join(lines))
    for threads in (1, 8):
        with open(os.path.join(data, "plot-%d.dat" % threads), "w") as f:
            for n, t, ours, dgesv, eigen, _ in rows:
                if t == threads:
                    f.write("%d %g %g %g\n" % (n, ours, dgesv, eigen))


if __name__ == "__main__":
    main()
