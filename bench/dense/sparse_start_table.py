#!/usr/bin/env python3
"""Turns run-sparse-start.sh's measurements into docs/benchmarks-sparse-start.md.

sparse_start_table.py solve.txt cpu.txt load.txt out.md

solve.txt: "<build> <system> <n> <threads> <fastest s> <median s>" per line, build "after" (this
build) or "before" (QUENMAR_BENCH_BEFORE), one line per round (DenseSparseStartBench.cpp).
"""
import os
import re
import sys


def fmt(seconds):
    if seconds >= 1:
        return f"{seconds:.3g} s"
    return f"{seconds * 1e3:.3g} ms"


def main():
    solve_path, cpu_path, load_path, out_path = sys.argv[1:5]
    fastest = {}
    for line in open(solve_path):
        parts = line.split()
        if len(parts) != 6:
            continue
        build, system, n, threads, best, _ = parts
        key = (build, system, int(n), int(threads))
        fastest[key] = min(fastest.get(key, float("inf")), float(best))
    rounds = max(1, sum(1 for line in open(solve_path) if line.startswith("after full")) // 6)
    before = any(key[0] == "before" for key in fastest)

    cpu = "unknown processor"
    if os.path.exists(cpu_path):
        match = re.search(r"Model name:\s*(.+)", open(cpu_path).read())
        if match:
            cpu = match.group(1).strip()
    loads = [line.strip() for line in open(load_path)] if os.path.exists(load_path) else []

    lines = [
        "# Dense solver on systems that start sparse",
        "",
        "Written by `bench/dense/run-sparse-start.sh`; do not edit by hand. `CalcValue` of the",
        "dense solver `CCalcEquGroupYueDangXiaoQuFa2` on the random system of the sparse",
        "benchmarks (`bench/sparse/SparseSystems.h`: 5 on the diagonal, four entries in [-1, 1) at",
        "random columns of each row, which fill as the elimination goes) beside the full random",
        "system of the dense benchmarks (`bench/dense/BenchSystem.h`) of the same size, each on a",
        "fresh copy. The fastest of %d rounds; in each round every system is solved once by each"
        % rounds,
        "build, the builds in turn. One thread pinned to one core, eight threads to eight cores;",
        "the library's best instruction set.",
        "",
        f"- Machine: {cpu}; shared with other builds and benchmarks.",
    ]
    if loads:
        lines.append(f"- Load at the start: `{loads[0]}`.")
    if len(loads) > 1:
        lines.append(f"- Load at the end: `{loads[-1]}`.")
    lines.append("")
    header = "| n | threads | "
    rule = "|---:|---:|"
    if before:
        header += "sparse start before | full before | "
        rule += "---:|---:|"
    header += "sparse start | full | sparse start / full |"
    rule += "---:|---:|---:|"
    lines += [header, rule]
    for n in sorted({key[2] for key in fastest}):
        for threads in sorted({key[3] for key in fastest if key[2] == n}):
            row = f"| {n} | {threads} | "
            if before:
                row += " | ".join(
                    fmt(fastest[("before", s, n, threads)]) for s in ("sparse-start", "full"))
                row += " | "
            sparse = fastest[("after", "sparse-start", n, threads)]
            full = fastest[("after", "full", n, threads)]
            row += f"{fmt(sparse)} | {fmt(full)} | {sparse / full:.2f} |"
            lines.append(row)
    lines += [
        "",
        "Target (n = 4000, one thread): the system that starts sparse in at most the full",
        "system's time.",
        "",
    ]
    with open(out_path, "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
