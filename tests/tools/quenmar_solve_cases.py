"""The cases run_cases.py runs, by group. Each case: a name, the arguments, input files to write
into the work directory, and what must come out: the exit status, and stdout and stderr exactly
(or parts they must contain, or the JSON that stdout must parse into)."""

import gzip
import os

EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples", "data")


def open_example(name):
    with open(os.path.join(EXAMPLES, name), encoding="utf-8") as f:
        return f.read()


COORDINATE = "%%MatrixMarket matrix coordinate real general\n"
ARRAY = "%%MatrixMarket matrix array real general\n"
TRI = "examples/data/tridiagonal.mtx"
TRI_RHS = "examples/data/tridiagonal-rhs.mtx"
TRI_AUGMENTED = "examples/data/tridiagonal-augmented.mtx"
DEPENDENT = "examples/data/dependent.mtx"

DENSE_PIVOT_22 = "EQS:A22 value:0.000000   不能为零，方程组中有可能有等价方程,解方程失败!"
SPARSE_PIVOT_22 = "EQS:A22 : value:0.000000   不能为零，方程组中有可能有等价方程,解方程失败!"
REORDER = ("the solvers never exchange rows: reorder the equations so that no diagonal entry is "
           "zero or tiny")
DEPENDENT_OR = "the equations may be dependent or contradict each other; " + REORDER


# The library's English texts (its table of messages), which the explanations begin with.
SECANT_F_FAILED_EN = ("secant: the function failed while the equation was solved: f could not be "
                      "evaluated at a point the method reached (a domain error, a division by zero "
                      "or a value that is not finite)")
NOT_SOLVED_ZERO_DIAGONAL_EN = ("the system was not solved: a diagonal entry is zero (see the "
                               "message before)")


def means(text):
    return "  means: " + text + "\n"


def pivot_22_english(value, dense):
    after = ("the dense solver put 1e-13 in its place and went on, so x solves a changed system "
             "(the residual check tells how far from yours); " if dense
             else "the sparse solver stopped; ")
    return ("the pivot of equation 2 (its diagonal entry after equation 1 was eliminated) is "
            + value + "; " + after + DEPENDENT_OR)


DENSE_PIVOT_22_EN = pivot_22_english("0", dense=True)
SPARSE_PIVOT_22_EN = pivot_22_english("0", dense=False)
# The library's message and its English line, as standard error shows them.
DENSE_PIVOT_22_LINES = DENSE_PIVOT_22 + "\n" + means(DENSE_PIVOT_22_EN)
SPARSE_PIVOT_22_LINES = SPARSE_PIVOT_22 + "\n" + means(SPARSE_PIVOT_22_EN)
BAD_DATA_LINES = "EQS:数据有问题\n" + means(NOT_SOLVED_ZERO_DIAGONAL_EN)


def sparse_diagonal_lines(i):
    return ("EQS:Aii不能为零\n" + means(
        "the diagonal entry of equation %d (row %d, column %d) is absent or exactly 0 before the "
        "solve (the message names no index); %s" % (i, i, i, REORDER)) + BAD_DATA_LINES)


def dense_diagonal_lines(i, value):
    state = ("is absent or 0 before the solve" if value == "0" else
             "is %s before the solve, below 1e-16 in magnitude, which counts as zero" % value)
    return ("EQS:A%d%d不能为零\n" % (i, i) + means(
        "the diagonal entry of equation %d (row %d, column %d) %s; %s" % (i, i, i, state, REORDER))
        + BAD_DATA_LINES)


def summary(text):
    return "quenmar-solve: " + text + "\n"


def residual_ok(solver, residual="0", auto=False, rcond=None):
    """The summary of a solved system; every dense answer comes with a condition estimate."""
    return summary("solved by the %s solver%s; relative residual %s%s"
                   % (solver, " (auto)" if auto else "", residual,
                      "" if rcond is None else "; rcond " + rcond))


# The dependent equations' matrix is singular: the dense solver's answer comes with rcond 0.
SINGULAR_WARNING = ("the reciprocal condition estimate 0 is below the machine epsilon "
                    "2.22045e-16: the result may be inaccurate")
SINGULAR_LINES = "quenmar-solve: warning: " + SINGULAR_WARNING + "\n"
# The estimate for the tridiagonal example, which many cases solve.
RCOND_TRI = "0.111111"


def inaccurate(solver, residual, auto=False):
    return summary("not accurate: relative residual %s (||Ax - b|| / (||A|| ||x|| + ||b||)) is "
                   "above --max-residual 1e-08 with the %s solver%s; the solvers never exchange "
                   "rows, so a zero or tiny pivot on the way spoils the answer: reorder the "
                   "equations so that no diagonal entry is zero or tiny, or use --solver "
                   "pivoting"
                   % (residual, solver, " (auto)" if auto else ""))


def returned_zero(solver, auto=False):
    return summary("not solved: the %s solver%s returned 0" % (solver, " (auto)" if auto else ""))


def root_solved(method, fx, x, evaluations):
    return summary("solved by %s: f(x) = %s at x = %s after %d evaluations of f"
                   % (method, fx, x, evaluations))


def root_failed(method, evaluations, best=None, interval=None):
    """The summary of a failed solve; best is the best estimate (x, f(x)) as printed."""
    text = ("not solved: %s returned 0 after %d evaluation%s of f"
            % (method, evaluations, "" if evaluations == 1 else "s"))
    if best:
        text += "; best estimate x = %s, where f(x) = %s" % best
    if interval:
        text += "; the root lies between %s and %s" % interval
    return summary(text)


BISECT_SQRT2 = ["x^2 - 2", "--bisect", "--start", "0", "--step", "1", "--count", "10",
                "--eps", "1e-9"]
SECANT_SQRT2 = ["x^2 - 2", "--secant", "--x0", "1", "--x1", "2", "--eps", "1e-9"]
SECANT_LN = ["ln(x) + 1", "--secant", "--x0", "3", "--x1", "4", "--iter", "50", "--eps", "1e-12"]
LN_FAILURE = ("数学函数出现异常!\n"
              + means(SECANT_F_FAILED_EN)
              + "quenmar-solve: f cannot be evaluated at x = -4.2949011760886293: domain error\n")
LN_FAILED = LN_FAILURE + root_failed("secant", 6, ("3", "2.09861"))
BRACKETED_LIMIT_EN = ("bracketed interpolation: the limit of evaluations was reached and the "
                      "equation is still not solved: --iter evaluations of f were made and the "
                      "interval is still wider than --eps + 4 DBL_EPSILON |x|; allow more with "
                      "--iter, or a larger --eps")
BRACKETED_LIMIT = ("完成指定的递归次数扔不能求解\n" + means(
    BRACKETED_LIMIT_EN))
SECANT_GUARD = ("secant: the divisor is zero: f differs by at most 1e-13 between two points, so the "
                "secant through the two latest points has no usable zero: f is flat there, or the "
                "method has reached the root to rounding before x changed by at most --eps (the "
                "summary tells which); choose start points where f differs more, or allow a "
                "looser --eps")
BISECT_NO_INTERVAL = ("方程没有找到有根区间\n" + means(
    "bisection: no interval holding a root was found: f has neither a zero nor a change of sign "
    "at start + k*step for k = -count..count (or f could not be evaluated there); try another "
    "--start, --step or a larger --count"))
BISECT_F_FAILED = ("在求解时,数学函数发生异常\n" + means(
    "bisection: the function failed while the equation was solved: f could not be evaluated at a "
    "midpoint (a domain error, a division by zero or a value that is not finite), so the halving "
    "stopped"))

# x1 + x2 = 2 twice, with a zero pivot in the second equation before the solve.
ZERO_DIAGONAL = COORDINATE + "2 3 4\n1 1 1\n1 3 2\n2 1 1\n2 3 2\n"

# Systems whose answers the solvers return as solved although they are wrong.
# [[1, 1, 0], [1, 1, 1], [0, 1, 1]] x = (2, 3, 2): a zero pivot in step 2, replaced by 1e-13.
ZERO_PIVOT_3 = ARRAY + "3 4\n1\n1\n0\n1\n1\n1\n0\n1\n1\n2\n3\n2\n"
# [[1e-15, 1], [1, 1]] x = (1 + 1e-15, 2): a tiny first pivot, which no solver replaces.
TINY_PIVOT = ARRAY + "2 3\n1e-15\n1\n1\n1\n1.000000000000001\n2\n"
# x1 + x2 = 2 and x1 + x2 = 3: no solution.
CONTRADICTORY = ARRAY + "2 3\n1\n1\n1\n1\n2\n3\n"
# 1e-15 x1 = 1e300.
OVERFLOWING = ARRAY + "1 2\n1e-15\n1e300\n"
# The second pivot is 7 * 0.04685714285714286 - 0.328 ... in the solvers' rounding: 6.9e-18.
TINY_SECOND_PIVOT = ARRAY + "2 3\n7\n1\n0.328\n0.04685714285714286\n1\n1\n"

CONTRADICTION_SUMMARY = summary(
    "not accurate: the dense solver replaced a zero pivot, and x leaves ||Ax - b|| / ||b|| "
    "= 0.333333 above --max-residual 1e-08: the equations contradict each other, or nearly, and "
    "x solves none of them (its relative residual 5e-14 is small only because x is huge)")


RCOND_HILBERT_12 = 2.609828903293421e-17
HILBERT_WARNING = ("the reciprocal condition estimate 2.60983e-17 is below the machine epsilon "
                   "2.22045e-16: the result may be inaccurate")


def hilbert(n):
    """n x (n + 1), array: Hilbert's matrix, and ones on the right."""
    values = [repr(1.0 / (i + j + 1)) if j < n else "1" for j in range(n + 1) for i in range(n)]
    return ARRAY + "%d %d\n" % (n, n + 1) + "\n".join(values) + "\n"


