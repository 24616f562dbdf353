#!/usr/bin/env python3
"""Turns the output of quenmar_bench_pivoting into docs/benchmarks-pivoting.md and the plot's
data files.

    pivoting_table.py solve.txt cpu.txt load.txt output.md data-dir [small.txt]

small.txt, where given, holds a second run of the small sizes on one thread and one core.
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
        "- `CCalcEquGroupLieZhuYuanFa::CalcValue` (the copy of the entered system into the "
        "factors' storage, the factorisation, the solve and the copy of the solution into the "
        "solver) on random systems with entries in [-1, 1], which make partial pivoting exchange "
        "rows, beside OpenBLAS 0.3 (Debian) `dgesv` on as many threads, timed with the copy of "
        "the kept system and constant terms into the arrays it overwrites (the same work), and "
        "Eigen 3.4 `PartialPivLU` (its construction copies the matrix; built with -march=native, "
        "without threads: the same figure in every row of a size).",
        "- A batch of solves goes over a pool of up to 8 systems in turn, for every library "
        "alike, so that small systems are solved from cache, as by a caller who solves the same "
        "system again and again.",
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
    if len(sys.argv) > 6:
        lines += [
            "",
            "## Small systems, one thread on one core",
            "",
            "A second run of the small sizes, pinned to one core (`QUENMAR_BENCH_THREADS=1`, more "
            "repetitions): below about 100 unknowns the solver takes its small-system path.",
            "",
            "| n | pivoting solver | dgesv | Eigen PartialPivLU | solver / dgesv |",
            "|---|---|---|---|---|",
        ]
        for n, _, ours, dgesv, eigen, _ in read_rows(sys.argv[6]):
            lines.append("| %d | %s | %s | %s | %.2f |" % (
                n, seconds(ours), seconds(dgesv), seconds(eigen), ours / dgesv))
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
