#!/usr/bin/env bash
# Builds the sparse benchmarks (the bench preset), runs them on one core, and writes
# docs/benchmarks-sparse.md (sparse against dense, the large grid, peak memory) and
# docs/benchmarks-sparse.png (time against n for the three families).
#
#   bench/sparse/run.sh        # about ten minutes with the large grid
#
# QUENMAR_BENCH_CPU picks the core (default 2), QUENMAR_BENCH_REPETITIONS how often each system is
# solved in the table (default 5: on a shared machine the fastest of more comes closer to what the
# solver takes alone, for both solvers alike, and for the "before" build as well). QUENMAR_BENCH_SKIP_LARGE=1 leaves out the grid of
# 244 x 244. QUENMAR_BENCH_BEFORE=<bench_sparse of another build> adds that build's sparse times
# as a "before" column, run in the same session; QUENMAR_BENCH_BEFORE_LIB names the folder of that
# build's library, if it is no longer where the program was linked against it.
# Needs libbenchmark-dev, gnuplot-nox and python3.
set -euo pipefail
cd "$(dirname "$0")/../.."

cmake --preset bench >/dev/null
cmake --build --preset bench --target bench_sparse sparse_peak_memory

out=build/bench/sparse-results
mkdir -p "$out" docs
pin=()
if command -v taskset >/dev/null 2>&1; then
    pin=(taskset -c "${QUENMAR_BENCH_CPU:-2}")
fi
bin=build/bench/bench/sparse

"${pin[@]}" "$bin/bench_sparse" --benchmark_filter='^(library|dense)/' \
    --benchmark_repetitions="${QUENMAR_BENCH_REPETITIONS:-5}" --benchmark_enable_random_interleaving=true \
    --benchmark_out="$out/solve.json" --benchmark_out_format=json
before=()
if [[ -n "${QUENMAR_BENCH_BEFORE:-}" ]]; then
    LD_LIBRARY_PATH="${QUENMAR_BENCH_BEFORE_LIB:-${LD_LIBRARY_PATH:-}}" \
        "${pin[@]}" "$QUENMAR_BENCH_BEFORE" --benchmark_filter='^library/' \
        --benchmark_repetitions="${QUENMAR_BENCH_REPETITIONS:-5}" \
        --benchmark_out="$out/before.json" --benchmark_out_format=json
    before=(--before "$out/before.json")
fi

: > "$out/memory.txt"
"${pin[@]}" "$bin/sparse_peak_memory" library tridiagonal 16000 | tee -a "$out/memory.txt"
if [[ "${QUENMAR_BENCH_SKIP_LARGE:-0}" != 1 ]]; then
    "${pin[@]}" "$bin/sparse_peak_memory" library grid 59536 | tee -a "$out/memory.txt" || true
fi

lscpu > "$out/cpu.txt" 2>/dev/null || true
python3 bench/sparse/table.py --solve "$out/solve.json" "${before[@]}" \
    --memory "$out/memory.txt" --cpu "$out/cpu.txt" \
    --markdown docs/benchmarks-sparse.md --plot "$out/plot.dat"
gnuplot -e "data='$out/plot.dat'; output='docs/benchmarks-sparse.png'" bench/sparse/plot.gp
echo "wrote docs/benchmarks-sparse.md and docs/benchmarks-sparse.png"
