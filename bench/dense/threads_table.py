#!/usr/bin/env python3
"""Turns the threaded dense benchmark's output into docs/benchmarks-threads.md and plot data.

threads_table.py solve.txt threshold.txt cpu.txt load.txt out.md data-dir

solve.txt: "<solver> <n> <threads> <fastest s> <median s>" per line (DenseThreadsBench.cpp);
threshold.txt: "<n> <threads> <fastest s>" per line (DenseThreadsThreshold.cpp).
"""
import os
import re
import sys


def read(path, width):
    rows = []
    with open(path) as f:
        for line in f:
            parts = line.split()
            if len(parts) == width:
                rows.append(parts)
    return rows


def ms(seconds):
    return f"{seconds * 1e3:.0f} ms" if seconds >= 0.1 else f"{seconds * 1e3:.1f} ms"


def main():
    solve_path, threshold_path, cpu_path, load_path, out_path, data_dir = sys.argv[1:7]
    fastest = {}
    median = {}
    for solver, n, threads, best, mid in read(solve_path, 5):
        fastest[(solver, int(n), int(threads))] = float(best)
        median[(solver, int(n), int(threads))] = float(mid)
    sizes = sorted({n for _, n, _ in fastest})
    counts = sorted({t for _, _, t in fastest})

    cpu = ""
    if os.path.exists(cpu_path):
        text = open(cpu_path).read()
        model = re.search(r"Model name:\s*(.+)", text)
        cores = re.search(r"^CPU\(s\):\s*(\d+)", text, re.M)
        cpu = (model.group(1).strip() if model else "unknown") + (
            f", {cores.group(1)} logical CPUs" if cores else "")
    load = open(load_path).read().strip() if os.path.exists(load_path) else ""

    lines = [
        "# Dense solver on several threads",
        "",
        "Written by `bench/dense/run-threads.sh` (the numbers below are from its last run). Each",
        "solve is timed alone, the library's and OpenBLAS `dgesv`'s in turn, on the systems of the",
        "other dense benchmarks (random, dominant diagonal); the tables give the fastest of the",
        "repetitions, the median in brackets. The library's count is set with",
        "`SetSolverThreadCount`, OpenBLAS's with `openblas_set_num_threads`; \"speed-up\" is the",
        "library's time on one thread over its time on that many.",
        "",
        f"Machine: {cpu}. Load when the run ended: `{load}`.",
        "",
        "The machine was shared with other builds and benchmarks while this ran: times on many",
        "threads vary from run to run by much more than on one, and a thread count close to the",
        "number of cores competes with whatever else runs.",
        "",
    ]
    for n in sizes:
        lines += [f"## n = {n}", "",
                  "| threads | library | dgesv | library / dgesv | library speed-up |",
                  "|---|---|---|---|---|"]
        one = fastest.get(("library", n, 1))
        for t in counts:
            lib = fastest.get(("library", n, t))
            blas = fastest.get(("dgesv", n, t))
            if lib is None or blas is None:
                continue
            lines.append(
                f"| {t} | {ms(lib)} ({ms(median[('library', n, t)])}) | {ms(blas)} "
                f"({ms(median[('dgesv', n, t)])}) | {lib / blas:.2f} | "
                f"{one / lib:.2f}x |")
        lines.append("")
        for solver in ("library", "dgesv"):
            with open(os.path.join(data_dir, f"plot-{solver}-{n}.dat"), "w") as f:
                for t in counts:
                    if (solver, n, t) in fastest:
                        f.write(f"{t} {fastest[(solver, n, t)]}\n")
    lines += ["![time against threads](benchmarks-threads.png)", ""]

    if 4000 in sizes and 8 in counts:
        lib8 = fastest[("library", 4000, 8)]
        blas8 = fastest[("dgesv", 4000, 8)]
        lib1 = fastest[("library", 4000, 1)]
        lines += [
            "## Targets",
            "",
            f"- n = 4000 on 8 threads at most dgesv's time on 8: {ms(lib8)} against "
            f"{ms(blas8)}, {'met' if lib8 <= blas8 else '**missed**'}.",
            f"- n = 4000 on 8 threads at least 4x faster than on one: {lib1 / lib8:.2f}x, "
            f"{'met' if lib1 / lib8 >= 4 else '**missed**'}.",
            "",
        ]

    threshold = read(threshold_path, 3)
    if threshold:
        by_n = {}
        for n, t, best in threshold:
            by_n.setdefault(int(n), {})[int(t)] = float(best)
        ts = sorted({int(t) for _, t, _ in threshold})
        lines += [
            "## From which size threads pay",
            "",
            "The blocked kernel alone on explicit thread counts (fastest of 15): every block",
            "hands out two jobs and waits for both, and a worker that another process has",
            "pushed off its core holds up the whole block. The",
            "solver uses threads from 600 unknowns (`threads_from` in",
            "`equation_group/dense/DenseKernelConfig.h`), where no count was slower than one",
            "thread.",
            "",
            "| n | " + " | ".join(f"{t} thread{'s' if t > 1 else ''}" for t in ts) + " |",
            "|---|" + "---|" * len(ts),
        ]
        for n in sorted(by_n):
            lines.append(f"| {n} | " + " | ".join(ms(by_n[n][t]) for t in ts) + " |")
        lines.append("")

    with open(out_path, "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
