"""quenmar.solve against numpy.linalg.solve, scipy.linalg.solve and the same solve from C++, at
n = 8, 100, 1000 and 4000 (or the sizes given), in one run; prints a Markdown table.

    compare_solvers.py CPP_PROGRAM [N ...]      (bench/python/run.sh sets the paths)

Each time is the median of the repetitions of one call, the system made once beforehand.
quenmar and C++ run on one thread, and on QUENMAR_BENCH_THREADS threads (default 6) from
n = 1000; the pivoting solver (method="pivoting") on one thread; numpy and scipy use OpenBLAS
with its own thread count, which the table reports.
"""
import os
import subprocess
import sys
import time

import numpy as np
import scipy.linalg
import threadpoolctl

import quenmar


def system(n):
    i = np.arange(n).reshape(-1, 1)
    j = np.arange(n).reshape(1, -1)
    a = ((i * 7 + j * 13) % 17) / 8.0 - 1.0 + np.where(i == j, float(n), 0.0)
    b = (np.arange(n) % 5).astype(np.float64) - 2.0
    return np.ascontiguousarray(a), b


def repetitions(n):
    return {8: 20000, 100: 2000, 1000: 20, 4000: 3}.get(n, max(3, int(2e8 / n ** 3)))


def median_time(call, count):
    times = []
    for _ in range(count):
        start = time.perf_counter()
        call()
        times.append(time.perf_counter() - start)
    times.sort()
    return times[len(times) // 2]


def folded_bits(x):
    bits = 0
    for word in x.view(np.uint64):
        bits = ((bits * 1000003) % 2 ** 64) ^ int(word)
    return bits


def from_cpp(program, n, count, threads):
    out = subprocess.run([program, str(n), str(count), str(threads)], check=True,
                         capture_output=True, text=True).stdout.split()
    return float(out[0]), int(out[1])


def main():
    program = sys.argv[1]
    sizes = [int(n) for n in sys.argv[2:]] or [8, 100, 1000, 4000]
    threads = int(os.environ.get("QUENMAR_BENCH_THREADS", "6"))
    blas = threadpoolctl.threadpool_info()
    blas_text = ", ".join(f"{b['internal_api']} {b['version']} {b.get('architecture')} "
                          f"{b['num_threads']} threads" for b in blas)
    print(f"numpy {np.__version__}, scipy {scipy.__version__}, {blas_text}; "
          f"quenmar on {quenmar.instruction_set()}, library {quenmar.library_version()}\n")
    print("| n | quenmar.solve | same from C++ | ratio | quenmar, "
          f"{threads} threads | C++, {threads} threads | ratio | "
          "quenmar, pivoting | numpy.linalg.solve | scipy.linalg.solve |")
    print("|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    for n in sizes:
        a, b = system(n)
        count = repetitions(n)
        row = [str(n)]
        for count_threads in (1, threads):
            if count_threads != 1 and n < 1000:
                row += ["", "", ""]
                continue
            quenmar.set_thread_count(count_threads)
            ours = median_time(lambda: quenmar.solve(a, b), count)
            cpp, cpp_bits = from_cpp(program, n, count, count_threads)
            if folded_bits(quenmar.solve(a, b)) != cpp_bits:
                sys.exit(f"n = {n}: the bits differ from C++")
            row += [f"{ours * 1e3:.4f} ms", f"{cpp * 1e3:.4f} ms", f"{ours / cpp:.2f}"]
        quenmar.set_thread_count(1)
        pivoting = median_time(lambda: quenmar.solve(a, b, method="pivoting"), count)
        row.append(f"{pivoting * 1e3:.4f} ms")
        quenmar.set_thread_count(0)
        row.append(f"{median_time(lambda: np.linalg.solve(a, b), count) * 1e3:.4f} ms")
        row.append(f"{median_time(lambda: scipy.linalg.solve(a, b), count) * 1e3:.4f} ms")
        print("| " + " | ".join(row) + " |", flush=True)


if __name__ == "__main__":
    main()
