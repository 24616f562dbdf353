#!/usr/bin/env bash
# Fails, listing the differences, when any C or C++ file that git tracks is not as clang-format
# (with the tree's .clang-format) would write it.
#
#   tools/check-format.sh             (clang-format from PATH; CLANG_FORMAT=clang-format-14 for another)
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format="${CLANG_FORMAT:-clang-format}"
"$clang_format" --version
git ls-files -z '*.c' '*.cpp' '*.h' | xargs -0 "$clang_format" --dry-run --Werror
echo "every tracked C and C++ file is formatted"
