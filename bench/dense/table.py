#!/usr/bin/env python3
"""Turns the dense benchmarks' JSON into docs/benchmarks-dense.md and the plot's data file.

table.py solve.json cycle.json cpu.txt out.md plot.dat
"""
import json
import re
import sys

SIZES = [8, 32, 100, 300, 1000, 2000, 4000]


def medians(path, aggregate="median"):
    """Benchmark name without the aggregate suffix -> its run of that aggregate."""
    with open(path) as f:
        data = json.load(f)
    runs = {}
    for run in data["benchmarks"]:
        if run.get("aggregate_name") == aggregate:
            runs[run["run_name"]] = run
    return data["context"], runs


def solve_time(runs, name, n):
    """Seconds per solve: the solve_time counter, or the time per iteration."""
    run = runs.get(f"{name}/{n}/manual_time")
    if run is None:
        return None
    if "solve_time" in run:
        return run["solve_time"]
    return run["real_time"] * {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[run["time_unit"]]


def cycle_time(runs, name, n):
    run = runs.get(f"{name}/{n}")
    if run is None:
        return None
    return run["real_time"] * {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[run["time_unit"]]


def updates(n):
    """Element updates (multiply plus subtract) of the elimination: (n - 1) rows at step i, each
    over columns i..n and 0."""
    return (n - 1) * n * (n + 3) // 2


def show(seconds):
    if seconds is None:
        return "-"
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("µs", 1e-6)):
        if seconds >= scale:
            return f"{seconds / scale:.3g} {unit}"
    return f"{seconds / 1e-9:.3g} ns"


def show_rate(rate):
    return "-" if rate is None else f"{rate / 1e9:.1f} G/s"


def ratio(a, b):
    return "-" if a is None or b is None else f"{a / b:.2f}"


def main():
    solve_path, cycle_path, cpu_path, md_path, plot_path = sys.argv[1:6]
    # Times: the fastest repetition; the peaks (rates): the median.
    context, solve = medians(solve_path, "min")
    _, cycle = medians(cycle_path, "min")
    _, peaks = medians(solve_path)
    try:
        cpu = open(cpu_path).read()
    except OSError:
        cpu = ""
    model = re.search(r"Model name:\s*(.*)", cpu)
    family = re.search(r"CPU family:\s*(.*)", cpu)
    number = re.search(r"Model:\s*(\d+)", cpu)
    def rate_of(name):
        run = peaks.get(name)
        return run["updates_per_second"] if run and "updates_per_second" in run else None

    peak256 = rate_of("BM_MultiplySubtractPeak")
    fused256 = rate_of("BM_FusedMultiplySubtractPeak")
    # Skipped where the processor has no AVX-512.
    peak512 = rate_of("BM_MultiplySubtractPeak512")
    fused512 = rate_of("BM_FusedMultiplySubtractPeak512")
    peak = max(peak256, peak512 or 0.0)
    _, cv = medians(solve_path, "cv")
    spread = max(run["real_time"] for name, run in cv.items() if name.startswith("BM_Library/"))

    rows = []
    plot = []
    for n in SIZES:
        library = solve_time(solve, "BM_Library", n)
        plain = solve_time(solve, "BM_PlainLoopO2", n)
        portable = solve_time(solve, "BM_BlockedPortable", n)
        avx2 = solve_time(solve, "BM_BlockedAvx2", n)
        dgesv = solve_time(solve, "BM_Dgesv", n)
        eigen = solve_time(solve, "BM_EigenPartialPivLU", n)
        rate = updates(n) / library if library else None
        rows.append(
            f"| {n} | {show(library)} | {show(plain)} | {show(portable)} | {show(avx2)} | "
            f"{show(dgesv)} | "
            f"{show(eigen)} | {ratio(library, dgesv)} | {ratio(plain, library)} | "
            f"{rate / 1e9:.2f} G/s | {100 * rate / peak:.0f}% |")
        plot.append(" ".join(str(v if v is not None else "NaN")
                             for v in (n, library, plain, portable, dgesv, eigen)))

    cycle_rows = []
    for n in (8, 32):
        library = cycle_time(cycle, "BM_LibraryWholeCycle", n)
        eigen = cycle_time(cycle, "BM_EigenComputeSolve", n)
        cycle_rows.append(f"| {n} | {show(library)} | {show(eigen)} | {ratio(library, eigen)} |")

    def at(name, n):
        return solve_time(solve, name, n)

    r2000 = at("BM_Library", 2000) / at("BM_Dgesv", 2000)
    floor2000 = updates(2000) / peak / at("BM_Dgesv", 2000)
    p2000 = updates(2000) / at("BM_Library", 2000) / peak
    s1000 = at("BM_PlainLoopO2", 1000) / at("BM_Library", 1000)
    c8 = cycle_time(cycle, "BM_LibraryWholeCycle", 8) / cycle_time(cycle, "BM_EigenComputeSolve", 8)
    c32 = (cycle_time(cycle, "BM_LibraryWholeCycle", 32) /
           cycle_time(cycle, "BM_EigenComputeSolve", 32))

    def verdict(ok):
        return "met" if ok else "**missed**"

    machine = model.group(1).strip() if model else context.get("host_name", "?")
    if family and number:
        machine += f" (family {family.group(1).strip()}, model {number.group(1)})"
        if family.group(1).strip() == "23" and number.group(1) == "49":
            machine += ", that is Zen 2 (Rome), under KVM"
    lines = [
        "# Dense solver benchmarks",
        "",
        "Written by `bench/dense/run.sh` from one run; do not edit by hand. All times are the",
        "fastest of three repetitions (five for the whole cycle), run in random order among",
        "those of the other benchmarks, on one thread pinned to one core. The machine is shared",
        "with other work, which only ever adds time; the largest spread of a library time",
        f"between its repetitions (coefficient of variation) was {100 * spread:.1f}%.",
        "",
        f"- Machine: {machine}, {context.get('num_cpus', '?')} CPUs, "
        f"{context.get('mhz_per_cpu', '?')} MHz nominal; load average at the start "
        f"{', '.join(f'{x:.2f}' for x in context.get('load_avg', []))}.",
        f"- Run: {context.get('date', '?')}; the library built by the `bench` preset (Release, -O3,",
        "  no -march flags; its AVX2 and AVX-512 units get -mavx2 and -mavx512f and are chosen at",
        "  run time).",
        "- OpenBLAS 0.3 (Debian) `dgesv` with one thread; Eigen 3.4 `PartialPivLU` built with",
        "  -march=native; the plain loop is the library's plain elimination compiled at -O2.",
        "- The library column is `CalcValue` of the solver (pre-check, elimination, solutions) on",
        "  a fresh copy of the system; dgesv and Eigen solve the same system (dominant diagonal,",
        "  so that partial pivoting exchanges no rows).",
        "",
        "## Peak",
        "",
        "Element updates x - f * p per second on one core, multiply then subtract with two roundings",
        "as the library computes them, against one fused multiply-subtract (FMA) as LAPACK's",
        "kernels run them:",
        "",
        "| vectors | multiply, subtract | fused |",
        "|---|---|---|",
        f"| 256-bit (AVX2) | {peak256 / 1e9:.1f} G/s | {fused256 / 1e9:.1f} G/s |",
        f"| 512-bit (AVX-512) | {show_rate(peak512)} | {show_rate(fused512)} |",
        "",
        "The library's rate below is against the faster multiply-subtract peak,",
        f"**{peak / 1e9:.1f} G/s**. Where a processor multiplies and subtracts on the pipes that",
        "fuse (at half the fused rate in the table), exact arithmetic costs twice the time, on top",
        "of the 1.5x that Gauss-Jordan's count of updates costs: at 100% of that peak the library",
        f"would take {floor2000:.2f}x dgesv's time at n = 2000.",
        "",
        "## Solve time",
        "",
        "| n | library | plain loop -O2 | portable blocked | AVX2 blocked | dgesv | "
        "Eigen PartialPivLU | library / dgesv | plain / library | library rate | % of peak |",
        "|---|---|---|---|---|---|---|---|---|---|---|",
        *rows,
        "",
        "The rate counts the elimination's (n - 1) n (n + 3) / 2 updates (one multiply and one",
        "subtract each); LU needs about n^3 / 3 fused ones, so Gauss-Jordan starts 1.5x behind.",
        "AVX2 blocked is the library's kernel without its 512-bit tiles (run only where the",
        "processor has AVX-512; up to 128 unknowns the library runs a kernel of AVX2 only).",
        "",
        "## Whole cycle of a small solve",
        "",
        "Construct the solver, `SetParam` every element, `CalcValue`, `GetX` every unknown, through",
        "the shared library; against Eigen `PartialPivLU` compute plus solve on a filled matrix.",
        "",
        "| n | library whole cycle | Eigen compute + solve | library / Eigen |",
        "|---|---|---|---|",
        *cycle_rows,
        "",
        "## Targets",
        "",
        f"- n = 2000, at most 2.0x dgesv: {r2000:.2f}x, {verdict(r2000 <= 2.0)}"
        f" (stretch 1.6x: {verdict(r2000 <= 1.6)}).",
        f"- n = 2000, at least 50% of the measured multiply-subtract peak: {100 * p2000:.0f}%,"
        f" {verdict(p2000 >= 0.5)}.",
        f"- n = 1000, at least 6x faster than the plain loop at -O2: {s1000:.1f}x,"
        f" {verdict(s1000 >= 6.0)}.",
        f"- Whole cycle no slower than Eigen: n = 8 {c8:.2f}x ({verdict(c8 <= 1.0)}),"
        f" n = 32 {c32:.2f}x ({verdict(c32 <= 1.0)}).",
        "",
        "![time against n](benchmarks-dense.png)",
        "",
        "## The other dense solvers",
        "",
        "- `CCalcEquGroupLieZhuYuanFa`, which exchanges rows, beside dgesv and Eigen's"
        " PartialPivLU on 1, 2, 4 and 8 threads: [benchmarks-pivoting.md](benchmarks-pivoting.md)"
        " (`bench/dense/run-pivoting.sh`), with its plot.",
        "- This solver on systems that start sparse, beside the full ones:"
        " [benchmarks-sparse-start.md](benchmarks-sparse-start.md)"
        " (`bench/dense/run-sparse-start.sh`).",
        "",
    ]
    with open(md_path, "w") as f:
        f.write("\n".join(lines))
    with open(plot_path, "w") as f:
        f.write("\n".join(plot) + "\n")


if __name__ == "__main__":
    main()
