#!/usr/bin/env bash
# Builds the dense benchmarks (the bench preset), runs them on one thread pinned to one core, and
# writes docs/benchmarks-dense.md (the tables) and docs/benchmarks-dense.png (time against n).
#
#   bench/dense/run.sh            # about five minutes; QUENMAR_BENCH_CPU picks the core (default 2)
#
# Needs libbenchmark-dev, libopenblas-dev, libeigen3-dev, gnuplot-nox and python3.
set -euo pipefail
cd "$(dirname "$0")/../.."

cmake --preset bench >/dev/null
cmake --build --preset bench --target quenmar_bench_dense quenmar_bench_dense_cycle

# The raw results stay in the build folder, for bench/dense/table.py to be run again.
out=build/bench/dense-results
mkdir -p "$out" docs

# OpenBLAS is told the same in the program; Eigen is built without threads.
export OPENBLAS_NUM_THREADS=1
pin=()
if command -v taskset >/dev/null 2>&1; then
    pin=(taskset -c "${QUENMAR_BENCH_CPU:-2}")
fi

"${pin[@]}" build/bench/bench/dense/quenmar_bench_dense \
    --benchmark_repetitions=3 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true \
    --benchmark_out="$out/solve.json" --benchmark_out_format=json
"${pin[@]}" build/bench/bench/dense/quenmar_bench_dense_cycle \
    --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true \
    --benchmark_out="$out/cycle.json" --benchmark_out_format=json

lscpu > "$out/cpu.txt" 2>/dev/null || true
python3 bench/dense/table.py "$out/solve.json" "$out/cycle.json" "$out/cpu.txt" \
    docs/benchmarks-dense.md "$out/plot.dat"
gnuplot -e "data='$out/plot.dat'; output='docs/benchmarks-dense.png'" bench/dense/plot.gp
echo "wrote docs/benchmarks-dense.md and docs/benchmarks-dense.png"