def tridiagonal(n):
    """A coordinate file of n equations 2 x_i - x_(i-1) - x_(i+1) = b_i with x = (1, ..., 1)."""
    lines = []
    for i in range(1, n + 1):
        for j, value in ((i - 1, -1), (i, 2), (i + 1, -1)):
            if 1 <= j <= n:
                lines.append("%d %d %d" % (i, j, value))
        lines.append("%d %d %d" % (i, n + 1, 1 if i in (1, n) else 0))
    return (COORDINATE + "%d %d %d\n" % (n, n + 1, len(lines)) + "\n".join(lines) + "\n")


def gzipped(text):
    return gzip.compress(text.encode("utf-8"), mtime=0)


DEMO_STDOUT = """\
quenmar-solve demo: one built-in example of each kind.

A linear system (examples/data/tridiagonal.mtx holds the same):
  3 x1 - 2 x2 = -1
  -2 x1 + 5 x2 - 2 x3 = 2
  -2 x2 + 3 x3 = 5
Sparse solver:
  x1 = 1
  x2 = 2
  x3 = 3
Dense solver:
  x1 = 1
  x2 = 2
  x3 = 3

x^2 - 2 = 0 by bisection, searching outward from 0 for a sign change:
$ quenmar-solve root 'x^2 - 2' --bisect --start 0 --step 1 --count 10 --iter 100 --eps 1e-12
1.4142135623733338

cos(x) - x = 0 by the secant method from 0 and 1:
$ quenmar-solve root 'cos(x) - x' --secant --x0 0 --x1 1 --iter 50 --eps 1e-12
0.73908513321516067

ln(x) + 1 = 0 by the secant method from 3 and 4, where a step leaves the domain of ln:
$ quenmar-solve root 'ln(x) + 1' --secant --x0 3 --x1 4 --iter 50 --eps 1e-12
"""


def solved(name, args, stdout, stderr, files=None):
    return {"name": name, "args": args, "files": files or {}, "status": 0, "stdout": stdout,
            "stderr": stderr}


def not_solved(name, args, stderr, files=None):
    return {"name": name, "args": args, "files": files or {}, "status": 1, "stdout": "",
            "stderr": stderr}


def bad_input(name, args, message, files=None):
    return {"name": name, "args": args, "files": files or {}, "status": 2, "stdout": "",
            "stderr": "quenmar-solve: " + message + "\n"}


def json_case(name, args, status, expected, files=None):
    return {"name": name, "args": args + ["--json"], "files": files or {}, "status": status,
            "json": expected}


