#!/usr/bin/env bash
# Builds the library and the C++ side (the bench preset), then times quenmar.solve against
# numpy.linalg.solve, scipy.linalg.solve and the same solve from C++ at n = 8, 100, 1000 and
# 4000 (or the sizes given) in one run, and prints the table of docs/python.md.
#
#   bench/python/run.sh [N ...]        # QUENMAR_BENCH_THREADS: the threaded columns (default 6)
#
# Needs numpy, scipy and threadpoolctl (Debian: python3-numpy python3-scipy python3-threadpoolctl)
# in the interpreter QUENMAR_PYTHON names (default /usr/bin/python3). OPENBLAS_CORETYPE and
# OPENBLAS_L2_SIZE, which some machines set for old OpenBLAS builds, slow a current one: they are
# unset for this run alone, and the table's header says which kernel OpenBLAS then runs.
set -euo pipefail
cd "$(dirname "$0")/../.."

cmake --preset bench >/dev/null
cmake --build --preset bench --target QuenmarEquations quenmar_bench_python_cpp >/dev/null
library=$(ls build/bench/libQuenmarEquations.so.* | head -n 1)
env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE QUENMAR_LIBRARY="$PWD/$library" \
    PYTHONPATH="$PWD/python" PYTHONDONTWRITEBYTECODE=1 "${QUENMAR_PYTHON:-/usr/bin/python3}" \
    bench/python/compare_solvers.py "$PWD/build/bench/bench/python/quenmar_bench_python_cpp" "$@"
