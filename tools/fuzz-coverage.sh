#!/usr/bin/env bash
# Which of the library's code a fuzz corpus reaches: builds the replay harnesses with clang's
# source-based coverage in build/coverage, replays each corpus and prints llvm-cov's report for
# the linear solvers' files (equation_group/).
#
#   tools/fuzz-coverage.sh [HARNESS [CORPUS...]]
#
# HARNESS is dense (the default) or sparse; CORPUS defaults to tests/fuzz/corpus/HARNESS (add
# build/fuzz/tests/fuzz/corpus/HARNESS for what a fuzz run has grown). Needs clang and the LLVM
# tools of the same version (Debian: llvm-14 provides llvm-profdata-14 and llvm-cov-14).
set -euo pipefail
cd "$(dirname "$0")/.."

harness=${1:-dense}
shift || true
if [ $# -eq 0 ]; then
    set -- "tests/fuzz/corpus/$harness"
fi
profdata=${LLVM_PROFDATA:-$(command -v llvm-profdata-14 || command -v llvm-profdata)}
cov=${LLVM_COV:-$(command -v llvm-cov-14 || command -v llvm-cov)}

build=build/coverage
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
    "-DCMAKE_CXX_FLAGS=-fprofile-instr-generate -fcoverage-mapping" >/dev/null
cmake --build "$build" --target "fuzz_replay_$harness" >/dev/null

rm -f "$build/$harness".*.profraw
LLVM_PROFILE_FILE="$build/$harness.%p.profraw" "$build/tests/fuzz/fuzz_replay_$harness" "$@"
"$profdata" merge -sparse -o "$build/$harness.profdata" "$build/$harness".*.profraw
"$cov" report "$build/tests/fuzz/fuzz_replay_$harness" "-instr-profile=$build/$harness.profdata" \
    equation_group/
# How often each kernel ran: the entry points, the blocked kernel's instantiations (instruction
# set and block size, counted by their constructor) and the sparse elimination's functions; then
# how often the blocked kernels' row update went on past a panel of columns.
"$cov" export "$build/tests/fuzz/fuzz_replay_$harness" "-instr-profile=$build/$harness.profdata" \
    -skip-expansions | python3 -c '
import json, re, subprocess, sys
data = json.load(sys.stdin)["data"][0]
functions = data["functions"]
names = subprocess.run(["c++filt"], input="\n".join(f["name"] for f in functions),
                       capture_output=True, text=True).stdout.split("\n")
rows = {}
for f, name in zip(functions, names):
    m = re.match(r"quenmar::equation_group::(EliminateDense\w*|SparseElimination::\w+)\(", name)
    b = re.search(r"DenseBlockedKernel<[^>]*::(\w+)Ops, (\d+)ul>::DenseBlockedKernel\(", name)
    if m:
        rows[m.group(1)] = f["count"]
    elif b:
        rows["DenseBlockedKernel<%s, %s>" % b.groups()] = f["count"]
print("\nRuns of each kernel:")
for key in sorted(rows):
    print("  %10d  %s" % (rows[key], key))
'
line=$(grep -n "width - p0 > kPanel" equation_group/dense/DenseBlockedKernel.h | cut -d: -f1)
"$cov" show "$build/tests/fuzz/fuzz_replay_$harness" "-instr-profile=$build/$harness.profdata" \
    -show-branches=count equation_group/dense/DenseBlockedKernel.h |
    grep -o "Branch ($line:[0-9]*): \[True: [0-9]*" | grep -o "[0-9]*$" |
    awk '{ crossed += $1 } END { printf "  %10d  row updates that crossed a panel edge\n", crossed }'
echo "Lines not reached: $cov show $build/tests/fuzz/fuzz_replay_$harness" \
    "-instr-profile=$build/$harness.profdata equation_group/FILE"
