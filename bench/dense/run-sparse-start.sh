#!/usr/bin/env bash
# Builds the benchmark of the dense solver on a system that starts sparse (the bench preset),
# runs it beside the full random system of the same size for n = 1000, 2000 and 4000 on one
# thread and on eight, and writes docs/benchmarks-sparse-start.md.
#
#   bench/dense/run-sparse-start.sh [rounds]      # default 5; a few minutes
#
# QUENMAR_BENCH_CPU is the core of the one-thread runs (default 9), QUENMAR_BENCH_CPUS the cores
# of the eight-thread runs (default 7-14). QUENMAR_BENCH_BEFORE=<quenmar_bench_dense_sparse_start
# of another build> adds that build's times as "before" columns, its rounds alternating with
# this build's, so that a busy spell of the machine falls on both. Each round solves each system
# once per build; the fastest round counts: other work on the machine only ever slows one down.
# Needs python3.
set -euo pipefail
cd "$(dirname "$0")/../.."

cmake --preset bench >/dev/null
cmake --build --preset bench --target quenmar_bench_dense_sparse_start

out=build/bench/dense-sparse-start-results
mkdir -p "$out" docs
rounds=${1:-5}
program=build/bench/bench/dense/quenmar_bench_dense_sparse_start
unset QUENMAR_NUM_THREADS
: > "$out/solve.txt"
uptime > "$out/load.txt" 2>/dev/null || true
for round in $(seq "$rounds"); do
    for n in 1000 2000 4000; do
        for threads in 1 8; do
            cpus=${QUENMAR_BENCH_CPU:-9}
            if [[ "$threads" != 1 ]]; then
                cpus=${QUENMAR_BENCH_CPUS:-7-14}
            fi
            taskset -c "$cpus" "$program" 1 "$n" "$threads" | sed 's/^/after /' >> "$out/solve.txt"
            if [[ -n "${QUENMAR_BENCH_BEFORE:-}" ]]; then
                taskset -c "$cpus" "$QUENMAR_BENCH_BEFORE" 1 "$n" "$threads" | sed 's/^/before /' \
                    >> "$out/solve.txt"
            fi
        done
    done
    echo "round $round of $rounds done"
done
uptime >> "$out/load.txt" 2>/dev/null || true
lscpu > "$out/cpu.txt" 2>/dev/null || true
python3 bench/dense/sparse_start_table.py "$out/solve.txt" "$out/cpu.txt" "$out/load.txt" \
    docs/benchmarks-sparse-start.md
echo "wrote docs/benchmarks-sparse-start.md"
