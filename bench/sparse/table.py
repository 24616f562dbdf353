#!/usr/bin/env python3
"""Turns the sparse benchmarks' results into docs/benchmarks-sparse.md and the plot's data file.

table.py --solve solve.json [--before before.json] --memory memory.txt --cpu cpu.txt
         --markdown out.md --plot plot.dat
"""
import argparse
import json
import re

FAMILIES = [
    ("tridiagonal", [500, 1000, 2000, 4000]),
    ("grid", [484, 1024, 2025, 3969]),
    ("random", [500, 1000, 2000, 4000]),
]
# (family, n): the most the sparse solver may take, as a share of the dense solver's time.
TARGETS = {("random", 2000): 0.6, ("grid", 3969): 0.06, ("tridiagonal", 4000): 0.1}
# The large grid's time, as a multiple of the dense solver's on a full random system of n = 4000,
# and its peak memory in MB.
LARGE_GRID_TARGET = 15
LARGE_GRID_MEMORY = 1000
SCALE = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def fastest(path):
    """Benchmark name -> seconds of its fastest repetition, and the most repetitions run."""
    with open(path) as f:
        data = json.load(f)
    best = {}
    runs = {}
    for run in data["benchmarks"]:
        if run.get("run_type") != "iteration" or run.get("error_occurred"):
            continue
        name = run["run_name"].removesuffix("/real_time")
        seconds = run["real_time"] * SCALE[run["time_unit"]]
        best[name] = min(seconds, best.get(name, seconds))
        runs[name] = runs.get(name, 0) + 1
    return best, max(runs.values(), default=0)


def show(seconds):
    if seconds is None:
        return "-"
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("µs", 1e-6)):
        if seconds >= scale:
            return f"{seconds / scale:.3g} {unit}"
    return f"{seconds / 1e-9:.3g} ns"


def label(family, n):
    if family == "grid":
        side = round(n ** 0.5)
        return f"grid {side} x {side}"
    return family


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--solve", required=True)
    parser.add_argument("--before")
    parser.add_argument("--memory", required=True)
    parser.add_argument("--cpu", required=True)
    parser.add_argument("--markdown", required=True)
    parser.add_argument("--plot", required=True)
    args = parser.parse_args()

    times, repetitions = fastest(args.solve)
    before = fastest(args.before)[0] if args.before else {}
    cpu = "unknown processor"
    try:
        with open(args.cpu) as f:
            for line in f:
                if line.startswith("Model name:"):
                    cpu = line.split(":", 1)[1].strip()
    except OSError:
        pass

    lines = ["# Sparse solver benchmarks", ""]
    lines += [
        "Construction, entry of every coefficient, `CalcValue` and one `GetX` of the library's",
        "sparse solver `CCalcEquGroupYueDangXiaoQuFa` against its dense solver",
        "`CCalcEquGroupYueDangXiaoQuFa2` on the same systems (`bench/sparse/SparseSystems.h`), all",
        "diagonally dominant so that elimination without pivot search runs to the end:",
        "",
        "- tridiagonal: 4 on the diagonal, -1 beside it, right-hand side 1;",
        "- grid: the five-point Laplacian on a side x side grid numbered row by row, n = side²;",
        "- random: 5 on the diagonal and four entries in [-1, 1) at random columns of each row.",
        "",
        f"Release build (`bench` preset), one core of {cpu}, pinned, on a machine shared with",
        "other builds and benchmarks (times vary by up to a half from run to run); the fastest",
        f"of {repetitions} repetitions run in random order. Written by `bench/sparse/run.sh`; the \"before\"",
        "column, where present, is an earlier build's sparse solver run in the same session.",
        "",
        "## Sparse against dense",
        "",
    ]
    header = "| system | n | sparse | dense | sparse / dense | target |"
    rule = "|---|---:|---:|---:|---:|---:|"
    if before:
        header = "| system | n | sparse before | sparse | dense | sparse / dense | target |"
        rule = "|---|---:|---:|---:|---:|---:|---:|"
    lines += [header, rule]
    plot = []
    for family, sizes in FAMILIES:
        block = []
        for n in sizes:
            sparse = times.get(f"library/{family}/{n}")
            dense = times.get(f"dense/{family}/{n}")
            share = f"{sparse / dense:.3g}" if sparse and dense else "-"
            target = TARGETS.get((family, n))
            target_text = f"<= {target}" if target else ""
            cells = [label(family, n), str(n)]
            if before:
                cells.append(show(before.get(f"library/{family}/{n}")))
            cells += [show(sparse), show(dense), share, target_text]
            lines.append("| " + " | ".join(cells) + " |")
            if sparse and dense:
                block.append(f"{n} {sparse:.6g} {dense:.6g}")
        plot.append("\n".join(block))
    lines += ["", "![time against n](benchmarks-sparse.png)", ""]

    lines += ["## The large grid and peak memory", ""]
    lines += [
        "One run each of `sparse_peak_memory` (time of construction, entry and solve; peak",
        "resident set of the whole process from `getrusage`):",
        "",
        "| system | n | time | x dense full n = 4000 | peak memory | target |",
        "|---|---:|---:|---:|---:|---|",
    ]
    dense_full = times.get("dense/full/4000")
    pattern = re.compile(r"library (\w+) n=(\d+): ([0-9.]+) s, peak resident memory ([0-9.]+) MB")
    with open(args.memory) as f:
        for line in f:
            found = pattern.search(line)
            if not found:
                continue
            family, n, seconds, peak = found.group(1), int(found.group(2)), float(found.group(3)), float(found.group(4))
            if family == "grid":
                limit = f"at most {LARGE_GRID_TARGET} x dense full, under 1 GB"
            else:
                limit = "under 64 MB"
            share = f"{seconds / dense_full:.3g}" if dense_full and family == "grid" else ""
            lines.append(f"| {label(family, n)} | {n} | {show(seconds)} | {share} | {peak:.1f} MB | {limit} |")
    lines += [
        "",
        "The dense solver on the dense benchmarks' full random system of n = 4000",
        "(`bench/dense/BenchSystem.h`; `dense/full/4000` in `bench_sparse`, a copy of the entered",
        f"solver and its solve, as `bench/dense` times it), in the same run: {show(dense_full)}.",
        "",
    ]
    # How the solver gets there is told once, with its kernels.
    lines += [
        "How the sparse solver gets there: [sparse-kernels.md](sparse-kernels.md).",
        "",
        "    bench/sparse/run.sh",
        "    build/bench/bench/sparse/sparse_peak_memory library grid 59536",
        "",
    ]
    with open(args.markdown, "w") as f:
        f.write("\n".join(lines))
    with open(args.plot, "w") as f:
        f.write("\n\n\n".join(plot) + "\n")


if __name__ == "__main__":
    main()