def linear_cases():
    cases = []
    for solver in ("dense", "sparse"):
        s = ["--solver", solver]

        def ok(rcond, residual="0"):
            return residual_ok(solver, residual, rcond=rcond if solver == "dense" else None)

        cases += [
            solved("rhs-file-" + solver, ["linear", TRI, "--rhs", TRI_RHS] + s, "1\n2\n3\n",
                   ok(RCOND_TRI)),
            solved("augmented-array-" + solver, ["linear", TRI_AUGMENTED] + s, "1\n2\n3\n",
                   ok(RCOND_TRI)),
            # A coordinate right-hand side may leave out its zeros.
            solved("coordinate-rhs-" + solver, ["linear", "a.mtx", "--rhs", "b.mtx"] + s,
                   "0\n-0.25\n", ok("0.5"),
                   files={"a.mtx": COORDINATE + "2 2 2\n1 1 2\n2 2 -4\n",
                          "b.mtx": COORDINATE + "2 1 1\n2 1 1\n"}),
            # CRLF line ends, blank lines, comments between entries, signs and exponents.
            solved("lenient-layout-" + solver, ["linear", "a.mtx"] + s, "1\n3\n",
                   ok("0.3125"),
                   files={"a.mtx": ("%%MatrixMarket MATRIX Coordinate REAL General\r\n"
                                    "% comment\r\n\r\n  2   3 6 \r\n"
                                    "1 1 +2.0\r\n% between entries\r\n\r\n1 2 1\r\n"
                                    "1 3 5e0\r\n2 1 1\r\n2 2 3.\r\n2 3 .1e2")}),
            # Files as writers and collections make them: the lower triangle of a symmetric
            # matrix (scipy's mmwrite) with an integer right-hand side (of an integer array).
            solved("symmetric-integer-rhs-" + solver,
                   ["linear", "data/poisson3-symmetric.mtx", "--rhs",
                    "data/poisson3-rhs-integer.mtx"] + s, "1\n1\n1\n", ok("0.388889")),
            # A collection's comment block; rounding leaves a residual near the unit roundoff.
            solved("symmetric-collection-" + solver,
                   ["linear", "data/collection-symmetric.mtx", "--rhs",
                    "data/collection-rhs.mtx"] + s,
                   "0.99999999999999989\n1.9999999999999993\n2.9999999999999996\n4\n",
                   ok("0.0833333", "3.70074e-17")),
            solved("integer-coordinate-" + solver, ["linear", "data/counts-integer.mtx"] + s,
                   "1\n3\n", ok("0.3125")),
            solved("windows-crlf-" + solver, ["linear", "data/windows-crlf.mtx"] + s,
                   "2.5\n0\n", ok("0.4")),
            # Compressed input is known by its first bytes, whatever the name says.
            solved("gzip-" + solver, ["linear", "data/tridiagonal-augmented.mtx.gz"] + s,
                   "1\n2\n3\n", ok(RCOND_TRI)),
            solved("gzip-without-suffix-" + solver, ["linear", "a.mtx"] + s, "1\n2\n3\n",
                   ok(RCOND_TRI),
                   files={"a.mtx": gzipped(open_example("tridiagonal-augmented.mtx"))}),
            # Members one after another, as "cat a.gz b.gz" makes them, read as one text.
            solved("gzip-two-members-" + solver, ["linear", "a.mtx.gz", "--rhs", "b.mtx"] + s,
                   "1\n2\n3\n", ok(RCOND_TRI),
                   files={"a.mtx.gz": (gzipped(open_example("tridiagonal.mtx")[:300])
                                       + gzipped(open_example("tridiagonal.mtx")[300:])),
                          "b.mtx": open_example("tridiagonal-rhs.mtx")}),
            dict(solved("stdin-" + solver, ["linear", "-", "--rhs", TRI_RHS] + s, "1\n2\n3\n",
                        ok(RCOND_TRI)), stdin=TRI),
            dict(solved("stdin-gzip-" + solver, ["linear", "-"] + s, "1\n2\n3\n",
                        ok(RCOND_TRI)), stdin="data/tridiagonal-augmented.mtx.gz"),
            dict(solved("stdin-rhs-" + solver, ["linear", TRI, "--rhs", "-"] + s, "1\n2\n3\n",
                        ok(RCOND_TRI)), stdin=TRI_RHS),
            # A skew-symmetric matrix has a zero diagonal, which the solvers cannot start from.
            not_solved("skew-symmetric-" + solver,
                       ["linear", "data/rotation-skew.mtx", "--rhs",
                        "data/poisson3-rhs-integer.mtx"] + s,
                       (dense_diagonal_lines(1, "0") if solver == "dense"
                        else sparse_diagonal_lines(1)) + returned_zero(solver)),
            # The tiny first pivot passes both solvers, and the answer is far off.
            not_solved("tiny-pivot-" + solver, ["linear", "a.mtx"] + s,
                       inaccurate(solver, "0.0261164"), files={"a.mtx": TINY_PIVOT}),
            # Solved as far as the library knows, but x is infinite.
            not_solved("not-finite-" + solver, ["linear", "a.mtx"] + s,
                       summary("not solved: x1 = inf is not a finite number, although the %s "
                               "solver returned 1; a zero or tiny pivot is the likely cause (%s)"
                               % (solver, REORDER)), files={"a.mtx": OVERFLOWING}),
            # The check can be widened, or switched off.
            solved("max-residual-wider-" + solver, ["linear", "a.mtx", "--max-residual", "0.1"] + s,
                   "1.1102230246251565\n1.0000000000000002\n", ok("0.25", "0.0261164"),
                   files={"a.mtx": TINY_PIVOT}),
            solved("max-residual-inf-" + solver, ["linear", "a.mtx", "--max-residual", "inf"] + s,
                   "1.1102230246251565\n1.0000000000000002\n", ok("0.25", "0.0261164"),
                   files={"a.mtx": TINY_PIVOT}),
        ]
    cases += [
        # Without --solver the choice is automatic: dense for a small system.
        solved("default-solver-is-auto", ["linear", DEPENDENT], "2\n0\n",
               DENSE_PIVOT_22_LINES + SINGULAR_LINES + residual_ok("dense", auto=True, rcond="0")),
        # The dense solver replaces the zero pivot and goes on; the sparse one stops. The
        # equations agree, so the dense solver's x solves them.
        solved("dependent-dense", ["linear", DEPENDENT, "--solver", "dense"], "2\n0\n",
               DENSE_PIVOT_22_LINES + SINGULAR_LINES + residual_ok("dense", rcond="0")),
        not_solved("dependent-sparse", ["linear", DEPENDENT, "--solver", "sparse"],
                   SPARSE_PIVOT_22_LINES + returned_zero("sparse")),
        # x1 + 2 x2 = 3 and 2 x1 + 4 x2 = 7: no solution, yet the dense solver reports one.
        not_solved("contradictory-dense", ["linear", "a.mtx", "--solver", "dense"],
                   DENSE_PIVOT_22_LINES + summary(
                       "not accurate: the dense solver replaced a zero pivot, and x leaves "
                       "||Ax - b|| / ||b|| = 0.142857 above --max-residual 1e-08: the equations "
                       "contradict each other, or nearly, and x solves none of them (its "
                       "relative residual 8.33333e-15 is small only because x is huge)"),
                   files={"a.mtx": ARRAY + "2 3\n1\n2\n2\n4\n3\n7\n"}),
        not_solved("contradictory-plain-dense", ["linear", "a.mtx", "--solver", "dense"],
                   DENSE_PIVOT_22_LINES + CONTRADICTION_SUMMARY, files={"a.mtx": CONTRADICTORY}),
        # A replaced pivot in a system that has a solution: the answer is still off.
        not_solved("zero-pivot-dense", ["linear", "a.mtx", "--solver", "dense"],
                   DENSE_PIVOT_22_LINES + inaccurate("dense", "5.18161e-05"),
                   files={"a.mtx": ZERO_PIVOT_3}),
        not_solved("zero-pivot-sparse", ["linear", "a.mtx", "--solver", "sparse"],
                   SPARSE_PIVOT_22_LINES + returned_zero("sparse"),
                   files={"a.mtx": ZERO_PIVOT_3}),
        # The pivot that the message prints as 0.000000, in full.
        not_solved("tiny-second-pivot-dense", ["linear", "a.mtx", "--solver", "dense"],
                   DENSE_PIVOT_22 + "\n" + means(pivot_22_english(
                       "6.9388939039072284e-18, below 1e-16 in magnitude, which counts as zero",
                       dense=True)) + summary(
                       "not accurate: the dense solver replaced a zero pivot, and x "
                       "leaves ||Ax - b|| / ||b|| = 0.857102 above --max-residual 1e-08: the "
                       "equations contradict each other, or nearly, and x solves none of them "
                       "(its relative residual 1.36456e-14 is small only because x is huge)"),
                   files={"a.mtx": TINY_SECOND_PIVOT}),
        not_solved("tiny-second-pivot-sparse", ["linear", "a.mtx", "--solver", "sparse"],
                   SPARSE_PIVOT_22 + "\n" + means(pivot_22_english(
                       "6.9388939039072284e-18, below 1e-16 in magnitude, which counts as zero",
                       dense=False)) + returned_zero("sparse"),
                   files={"a.mtx": TINY_SECOND_PIVOT}),
        not_solved("zero-diagonal-dense", ["linear", "a.mtx", "--solver", "dense"],
                   dense_diagonal_lines(2, "0") + returned_zero("dense"),
                   files={"a.mtx": ZERO_DIAGONAL}),
        not_solved("tiny-diagonal-dense", ["linear", "a.mtx", "--solver", "dense"],
                   dense_diagonal_lines(2, "1.0000000000000001e-17") + returned_zero("dense"),
                   files={"a.mtx": COORDINATE + "2 3 3\n1 1 1\n2 2 1e-17\n2 3 1\n"}),
        not_solved("zero-diagonal-sparse", ["linear", "a.mtx", "--solver", "sparse"],
                   sparse_diagonal_lines(2) + returned_zero("sparse"),
                   files={"a.mtx": ZERO_DIAGONAL}),
        # The largest system the sparse solver takes is read and handed to it.
        not_solved("at-sparse-limit", ["linear", "a.mtx", "--solver", "sparse"],
                   sparse_diagonal_lines(1) + returned_zero("sparse"),
                   files={"a.mtx": COORDINATE + "59999 60000 1\n59999 60000 1\n"}),
        # The pivoting solver exchanges rows where the others cannot start or go astray, and
        # estimates the condition.
        solved("pivoting-tiny-pivot", ["linear", "a.mtx", "--solver", "pivoting"],
               "0.99999999999999978\n1.0000000000000002\n",
               summary("solved by the pivoting solver; relative residual 2.79554e-17; rcond 0.25"),
               files={"a.mtx": TINY_PIVOT}),
        solved("auto-falls-back-to-pivoting", ["linear", "a.mtx"],
               "0.99999999999999978\n1.0000000000000002\n",
               summary("solved by the pivoting solver (auto, after the dense solver); relative "
                       "residual 2.79554e-17; rcond 0.25; tried first, the dense solver (auto) "
                       "gave: " + inaccurate("dense", "0.0261164", auto=True)[len("quenmar-solve: "):-1]),
               files={"a.mtx": TINY_PIVOT}),
        not_solved("pivoting-singular", ["linear", "data/rotation-skew.mtx", "--rhs",
                                         "data/poisson3-rhs-integer.mtx", "--solver", "pivoting"],
                   "EQS:column 3 has no nonzero pivot: the matrix is singular\n" + means(
                       "the pivoting solver: column 3 has no nonzero pivot: the matrix is "
                       "singular (no row exchange gives that column a nonzero pivot): the "
                       "equations are dependent or contradict each other, or an unknown appears "
                       "in none of them") +
                   summary("not solved: the pivoting solver returned 0; rcond 0")),
        # Hilbert's 12 x 12 matrix: solved with a tiny residual, yet rcond says beware.
        dict(json_case("ill-conditioned-warns", ["linear", "a.mtx", "--solver", "pivoting"], 0,
                       {"status": 0, "rcond": RCOND_HILBERT_12, "warning": HILBERT_WARNING},
                       files={"a.mtx": hilbert(12)}), json_subset=True),
        # The same under auto: the dense solver's answer, with the estimate and its warning.
        dict(json_case("ill-conditioned-warns-auto", ["linear", "a.mtx"], 0,
                       {"status": 0, "solver": "dense", "tried_first": None,
                        "rcond": RCOND_HILBERT_12, "warning": HILBERT_WARNING},
                       files={"a.mtx": hilbert(12)}), json_subset=True),
        not_solved("min-rcond", ["linear", "a.mtx", "--min-rcond", "1e-12"],
                   "quenmar-solve: warning: " + HILBERT_WARNING + "\n" +
                   summary("not accurate: rcond 2.60983e-17 is below --min-rcond 1e-12 (solved "
                           "by the dense solver (auto); relative residual 6.21638e-16; rcond "
                           "2.60983e-17)"), files={"a.mtx": hilbert(12)}),
        dict(json_case("auto-fallback-json", ["linear", "a.mtx"], 0,
                       {"solver": "pivoting", "tried_first": "dense", "rcond": 0.24999999999999972,
                        "warning": None, "status": 0}, files={"a.mtx": TINY_PIVOT}),
             json_subset=True),
        # Automatic choice: sparse for 1200 banded equations, whose dense form takes 11.5 MB.
        dict(json_case("auto-sparse-for-banded", ["linear", "a.mtx"], 0,
                       {"solver": "sparse", "status": 0}, files={"a.mtx": tridiagonal(1200)}),
             json_subset=True),
        dict(json_case("auto-dense-for-array", ["linear", TRI_AUGMENTED], 0,
                       {"solver": "dense", "status": 0}), json_subset=True),
        dict(json_case("auto-dense-when-small", ["linear", "a.mtx"], 0,
                       {"solver": "dense", "status": 0}, files={"a.mtx": tridiagonal(300)}),
             json_subset=True),
    ]
    # Large enough for the dense solver's threads; on one thread and on several.
    for threads in ("1", "4"):
        cases.append(dict(json_case("dense-on-%s-threads" % threads,
                                    ["linear", "a.mtx", "--solver", "dense", "--threads", threads],
                                    0, {"solver": "dense", "status": 0, "result": 1},
                                    files={"a.mtx": tridiagonal(700)}),
                          json_subset=True))
    return cases


