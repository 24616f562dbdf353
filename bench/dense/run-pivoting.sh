#!/usr/bin/env bash
# Builds the pivoting benchmark (the bench preset), runs it on 1, 2, 4 and 8 threads beside
# OpenBLAS dgesv and Eigen's PartialPivLU, and writes docs/benchmarks-pivoting.md (the table) and
# docs/benchmarks-pivoting.png (time against n).
#
#   bench/dense/run-pivoting.sh [repetitions]   # default 3; about five minutes
#
# Needs libopenblas-dev, libeigen3-dev, gnuplot-nox and python3. QUENMAR_BENCH_CPUS picks the
# cores it runs on (default 2-9: eight, for the eight threads), QUENMAR_BENCH_SMALL_CPU the one
# core of the second run of the small sizes (default 13).
set -euo pipefail
cd "$(dirname "$0")/../.."

cmake --preset bench >/dev/null
cmake --build --preset bench --target quenmar_bench_pivoting

out=build/bench/pivoting-results
mkdir -p "$out" docs
pin=()
if command -v taskset >/dev/null 2>&1; then
    pin=(taskset -c "${QUENMAR_BENCH_CPUS:-2-9}")
fi
# The program sets both libraries' counts itself.
unset QUENMAR_NUM_THREADS OPENBLAS_NUM_THREADS OMP_NUM_THREADS
uptime > "$out/load.txt" 2>/dev/null || true
echo "QUENMAR_BENCH_CPUS=${QUENMAR_BENCH_CPUS:-2-9} bench/dense/run-pivoting.sh ${1:-3}" \
    > "$out/command.txt"
"${pin[@]}" build/bench/bench/dense/quenmar_bench_pivoting "${1:-3}" | tee "$out/solve.txt"
# The small sizes again, one thread on one core, with more repetitions: their times are short
# enough for another engineer's work to matter.
small_pin=()
if command -v taskset >/dev/null 2>&1; then
    small_pin=(taskset -c "${QUENMAR_BENCH_SMALL_CPU:-13}")
fi
QUENMAR_BENCH_THREADS=1 "${small_pin[@]}" build/bench/bench/dense/quenmar_bench_pivoting 15 \
    4 8 16 32 48 64 96 | tee "$out/solve-small.txt"
lscpu > "$out/cpu.txt" 2>/dev/null || true

python3 bench/dense/pivoting_table.py "$out/solve.txt" "$out/cpu.txt" "$out/load.txt" \
    docs/benchmarks-pivoting.md "$out" "$out/solve-small.txt"
gnuplot -e "dir='$out'; output='docs/benchmarks-pivoting.png'" bench/dense/pivoting_plot.gp
echo "wrote docs/benchmarks-pivoting.md and docs/benchmarks-pivoting.png"
