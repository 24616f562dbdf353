#!/usr/bin/env bash
# Builds the library and the C++ side (the bench preset), then solves a dense system of n = 300
# unknowns (or the first argument) from Python over ctypes with qe_dense_set_system, and the same
# from C++, pinned to one core, and prints both times and their ratio.
#
#   bench/c_interface/run.sh [N [REPETITIONS]]     # QUENMAR_BENCH_CPU picks the core (default 2)
set -euo pipefail
cd "$(dirname "$0")/../.."

cmake --preset bench >/dev/null
cmake --build --preset bench --target QuenmarEquations quenmar_bench_bulk_dense >/dev/null
pin=()
if command -v taskset >/dev/null 2>&1; then
    pin=(taskset -c "${QUENMAR_BENCH_CPU:-2}")
fi
library=$(ls build/bench/libQuenmarEquations.so.* | head -n 1)
"${pin[@]}" python3 bench/c_interface/ctypes_bulk_dense.py "$library" \
    build/bench/bench/c_interface/quenmar_bench_bulk_dense "${1:-300}" "${2:-20}"