def root_cases():
    bisect_x2 = ["--bisect", "--start", "0", "--step", "1", "--count", "5", "--iter", "50",
                 "--eps", "1e-9"]
    return [
        # The 30th midpoint is the first with |f| <= 1e-9.
        solved("bisect-sqrt2", ["root"] + BISECT_SQRT2 + ["--iter", "30"],
               "1.4142135623842478\n",
               root_solved("bisection", "3.15445e-11", "1.4142135623842478", 34)),
        not_solved("bisect-limit", ["root"] + BISECT_SQRT2 + ["--iter", "29"],
                   "完成指定的递归次数扔不能求解\n" + means(
                       "bisection: the iteration limit was reached and the equation is still not "
                       "solved: --iter midpoints were tried and |f(mid)| is still above "
                       "--eps; allow more with --iter, or a larger --eps")
                   + root_failed("bisection", 33, ("1.4142135605216026", "-5.23681e-09"))),
        solved("bisect-grid-root", ["root", "x - 2"] + bisect_x2, "2\n",
               root_solved("bisection", "0", "2", 5)),
        solved("bisect-negative-start", ["root", "x + 3", "--bisect", "--start", "-1", "--step",
                                         "1", "--count", "5", "--iter", "50", "--eps", "1e-9"],
               "-3\n", root_solved("bisection", "0", "-3", 6)),
        not_solved("bisect-no-interval", ["root", "x^2 - 2", "--bisect", "--start", "0", "--step",
                                          "1", "--count", "1", "--iter", "50", "--eps", "1e-9"],
                   BISECT_NO_INTERVAL + root_failed("bisection", 3, ("1", "-1"))),
        # 1/(x - 1) divides by zero at the first midpoint, though 0*atan(...) is finite there.
        not_solved("bisect-division-by-zero",
                   ["root", "x^2 - 2 + 0*atan(1/(x-1))", "--bisect", "--start", "0", "--step",
                    "2", "--count", "5", "--iter", "50", "--eps", "1e-9"],
                   BISECT_F_FAILED
                   + "quenmar-solve: f cannot be evaluated at x = 1: division by zero\n"
                   + root_failed("bisection", 3, ("0", "-2"))),
        not_solved("bisect-nan", ["root", "x^2 - 2 + 0/(x-1)", "--bisect", "--start", "0",
                                  "--step", "2", "--count", "5", "--iter", "50", "--eps", "1e-9"],
                   BISECT_F_FAILED
                   + "quenmar-solve: f cannot be evaluated at x = 1: domain error\n"
                   + root_failed("bisection", 3, ("0", "-2"))),
        # f undefined at the start point: the search itself fails.
        not_solved("bisect-undefined-at-start",
                   ["root", "sqrt(x) - 2", "--bisect", "--start", "-1", "--step", "1", "--count",
                    "10", "--iter", "50", "--eps", "1e-9"],
                   BISECT_NO_INTERVAL
                   + "quenmar-solve: f cannot be evaluated at x = -1: domain error\n"
                   + root_failed("bisection", 1)),
        # --eps bounds |f(mid)| as the library has it; --ftol then judges the same f(x).
        not_solved("bisect-eps-above-ftol", ["root", "x^3 - 2", "--bisect", "--start", "0",
                                             "--step", "1", "--count", "5", "--iter", "60",
                                             "--eps", "0.01"],
                   summary("not solved: f(x) = 0.00857323 at x = 1.26171875, |f(x)| is above "
                           "--ftol 1e-06 (bisection returned 1 after 13 evaluations of f; "
                           "bisection stops when |f(mid)| <= --eps)")),
        solved("bisect-ftol-inf", ["root", "x^3 - 2", "--bisect", "--start", "0", "--step", "1",
                                   "--count", "5", "--iter", "60", "--eps", "0.01", "--ftol",
                                   "inf"], "1.26171875\n",
               root_solved("bisection", "0.00857323", "1.26171875", 13)),
        solved("secant-sqrt2", ["root"] + SECANT_SQRT2 + ["--iter", "5"], "1.4142135623730954\n",
               root_solved("secant", "8.88178e-16", "1.4142135623730954", 18)),
        not_solved("secant-limit-silent", ["root"] + SECANT_SQRT2 + ["--iter", "4"],
                   root_failed("secant", 15, ("1.4142114384748701", "-6.00729e-06"))),
        # Equal points never reach the solver: the command line is refused first.
        bad_input("secant-equal-points", ["root", "x - 2", "--secant", "--x0", "1", "--x1", "1",
                                          "--iter", "5", "--eps", "1e-9"],
                  "--x0 and --x1 are equal (1); the secant method needs two different points"),
        not_solved("secant-flat", ["root", "0*x + 1", "--secant", "--x0", "1", "--x1", "2",
                                   "--iter", "5", "--eps", "1e-9"],
                   "除数为零,失败退出!\n" + means(
                       SECANT_GUARD) + root_failed("secant", 2, ("2", "1"))),
        not_solved("secant-domain", ["root"] + SECANT_LN, LN_FAILED),
        not_solved("secant-infinite", ["root", "exp(x) - 2", "--secant", "--x0", "800", "--x1",
                                       "801", "--iter", "50", "--eps", "1e-9"],
                   "数学函数出现异常!\n" + means(SECANT_F_FAILED_EN)
                   + "quenmar-solve: f cannot be evaluated at x = 801: the value is infinite\n"
                   + root_failed("secant", 3)),
        solved("secant-cosine", ["root", "cos(x) - x", "--secant", "--x0", "0", "--x1", "1",
                                 "--iter", "50", "--eps", "1e-12"], "0.73908513321516067\n",
               root_solved("secant", "0", "0.73908513321516067", 18)),
        # The secant method stops on the change of x; f is still far from zero.
        not_solved("secant-stops-far-from-root",
                   ["root", "--secant", "--x0", "0", "--x1", "5", "--iter", "50", "--eps",
                    "1e-9", "--", "x^4 - 0.2"],
                   summary("not solved: f(x) = -0.2 at x = 0.0031994879245758057, |f(x)| is "
                           "above --ftol 1e-06 (secant returned 1 after 15 evaluations of f; the "
                           "secant method stops when x changes by at most --eps, which need not "
                           "make f small)")),
        not_solved("secant-steep", ["root", "exp(40*x)-2", "--secant", "--x0", "1", "--x1", "2",
                                    "--iter", "50", "--eps", "1e-9"],
                   summary("not solved: f(x) = 2.35385e+17 at x = 1, |f(x)| is above --ftol "
                           "1e-06 (secant returned 1 after 6 evaluations of f; the secant method "
                           "stops when x changes by at most --eps, which need not make f small)")),
        # An expression that begins with a minus sign follows "--", or comes with --expr.
        solved("expression-after-dashes", ["root", "--secant", "--x0", "0", "--x1", "1",
                                           "--iter", "50", "--eps", "1e-12", "--", "-x + 2"],
               "2\n", root_solved("secant", "0", "2", 6)),
        solved("expression-option", ["root", "--expr", "-x + 2", "--secant", "--x0", "0", "--x1",
                                     "1", "--iter", "50", "--eps", "1e-12"],
               "2\n", root_solved("secant", "0", "2", 6)),
        # Bracketed interpolation: the default with an interval or a search.
        solved("bracketed-interval", ["root", "exp(x)-2", "--bracket", "0", "1"],
               "0.69314718055994529\n",
               root_solved("bracketed interpolation", "0", "0.69314718055994529", 8)),
        solved("bracketed-interval-reversed", ["root", "exp(x)-2", "--bracket", "1", "0",
                                               "--bracketed"], "0.69314718055994529\n",
               root_solved("bracketed interpolation", "0", "0.69314718055994529", 8)),
        solved("bracketed-search", ["root", "x**3 - 2*x - 5", "--start", "2", "--step", "1",
                                    "--count", "5"], "2.094551481542327\n",
               root_solved("bracketed interpolation", "3.55271e-15", "2.094551481542327", 8)),
        # pi and e are the doubles nearest to them.
        solved("constant-pi", ["root", "x - pi", "--bracket", "3", "4"], "3.1415926535897931\n",
               root_solved("bracketed interpolation", "0", "3.1415926535897931", 3)),
        solved("constant-underscore-pi", ["root", "x - _pi", "--bracket", "3", "4"],
               "3.1415926535897931\n",
               root_solved("bracketed interpolation", "0", "3.1415926535897931", 3)),
        solved("constant-e", ["root", "x - e", "--bracket", "2", "3"], "2.7182818284590451\n",
               root_solved("bracketed interpolation", "0", "2.7182818284590451", 3)),
        # A pole: the interval closes on it, and the check on |f| refuses it.
        not_solved("bracketed-pole", ["root", "1/(x - e)", "--bracket", "2", "3.5"],
                   summary("not solved: f(x) = -7.506e+14 at x = 2.7182818284590438, |f(x)| "
                           "is above --ftol 1e-06 (bracketed interpolation returned 1 after 65 "
                           "evaluations of f; bracketed interpolation stops when the interval is "
                           "narrow, which need not make f small where f jumps)")),
        # The last steps close in on the pole, and one lands on the double nearest e itself.
        not_solved("bracketed-pole-hit", ["root", "1/(x - e)", "--bracket", "2", "3"],
                   "在求解时,数学函数发生异常\n" + means(
                       "bracketed interpolation: the function failed while the equation was "
                       "solved: f could not be evaluated at a point of the interval (a domain "
                       "error, a division by zero or a value that is not finite), so the solve "
                       "stopped")
                   + "quenmar-solve: f cannot be evaluated at x = 2.7182818284590451: division "
                   "by zero\n"
                   + root_failed("bracketed interpolation", 58,
                                 ("2.7182818284589869", "-1.71893e+13"),
                                 ("2.7182818284589869", "2.7182818284591033"))),
        not_solved("bracketed-limit", ["root", "x^2 - 2", "--bracket", "0", "2", "--iter", "4"],
                   BRACKETED_LIMIT
                   + root_failed("bracketed interpolation", 4, ("1.5", "0.25"), ("1", "1.5"))),
        not_solved("bracketed-undefined-at-an-end", ["root", "sqrt(x) - 1", "--bracket", "-1",
                                                     "4"],
                   "在求解时,数学函数发生异常\n" + means(
                       "bracketed interpolation: the function failed while the equation was "
                       "solved: f could not be evaluated at a point of the interval (a domain error, a division by zero or a value that is not "
                       "finite), so the solve stopped")
                   + "quenmar-solve: f cannot be evaluated at x = -1: domain error\n"
                   + root_failed("bracketed interpolation", 1)),
        not_solved("bracketed-no-sign-change", ["root", "x^2 + 1", "--bracket", "-1", "1"],
                   "方程没有找到有根区间\n" + means(
                       "bracketed interpolation: no interval holding a root was found: f has "
                       "the same sign "
                       "at both ends of --bracket, or the search found neither a zero nor a "
                       "change of sign at start + k*step for k = -count..count (or f could not "
                       "be evaluated there); try other ends, another --start or --step, or a "
                       "larger --count")
                   + root_failed("bracketed interpolation", 2, ("-1", "2"))),
        # --iter and --eps have defaults: 100, and 1e-12 for the secant method.
        solved("secant-defaults", ["root", "x^2 - 2", "--secant", "--x0", "1", "--x1", "2"],
               "1.4142135623730951\n",
               root_solved("secant", "4.44089e-16", "1.4142135623730951", 21)),
        # The secant method reaches the root to rounding, then meets its divisor guard before x
        # has moved by at most --eps.
        not_solved("secant-guard-at-the-root", ["root", "exp(x)-2", "--secant", "--x0", "0",
                                                "--x1", "1", "--iter", "50", "--eps", "1e-14"],
                   "除数为零,失败退出!\n" + means(SECANT_GUARD)
                   + summary("not solved: secant returned 0 after 23 evaluations of f: it had "
                             "reached x = 0.6931471805599454, where f(x) = 0, the root to "
                             "rounding, before x changed by at most --eps 1e-14, and then met its "
                             "divisor guard; a looser --eps ends it there")),
        # "--" before the expression, the options after it.
        solved("dashes-before-expression", ["root", "--", "-x+2", "--bracket", "0", "5"], "2\n",
               root_solved("bracketed interpolation", "0", "2", 3)),
        solved("dashes-before-expression-secant", ["root", "--", "-x + 2", "--secant", "--x0",
                                                   "0", "--x1", "1"], "2\n",
               root_solved("secant", "0", "2", 6)),
        # Decimal only: "010" is ten, not octal eight.
        solved("leading-zero-is-decimal", ["root", "x - 10", "--bisect", "--start", "0",
                                           "--step", "1", "--count", "010", "--iter", "5",
                                           "--eps", "1e-9"], "10\n",
               root_solved("bisection", "0", "10", 21)),
    ]


