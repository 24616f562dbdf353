#!/usr/bin/env bash
# Builds the threaded dense benchmark (the bench preset), runs it for n = 2000 and 4000 on 1, 2,
# 4, 8 and all threads beside OpenBLAS dgesv on as many, and writes docs/benchmarks-threads.md
# (the table) and docs/benchmarks-threads.png (time against threads).
#
#   bench/dense/run-threads.sh [repetitions]      # default 5; a few minutes
#
# Needs libopenblas-dev (its pthreads build), gnuplot-nox and python3. The fastest of the
# repetitions counts: other work on the machine only ever slows a run down.
set -euo pipefail
cd "$(dirname "$0")/../.."

cmake --preset bench >/dev/null
cmake --build --preset bench --target quenmar_bench_dense_threads quenmar_bench_dense_threads_threshold

out=build/bench/dense-threads-results
mkdir -p "$out" docs
repetitions=${1:-5}

# The program sets both libraries' counts itself; nothing from the environment.
unset QUENMAR_NUM_THREADS OPENBLAS_NUM_THREADS OMP_NUM_THREADS
build/bench/bench/dense/quenmar_bench_dense_threads "$repetitions" 2000 4000 | tee "$out/solve.txt"
build/bench/bench/dense/quenmar_bench_dense_threads_threshold 15 | tee "$out/threshold.txt"
uptime > "$out/load.txt" 2>/dev/null || true
lscpu > "$out/cpu.txt" 2>/dev/null || true

python3 bench/dense/threads_table.py "$out/solve.txt" "$out/threshold.txt" "$out/cpu.txt" \
    "$out/load.txt" docs/benchmarks-threads.md "$out"
gnuplot -e "dir='$out'; output='docs/benchmarks-threads.png'" bench/dense/threads_plot.gp
echo "wrote docs/benchmarks-threads.md and docs/benchmarks-threads.png"
