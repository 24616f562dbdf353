// The plain elimination as a benchmark baseline, in a unit of its own compiled at -O2.
#pragma once

/// Steps 1..n on the (n+1) x (n+2) row-major matrix `a`, as the library's plain form does them,
/// without messages and progress calls.
void EliminatePlainLoopO2(double* a, unsigned n);