def json_cases():
    solved_summary = "solved by the dense solver (auto); relative residual 0; rcond "
    return [
        json_case("linear-solved", ["linear", TRI, "--rhs", TRI_RHS], 0,
                  {"result": 1, "status": 0, "x": [1, 2, 3], "solver": "dense",
                   "tried_first": None, "residual": 0, "rcond": 0.1111111111111111,
                   "warning": None, "summary": solved_summary + RCOND_TRI, "messages": [],
                   "explanations": []}),
        # Without the estimate, as before it came with every dense answer.
        json_case("linear-solved-no-rcond", ["linear", TRI, "--rhs", TRI_RHS, "--no-rcond"], 0,
                  {"result": 1, "status": 0, "x": [1, 2, 3], "solver": "dense",
                   "tried_first": None, "residual": 0, "rcond": None, "warning": None,
                   "summary": "solved by the dense solver (auto); relative residual 0",
                   "messages": [], "explanations": []}),
        # The messages of the estimate's factorisation are left out: the answer is the dense
        # solver's, and rcond 0 with its warning says the matrix is singular.
        json_case("linear-solved-with-message", ["linear", DEPENDENT], 0,
                  {"result": 1, "status": 0, "x": [2, 0], "solver": "dense",
                   "tried_first": None, "residual": 0, "rcond": 0, "warning": SINGULAR_WARNING,
                   "summary": solved_summary + "0", "messages": [DENSE_PIVOT_22],
                   "explanations": [DENSE_PIVOT_22_EN]}),
        json_case("linear-failed", ["linear", DEPENDENT, "--solver", "sparse"], 1,
                  {"result": 0, "status": 1, "x": None, "solver": "sparse",
                   "tried_first": None, "residual": None, "rcond": None, "warning": None,
                   "summary": "not solved: the sparse solver returned 0",
                   "messages": [SPARSE_PIVOT_22], "explanations": [SPARSE_PIVOT_22_EN]}),
        json_case("linear-two-messages", ["linear", "a.mtx", "--solver", "sparse"], 1,
                  {"result": 0, "status": 1, "x": None, "solver": "sparse",
                   "tried_first": None, "residual": None, "rcond": None, "warning": None,
                   "summary": "not solved: the sparse solver returned 0",
                   "messages": ["EQS:Aii不能为零", "EQS:数据有问题"],
                   "explanations": [
                       "the diagonal entry of equation 2 (row 2, column 2) is absent or exactly "
                       "0 before the solve (the message names no index); " + REORDER,
                       NOT_SOLVED_ZERO_DIAGONAL_EN]},
                  files={"a.mtx": ZERO_DIAGONAL}),
        # The library returned 1: x is there, although the program does not accept it.
        json_case("linear-not-accurate", ["linear", "a.mtx", "--solver", "dense"], 1,
                  {"result": 1, "status": 1, "x": [-9999999999998.0, 1e13], "solver": "dense",
                   "tried_first": None, "rcond": None, "warning": None,
                   "residual": 4.99999999999925e-14, "summary": CONTRADICTION_SUMMARY[len("quenmar-solve: "):-1],
                   "messages": [DENSE_PIVOT_22], "explanations": [DENSE_PIVOT_22_EN]},
                  files={"a.mtx": CONTRADICTORY}),
        json_case("linear-not-finite", ["linear", "a.mtx", "--solver", "dense"], 1,
                  {"result": 1, "status": 1, "x": [None], "solver": "dense",
                   "tried_first": None, "residual": None, "rcond": None, "warning": None,
                   "summary": "not solved: x1 = inf is not a finite number, although the dense "
                              "solver returned 1; a zero or tiny pivot is the likely "
                              "cause (" + REORDER + ")",
                   "messages": [], "explanations": []},
                  files={"a.mtx": OVERFLOWING}),
        json_case("root-solved", ["root"] + BISECT_SQRT2 + ["--iter", "30"], 0,
                  {"result": 1, "status": 0, "x": 1.4142135623842478, "method": "bisection",
                   "fx": 3.1544544754069648e-11, "evaluations": 34,
                   "best_x": 1.4142135623842478, "best_fx": 3.1544544754069648e-11,
                   "summary": "solved by bisection: f(x) = 3.15445e-11 at x = 1.4142135623842478 "
                              "after 34 evaluations of f",
                   "messages": [], "explanations": []}),
        json_case("root-failed", ["root"] + SECANT_LN, 1,
                  {"result": 0, "status": 1, "x": None, "method": "secant", "fx": None,
                   "evaluations": 6, "best_x": 3, "best_fx": 2.09861228866811,
                   "summary": "not solved: secant returned 0 after 6 evaluations of f; best "
                              "estimate x = 3, where f(x) = 2.09861",
                   "messages": ["数学函数出现异常!"],
                   "explanations": [SECANT_F_FAILED_EN]}),
        json_case("root-far-from-zero", ["root", "exp(40*x)-2", "--secant", "--x0", "1", "--x1",
                                         "2", "--iter", "50", "--eps", "1e-9"], 1,
                  {"result": 1, "status": 1, "x": 1, "method": "secant",
                   "fx": 235385266837019998.0, "evaluations": 6, "best_x": 1,
                   "best_fx": 235385266837019998.0,
                   "summary": "not solved: f(x) = 2.35385e+17 at x = 1, |f(x)| is above --ftol "
                              "1e-06 (secant returned 1 after 6 evaluations of f; the secant "
                              "method stops when x changes by at most --eps, which need not make "
                              "f small)",
                   "messages": [], "explanations": []}),
        # A failed solve gives its best estimate and f there; x stays null.
        json_case("root-best-estimate", ["root", "x^2 - 2", "--bracket", "0", "2", "--iter", "4"],
                  1, {"result": 0, "status": 1, "x": None, "method": "bracketed interpolation",
                      "fx": None, "evaluations": 4, "best_x": 1.5, "best_fx": 0.25,
                      "summary": "not solved: bracketed interpolation returned 0 after 4 "
                                 "evaluations of f; best estimate x = 1.5, where f(x) = 0.25; "
                                 "the root lies between 1 and 1.5",
                      "messages": ["完成指定的递归次数扔不能求解"],
                      "explanations": [BRACKETED_LIMIT_EN]}),
        # Bad input: the error as an object on standard output as well.
        {"name": "bad-file", "args": ["linear", "nope.mtx", "--json"], "status": 2,
         "json": {"error": "cannot open 'nope.mtx': No such file or directory"},
         "stderr": "quenmar-solve: cannot open 'nope.mtx': No such file or directory\n"},
        {"name": "bad-option", "args": ["root", "x", "--secant", "--x0", "0", "--x1", "1",
                                        "--iter", "-5", "--eps", "1e-9", "--json"], "status": 2,
         "json": {"error": "--iter: '-5' is negative; an iteration limit is 0 or more"}},
        {"name": "bad-command-line", "args": ["linear", "--json"], "status": 2,
         "json": {"error": "FILE is required (see quenmar-solve linear --help)"}},
        # The messages are written as UTF-8 text, not as \u escapes; messages still reach stderr.
        {"name": "raw-utf8", "args": ["linear", DEPENDENT, "--json"], "status": 0,
         "stdout": '{"result":1,"status":0,"x":[2,0],"solver":"dense","tried_first":null,'
                   '"residual":0,"rcond":0,"warning":"' + SINGULAR_WARNING + '","summary":"'
                   + solved_summary + '0","messages":["' + DENSE_PIVOT_22 + '"],'
                   '"explanations":["' + DENSE_PIVOT_22_EN + '"]}\n',
         "stderr": DENSE_PIVOT_22_LINES + summary(solved_summary + "0")},
    ]


def error_cases():
    limit = "the right-hand side as its last column, or 3 x 3 and --rhs"
    header = ("'%%MatrixMarket matrix coordinate|array real|integer "
              "general|symmetric|skew-symmetric'")
    symmetric = "%%MatrixMarket matrix coordinate real symmetric\n"
    skew = "%%MatrixMarket matrix coordinate real skew-symmetric\n"
    integer = "%%MatrixMarket matrix coordinate integer general\n"
    secant = ["root", "x", "--secant", "--x0", "0", "--x1", "1", "--iter", "5", "--eps", "1e-9"]
    return [
        # A thread count is a positive whole number.
        bad_input("threads-zero", ["linear", TRI_AUGMENTED, "--threads", "0"],
                  "--threads: Value 0 not in range 1 to 2147483647 (see quenmar-solve linear "
                  "--help)"),
        bad_input("threads-not-a-number", ["linear", TRI_AUGMENTED, "--threads", "two"],
                  "--threads: Value two not in range 1 to 2147483647 (see quenmar-solve linear "
                  "--help)"),
        # Files that cannot be read.
        bad_input("missing-file", ["linear", "nope.mtx"],
                  "cannot open 'nope.mtx': No such file or directory"),
        bad_input("missing-rhs-file", ["linear", TRI, "--rhs", "nope.mtx"],
                  "cannot open 'nope.mtx': No such file or directory"),
        bad_input("empty-rhs-name", ["linear", TRI_AUGMENTED, "--rhs", ""],
                  TRI_AUGMENTED + ":4: the matrix is 3 x 4; with --rhs it must be square"),
        bad_input("directory", ["linear", "examples"], "cannot open 'examples': Is a directory"),
        bad_input("both-from-stdin", ["linear", "-", "--rhs", "-"],
                  "FILE and --rhs cannot both be '-': standard input holds one file"),
        dict(bad_input("stdin-named-in-messages", ["linear", "-"],
                       "<stdin>:1: not a Matrix Market file; expected the header " + header),
             stdin="plain.txt", files={"plain.txt": "1 2 3\n"}),
        bad_input("xz-compressed", ["linear", "a.mtx.xz"],
                  "a.mtx.xz:1: compressed with xz, which is not read (gzip is); decompress it "
                  "first", files={"a.mtx.xz": b"\xfd7zXZ\x00\x00\x04\xe6\xd6\xb4F"}),
        bad_input("gzip-cut-off", ["linear", "a.mtx.gz"],
                  "a.mtx.gz:1: the gzip data ends early: the file is cut off",
                  files={"a.mtx.gz": gzipped(open_example("tridiagonal-augmented.mtx"))[:40]}),
        bad_input("gzip-damaged", ["linear", "a.mtx.gz"],
                  "a.mtx.gz:1: damaged gzip data (invalid block type)",
                  files={"a.mtx.gz": gzipped(open_example("tridiagonal-augmented.mtx"))[:10]
                         + b"\xff" * 30}),
        bad_input("gzip-trailing-bytes", ["linear", "a.mtx.gz"],
                  "a.mtx.gz:17: unexpected data after the end of the gzip stream",
                  files={"a.mtx.gz": gzipped(open_example("tridiagonal-augmented.mtx"))
                         + b"junk\n"}),
        bad_input("line-too-long", ["linear", "a.mtx"],
                  "a.mtx:2: line longer than 65536 characters",
                  files={"a.mtx": COORDINATE + "%" + "x" * 70000 + "\n1 1 1\n1 1 1\n"}),
        # Headers.
        bad_input("empty-file", ["linear", "a.mtx"], "a.mtx:1: empty file; expected the header "
                  + header, files={"a.mtx": ""}),
        bad_input("not-matrix-market", ["linear", "a.mtx"],
                  "a.mtx:1: not a Matrix Market file; expected the header " + header,
                  files={"a.mtx": "1 1 1\n1 1 1\n"}),
        bad_input("header-fields", ["linear", "a.mtx"],
                  "a.mtx:1: malformed header; expected " + header,
                  files={"a.mtx": "%%MatrixMarket matrix coordinate real\n1 2 0\n"}),
        bad_input("header-object", ["linear", "a.mtx"],
                  "a.mtx:1: unsupported object 'vector'; only 'matrix' is read",
                  files={"a.mtx": "%%MatrixMarket vector coordinate real general\n"}),
        bad_input("header-format", ["linear", "a.mtx"],
                  "a.mtx:1: unsupported format 'dense'; expected 'coordinate' or 'array'",
                  files={"a.mtx": "%%MatrixMarket matrix dense real general\n"}),
        bad_input("header-field-complex", ["linear", "a.mtx"],
                  "a.mtx:1: 'complex' values are not read: the solvers work on real numbers "
                  "(field 'real' or 'integer')",
                  files={"a.mtx": "%%MatrixMarket matrix coordinate complex general\n"}),
        bad_input("header-field-pattern", ["linear", "data/graph-pattern.mtx"],
                  "data/graph-pattern.mtx:1: a 'pattern' matrix gives the places of its entries "
                  "but no values; a linear system needs values (field 'real' or 'integer')"),
        bad_input("header-field-unknown", ["linear", "a.mtx"],
                  "a.mtx:1: unsupported field 'double'; expected 'real' or 'integer'",
                  files={"a.mtx": "%%MatrixMarket matrix coordinate double general\n"}),
        bad_input("header-symmetry-hermitian", ["linear", "a.mtx"],
                  "a.mtx:1: a 'hermitian' matrix is complex; the solvers work on real numbers "
                  "(symmetry 'general', 'symmetric' or 'skew-symmetric')",
                  files={"a.mtx": "%%MatrixMarket matrix coordinate complex hermitian\n"
                                  .replace("complex", "real")}),
        bad_input("header-symmetry-unknown", ["linear", "a.mtx"],
                  "a.mtx:1: unsupported symmetry 'upper'; expected 'general', 'symmetric' or "
                  "'skew-symmetric'",
                  files={"a.mtx": "%%MatrixMarket matrix coordinate real upper\n"}),
        # Size lines.
        bad_input("no-size-line", ["linear", "a.mtx"], "a.mtx:2: the file ends before the size line",
                  files={"a.mtx": COORDINATE + "% only a comment\n"}),
        bad_input("size-fields", ["linear", "a.mtx"],
                  "a.mtx:2: malformed size line; expected 'rows columns entries'",
                  files={"a.mtx": COORDINATE + "3 4\n"}),
        bad_input("size-array-fields", ["linear", "a.mtx"],
                  "a.mtx:2: malformed size line; expected 'rows columns'",
                  files={"a.mtx": ARRAY + "3 4 12\n"}),
        bad_input("size-not-a-number", ["linear", "a.mtx"],
                  "a.mtx:2: malformed size line; expected 'rows columns entries', found '3 x 4'",
                  files={"a.mtx": COORDINATE + "3 x 4\n"}),
        bad_input("size-negative", ["linear", "a.mtx"],
                  "a.mtx:2: malformed size line; expected 'rows columns', found '-3 4'",
                  files={"a.mtx": ARRAY + "-3 4\n"}),
        bad_input("size-zero", ["linear", "a.mtx"],
                  "a.mtx:2: a matrix needs at least one row and one column",
                  files={"a.mtx": COORDINATE + "0 1 0\n"}),
        bad_input("size-beyond-64-bits", ["linear", "a.mtx"],
                  "a.mtx:2: size '99999999999999999999' out of range",
                  files={"a.mtx": COORDINATE + "99999999999999999999 1 0\n"}),
        bad_input("size-beyond-32-bits", ["linear", "a.mtx"],
                  "a.mtx:2: size out of range; at most 4294967295 rows and columns",
                  files={"a.mtx": COORDINATE + "4294967296 4294967297 0\n"}),
        bad_input("too-many-declared", ["linear", "a.mtx"],
                  "a.mtx:2: 7 entries declared for a 2 x 3 matrix",
                  files={"a.mtx": COORDINATE + "2 3 7\n"}),
        bad_input("too-many-declared-symmetric", ["linear", "a.mtx"],
                  "a.mtx:2: 4 entries declared for a 2 x 2 matrix that stores 3 places",
                  files={"a.mtx": symmetric + "2 2 4\n"}),
        bad_input("symmetric-not-square", ["linear", "a.mtx"],
                  "a.mtx:2: a symmetric matrix is square; the size line gives 2 x 3",
                  files={"a.mtx": symmetric + "2 3 1\n"}),
        # Shapes and sizes.
        bad_input("no-right-hand-side", ["linear", TRI],
                  TRI + ":7: no right-hand side: give --rhs FILE, or write it as a last column "
                  "(3 x 4)"),
        bad_input("not-square-with-rhs", ["linear", TRI_AUGMENTED, "--rhs", TRI_RHS],
                  TRI_AUGMENTED + ":4: the matrix is 3 x 4; with --rhs it must be square"),
        bad_input("not-square", ["linear", "a.mtx"],
                  "a.mtx:2: the matrix is 3 x 5; expected 3 x 4 with " + limit,
                  files={"a.mtx": COORDINATE + "3 5 0\n"}),
        bad_input("rhs-wrong-size", ["linear", TRI, "--rhs", "b.mtx"],
                  "b.mtx:2: the right-hand side is 2 x 1; expected 3 x 1 for the 3 x 3 matrix",
                  files={"b.mtx": ARRAY + "2 1\n1\n2\n"}),
        bad_input("above-dense-limit", ["linear", "a.mtx", "--solver", "dense"],
                  "a.mtx:2: 46340 unknowns; the dense solver takes at most 46339",
                  files={"a.mtx": COORDINATE + "46340 46341 0\n"}),
        bad_input("above-sparse-limit", ["linear", "a.mtx", "--solver", "sparse"],
                  "a.mtx:2: 60000 unknowns; the sparse solver takes at most 59999",
                  files={"a.mtx": COORDINATE + "60000 60001 0\n"}),
        # Entries.
        bad_input("entry-fields", ["linear", "a.mtx"],
                  "a.mtx:4: malformed entry; expected 'row column value'",
                  files={"a.mtx": COORDINATE + "2 3 2\n1 1 1\n2 2\n"}),
        bad_input("array-entry-fields", ["linear", "a.mtx"],
                  "a.mtx:4: malformed entry; expected one value per line",
                  files={"a.mtx": ARRAY + "1 2\n1\n1 2\n"}),
        bad_input("entry-row", ["linear", "a.mtx"],
                  "a.mtx:3: malformed entry; row '1.0' is not a whole number",
                  files={"a.mtx": COORDINATE + "2 3 1\n1.0 1 1\n"}),
        bad_input("entry-column-negative", ["linear", "a.mtx"],
                  "a.mtx:3: entry (1, -1) lies outside the 2 x 3 matrix",
                  files={"a.mtx": COORDINATE + "2 3 1\n1 -1 1\n"}),
        bad_input("entry-above-diagonal", ["linear", "a.mtx", "--rhs", "b.mtx"],
                  "a.mtx:4: entry (1, 2) lies above the diagonal; a symmetric file stores the "
                  "lower triangle only (row >= column)",
                  files={"a.mtx": symmetric + "2 2 2\n1 1 1\n1 2 1\n",
                         "b.mtx": ARRAY + "2 1\n1\n1\n"}),
        bad_input("entry-skew-diagonal", ["linear", "a.mtx", "--rhs", "b.mtx"],
                  "a.mtx:3: entry (1, 1) on the diagonal of a skew-symmetric matrix must be "
                  "absent or zero",
                  files={"a.mtx": skew + "2 2 1\n1 1 3\n", "b.mtx": ARRAY + "2 1\n1\n1\n"}),
        bad_input("entry-integer-fraction", ["linear", "a.mtx"],
                  "a.mtx:3: malformed entry; value '1.5' is not a whole number, as the field "
                  "'integer' asks",
                  files={"a.mtx": integer + "1 2 2\n1 1 1.5\n1 2 1\n"}),
        # 2^53 + 1 has no double; 2^53 + 2 has one.
        bad_input("entry-integer-inexact", ["linear", "a.mtx"],
                  "a.mtx:4: integer '9007199254740993' has no exact double; write it as a real "
                  "value if rounding it is meant",
                  files={"a.mtx": integer + "1 2 2\n1 1 9007199254740994\n1 2 "
                                            "9007199254740993\n"}),
        bad_input("entry-twice-lines", ["linear", "a.mtx"],
                  "a.mtx:9: entry (2, 2) given twice, first on line 5",
                  files={"a.mtx": COORDINATE + "2 3 5\n1 1 1\n% a comment\n2 2 1\n\n1 3 1\n"
                                               "2 3 1\n2 2 2\n"}),
        # The repeat found first in the file is named, not the first in the matrix's order.
        bad_input("entry-twice-order", ["linear", "a.mtx"],
                  "a.mtx:6: entry (2, 1) given twice, first on line 3",
                  files={"a.mtx": COORDINATE + "2 3 5\n2 1 1\n1 1 1\n2 2 1\n2 1 1\n1 1 2\n"}),
        bad_input("entry-value", ["linear", "a.mtx"],
                  "a.mtx:3: malformed entry; value '1,5' is not a number",
                  files={"a.mtx": COORDINATE + "2 3 1\n1 1 1,5\n"}),
        bad_input("entry-binary", ["linear", "a.mtx"],
                  "a.mtx:3: malformed entry; value '?1?' is not a number",
                  files={"a.mtx": (COORDINATE + "2 3 1\n1 1 \x001\xff\n").encode("latin-1")}),
        bad_input("entry-nan", ["linear", "a.mtx"], "a.mtx:3: value 'nan' is not a finite number",
                  files={"a.mtx": COORDINATE + "2 3 1\n1 1 nan\n"}),
        bad_input("entry-overflow", ["linear", "a.mtx"], "a.mtx:3: value '1e999' out of range",
                  files={"a.mtx": COORDINATE + "2 3 1\n1 1 1e999\n"}),
        bad_input("entry-row-zero", ["linear", "a.mtx"],
                  "a.mtx:3: entry (0, 1) lies outside the 2 x 3 matrix",
                  files={"a.mtx": COORDINATE + "2 3 1\n0 1 1\n"}),
        bad_input("entry-row-too-large", ["linear", "a.mtx"],
                  "a.mtx:4: entry (3, 1) lies outside the 2 x 3 matrix",
                  files={"a.mtx": COORDINATE + "2 3 2\n1 1 1\n3 1 1\n"}),
        bad_input("entry-column-too-large", ["linear", "a.mtx"],
                  "a.mtx:3: entry (1, 4) lies outside the 2 x 3 matrix",
                  files={"a.mtx": COORDINATE + "2 3 1\n1 4 1\n"}),
        bad_input("entry-index-huge", ["linear", "a.mtx"],
                  "a.mtx:3: entry (12345678901234567890..., 1) lies outside the 2 x 3 matrix",
                  files={"a.mtx": COORDINATE + "2 3 1\n1234567890123456789012345 1 1\n"}),
        bad_input("entry-twice", ["linear", "a.mtx"],
                  "a.mtx:5: entry (1, 1) given twice, first on line 3",
                  files={"a.mtx": COORDINATE + "2 3 3\n1 1 1\n2 2 1\n1 1 2\n"}),
        bad_input("too-few-entries", ["linear", "a.mtx"],
                  "a.mtx:4: the file ends after 2 of the 3 entries declared on line 2",
                  files={"a.mtx": COORDINATE + "2 3 3\n1 1 1\n2 2 1\n"}),
        bad_input("too-few-array-values", ["linear", "a.mtx"],
                  "a.mtx:7: the file ends after 4 of the 6 entries declared on line 3",
                  files={"a.mtx": ARRAY + "% values\n2 3\n1\n0\n0\n1\n"}),
        bad_input("too-many-entries", ["linear", "a.mtx"],
                  "a.mtx:5: more entries than the 2 declared on line 2",
                  files={"a.mtx": COORDINATE + "2 3 2\n1 1 1\n2 2 1\n2 3 1\n"}),
        bad_input("rhs-bad-entry", ["linear", TRI, "--rhs", "b.mtx"],
                  "b.mtx:4: malformed entry; value 'two' is not a number",
                  files={"b.mtx": ARRAY + "3 1\n1\ntwo\n3\n"}),
        # Memory: the message names the file and what could not be built.
        dict(bad_input("not-enough-memory-dense", ["linear", "a.mtx", "--solver", "dense"],
                       "a.mtx:2: not enough memory for the dense solver of 20000 unknowns "
                       "(3.2 GB)", files={"a.mtx": COORDINATE + "20000 20001 0\n"}),
             memory_limit=400 * 1000 * 1000),
        # Expressions.
        bad_input("expr-incomplete", ["root", "x +", "--secant", "--x0", "1", "--x1", "2",
                                      "--iter", "5", "--eps", "1e-9"],
                  "EXPR: Unexpected end of expression at position 4"),
        bad_input("expr-unknown-name", ["root", "y * 2", "--secant", "--x0", "1", "--x1", "2",
                                        "--iter", "5", "--eps", "1e-9"],
                  'EXPR: Unexpected token "y" found at position 0.'),
        bad_input("expr-parenthesis", ["root", "sin(x", "--secant", "--x0", "1", "--x1", "2",
                                       "--iter", "5", "--eps", "1e-9"],
                  "EXPR: Missing parenthesis"),
        bad_input("expr-two", ["root", "x, 2", "--secant", "--x0", "1", "--x1", "2",
                               "--iter", "5", "--eps", "1e-9"],
                  "EXPR: expected one expression, found 2 separated by commas"),
        bad_input("expr-empty", ["root", "", "--secant", "--x0", "1", "--x1", "2",
                                 "--iter", "5", "--eps", "1e-9"], "EXPR: Expression is empty."),
        # Command lines.
        bad_input("root-no-method", ["root", "x", "--iter", "5", "--eps", "1e-9"],
                  "root needs an interval (--bracket A B), a search (--start, --step, --count) or "
                  "--secant with --x0 and --x1 (see quenmar-solve root --help)"),
        bad_input("root-bracketed-without-interval", ["root", "x", "--bracketed"],
                  "--bracketed needs --bracket A B, or --start, --step and --count for the search "
                  "(see quenmar-solve root --help)"),
        bad_input("root-bracket-and-search", ["root", "x", "--bracket", "0", "1", "--start", "0",
                                              "--step", "1", "--count", "3"],
                  "--bracket excludes --start (see quenmar-solve root --help)"),
        bad_input("root-bracket-with-bisect", ["root", "x", "--bisect", "--bracket", "0", "1"],
                  "--bisect requires --start (see quenmar-solve root --help)"),
        bad_input("root-bracket-one-end", ["root", "x", "--bracket", "0"],
                  "--bracket: At least 2 required but received 1 (see quenmar-solve root --help)"),
        bad_input("root-bracket-equal-ends", ["root", "x", "--bracket", "1", "1"],
                  "--bracket: the two ends are equal (1); an interval needs two different ends"),
        bad_input("root-search-incomplete", ["root", "x", "--start", "0", "--step", "1"],
                  "--start requires --count (see quenmar-solve root --help)"),
        # A step of 0 would evaluate the start point again and again.
        bad_input("root-step-zero", ["root", "x", "--start", "0", "--step", "0", "--count", "20"],
                  "--step: '0' is zero; the search needs a step other than 0"),
        bad_input("root-step-zero-bisect", ["root", "x", "--bisect", "--start", "0", "--step",
                                            "-0", "--count", "20"],
                  "--step: '-0' is zero; the search needs a step other than 0"),
        bad_input("root-no-expression", ["root", "--secant", "--x0", "0", "--x1", "1", "--iter",
                                         "5", "--eps", "1e-9"],
                  "root needs f(x): give EXPR or --expr EXPR (see quenmar-solve root --help)"),
        bad_input("root-two-expressions", secant + ["--expr", "x"],
                  "EXPR excludes --expr (see quenmar-solve root --help)"),
        bad_input("root-count-negative", ["root", "x", "--bisect", "--start", "0", "--step", "1",
                                          "--count", "-3", "--iter", "5", "--eps", "1e-9"],
                  "--count: '-3' is negative; the search needs a number of steps of 0 or more"),
        bad_input("root-iter-negative", ["root", "x", "--secant", "--x0", "0", "--x1", "1",
                                         "--iter", "-5", "--eps", "1e-9"],
                  "--iter: '-5' is negative; an iteration limit is 0 or more"),
        bad_input("root-eps-negative", ["root", "x", "--secant", "--x0", "0", "--x1", "1",
                                        "--iter", "5", "--eps", "-1"],
                  "--eps: '-1' is negative; a tolerance is 0 or more"),
        bad_input("root-ftol-negative", secant + ["--ftol", "-1e-3"],
                  "--ftol: '-1e-3' is negative; give a bound of 0 or more, or inf to switch the "
                  "check off"),
        bad_input("root-ftol-nan", secant + ["--ftol", "nan"],
                  "--ftol: 'nan' is not a finite number"),
        bad_input("root-step-infinite", ["root", "x", "--bisect", "--start", "0", "--step", "inf",
                                         "--count", "1", "--iter", "5", "--eps", "1e-9"],
                  "--step: 'inf' is not a finite number"),
        bad_input("linear-max-residual-negative", ["linear", TRI_AUGMENTED, "--max-residual",
                                                   "-1"],
                  "--max-residual: '-1' is negative; give a bound of 0 or more, or inf to switch "
                  "the check off"),
        bad_input("linear-max-residual-text", ["linear", TRI_AUGMENTED, "--max-residual",
                                               "small"],
                  "--max-residual: 'small' is not a number"),
        bad_input("no-rcond-with-min-rcond", ["linear", TRI_AUGMENTED, "--no-rcond",
                                              "--min-rcond", "1e-12"],
                  "--min-rcond excludes --no-rcond (see quenmar-solve linear --help)"),
        bad_input("root-two-methods", ["root", "x", "--bisect", "--secant", "--start", "0",
                                       "--step", "1", "--count", "1", "--x0", "0", "--x1", "1",
                                       "--iter", "5", "--eps", "1e-9"],
                  "--bisect excludes --secant (see quenmar-solve root --help)"),
        bad_input("root-bisect-incomplete", ["root", "x", "--bisect", "--start", "0", "--count",
                                             "1", "--iter", "5", "--eps", "1e-9"],
                  "--bisect requires --step (see quenmar-solve root --help)"),
        bad_input("root-option-of-other-method", ["root", "x", "--secant", "--x0", "0", "--x1",
                                                  "1", "--start", "0", "--iter", "5", "--eps",
                                                  "1e-9"],
                  "--secant excludes --start (see quenmar-solve root --help)"),
        bad_input("root-count-fraction", ["root", "x", "--bisect", "--start", "0", "--step", "1",
                                          "--count", "1.5", "--iter", "5", "--eps", "1e-9"],
                  "--count: '1.5' is not a whole number"),
        bad_input("root-iter-range", ["root", "x", "--secant", "--x0", "0", "--x1", "1",
                                      "--iter", "2147483648", "--eps", "1e-9"],
                  "--iter: '2147483648' out of range (-2147483648 to 2147483647)"),
        bad_input("root-eps-text", ["root", "x", "--secant", "--x0", "0", "--x1", "1",
                                    "--iter", "5", "--eps", "small"],
                  "--eps: 'small' is not a number"),
        bad_input("root-eps-hex", ["root", "x", "--secant", "--x0", "0", "--x1", "1",
                                   "--iter", "5", "--eps", "0x10"],
                  "--eps: '0x10' is not a number"),
        bad_input("root-start-nan", ["root", "x", "--bisect", "--start", "nan", "--step", "1",
                                     "--count", "1", "--iter", "5", "--eps", "1e-9"],
                  "--start: 'nan' is not a finite number"),
        bad_input("root-x1-overflow", ["root", "x", "--secant", "--x0", "0", "--x1", "1e999",
                                       "--iter", "5", "--eps", "1e-9"],
                  "--x1: '1e999' out of range"),
        bad_input("linear-solver-name", ["linear", TRI, "--solver", "lu"],
                  "--solver: lu not in {auto,dense,sparse,pivoting} (see quenmar-solve linear --help)"),
        bad_input("linear-no-file", ["linear"],
                  "FILE is required (see quenmar-solve linear --help)"),
        bad_input("unknown-command", ["solve"],
                  "The following argument was not expected: solve (see quenmar-solve --help)"),
    ]


def progress_cases():
    bar = "\r[" + "#" * 15 + " " * 15 + "]  50%  1/2"
    full = "\r[" + "#" * 30 + "] 100%  2/2\n"
    # Over 4 MB of comments before a small system: read with a progress line on a terminal.
    large = {"a.mtx": COORDINATE + ("%" + "x" * 999 + "\n") * 4500 + "1 2 2\n1 1 2\n1 2 4\n"}
    return [
        # Standard error is a pipe: no bar, not even a carriage return.
        solved("absent-on-pipe", ["linear", TRI, "--rhs", TRI_RHS, "--solver", "dense"],
               "1\n2\n3\n", residual_ok("dense", rcond=RCOND_TRI)),
        solved("absent-on-pipe-with-message", ["linear", DEPENDENT], "2\n0\n",
               DENSE_PIVOT_22_LINES + SINGULAR_LINES
               + residual_ok("dense", auto=True, rcond="0")),
        # Standard error is a terminal: the bar, broken off for the message that arrives during
        # the second step and drawn again after it; standard output unchanged. Then the bar of
        # the factorisation for the condition estimate, which stops at the singular column; its
        # message is not shown.
        dict(solved("shown-on-terminal", ["linear", DEPENDENT], "2\n0\n",
                    bar + "\n" + DENSE_PIVOT_22_LINES + full
                    + "\rcondition estimate [" + "#" * 15 + " " * 15 + "]  50%  1/2\n"
                    + SINGULAR_LINES + residual_ok("dense", auto=True, rcond="0")),
             terminal=True),
        dict(solved("shown-on-terminal-three-steps", ["linear", TRI, "--rhs", TRI_RHS],
                    "1\n2\n3\n",
                    "\r[##########                    ]  33%  1/3"
                    "\r[####################          ]  66%  2/3"
                    "\r[##############################] 100%  3/3\n"
                    "\rcondition estimate [##########                    ]  33%  1/3"
                    "\rcondition estimate [####################          ]  66%  2/3"
                    "\rcondition estimate [##############################] 100%  3/3\n"
                    + residual_ok("dense", auto=True, rcond=RCOND_TRI)), terminal=True),
        # The sparse solver has no progress to report.
        dict(solved("none-for-sparse", ["linear", TRI, "--rhs", TRI_RHS, "--solver", "sparse"],
                    "1\n2\n3\n", residual_ok("sparse")), terminal=True),
        # Reading a large file: whole megabytes, the last one drawn with the end of the file.
        {"name": "reading-on-terminal", "args": ["linear", "a.mtx"], "files": large,
         "status": 0, "stdout": "2\n", "terminal": True,
         "stderr_contains": ["\rreading a.mtx [" + "#" * 6 + " " * 24 + "]  20%  1/5 MB",
                             "\rreading a.mtx [" + "#" * 30 + "] 100%  5/5 MB\n\r[",
                             residual_ok("dense", auto=True, rcond="1")]},
        solved("reading-on-pipe", ["linear", "a.mtx"], "2\n",
               residual_ok("dense", auto=True, rcond="1"), files=large),
    ]


def output_cases():
    return [
        # A full disk: the results are lost, and the program says so.
        {"name": "full-disk", "args": ["linear", TRI_AUGMENTED], "stdout_to": "/dev/full",
         "status": 2, "stderr": residual_ok("dense", auto=True, rcond=RCOND_TRI)
         + "quenmar-solve: cannot write to standard output: No space left on device\n"},
        {"name": "full-disk-help", "args": ["--help"], "stdout_to": "/dev/full", "status": 2,
         "stderr": "quenmar-solve: cannot write to standard output: No space left on device\n"},
        # The reader has gone: the system stops the program (SIGPIPE), or, where SIGPIPE is
        # ignored, the program ends quietly with status 2.
        {"name": "reader-gone", "args": ["linear", TRI_AUGMENTED], "stdout_closed": "default",
         "status": -13, "stderr": ""},
        {"name": "reader-gone-sigpipe-ignored", "args": ["linear", TRI_AUGMENTED],
         "stdout_closed": "ignore", "status": 2,
         "stderr": residual_ok("dense", auto=True, rcond=RCOND_TRI)},
    ]


def program_cases(version):
    demo_stderr = (root_solved("bisection", "6.7546e-13", "1.4142135623733338", 43)
                   + root_solved("secant", "0", "0.73908513321516067", 18) + LN_FAILED)
    return [
        solved("version", ["--version"], "quenmar-solve " + version + "\n", ""),
        {"name": "help", "args": ["--help"], "status": 0, "stderr": "",
         "stdout_contains": ["Usage: quenmar-solve [OPTIONS] [SUBCOMMAND]", "  linear ",
                             "  root ", "  demo ", "Exit status: 0 solved (and the answer "
                             "checked), 1 not solved or not accurate, 2 bad input or output "
                             "that could not be written."]},
        {"name": "help-root", "args": ["root", "--help"], "status": 0, "stderr": "",
         "stdout_contains": ["Usage: quenmar-solve root [OPTIONS] [EXPR]", "--bisect",
                             "--secant", "--start", "--step", "--count", "--x0", "--x1", "--iter",
                             "--eps", "--ftol", "--expr", "--bracket", "--bracketed",
                             # The defaults are stated.
                             "default 100", "(bracketed, default 0: to rounding)",
                             "(bisection, default 1e-12)", "(secant, default 1e-12)"]},
        # The positional shows its name once.
        {"name": "help-linear", "args": ["linear", "--help"], "status": 0, "stderr": "",
         "stdout_contains": ["Usage: quenmar-solve linear [OPTIONS] FILE", "  FILE REQUIRED  ",
                             "--solver", "--max-residual", "--rhs", "--json"]},
        solved("demo", ["demo"], DEMO_STDOUT, demo_stderr),
        solved("no-arguments-runs-demo", [], DEMO_STDOUT, demo_stderr),
    ]


def groups(version):
    table = {
        "linear": linear_cases(),
        "root": root_cases(),
        "json": json_cases(),
        "errors": error_cases(),
        "progress": progress_cases(),
        "output": output_cases(),
        "program": program_cases(version),
    }
    for name, group in table.items():
        names = [case["name"] for case in group]
        if len(names) != len(set(names)):
            raise ValueError("case names repeat in group " + name)
    return table
