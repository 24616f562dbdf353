"""The cases run_cases.py runs, by group. Each case: a name, the arguments, input files to write
into the work directory, and what must come out: the exit status, and stdout and stderr exactly
(or parts they must contain, or the JSON that stdout must parse into)."""

COORDINATE = "%%MatrixMarket matrix coordinate real general\n"
ARRAY = "%%MatrixMarket matrix array real general\n"
TRI = "examples/data/tridiagonal.mtx"
TRI_RHS = "examples/data/tridiagonal-rhs.mtx"
TRI_AUGMENTED = "examples/data/tridiagonal-augmented.mtx"
DEPENDENT = "examples/data/dependent.mtx"

DENSE_PIVOT_22 = "EQS:A22 value:0.000000   不能为零，方程组中有可能有等价方程,解方程失败!"
SPARSE_PIVOT_22 = "EQS:A22 : value:0.000000   不能为零，方程组中有可能有等价方程,解方程失败!"
NOT_SOLVED = "quenmar-solve: not solved\n"

BISECT_SQRT2 = ["x^2 - 2", "--bisect", "--start", "0", "--step", "1", "--count", "10",
                "--eps", "1e-9"]
SECANT_SQRT2 = ["x^2 - 2", "--secant", "--x0", "1", "--x1", "2", "--eps", "1e-9"]
SECANT_LN = ["ln(x) + 1", "--secant", "--x0", "3", "--x1", "4", "--iter", "50", "--eps", "1e-12"]
LN_FAILURE = ("数学函数出现异常!\n"
              "quenmar-solve: f cannot be evaluated at x = -4.2949011760886293: domain error\n")

# x1 + x2 = 2 twice, with a zero pivot in the second equation before the solve.
ZERO_DIAGONAL = COORDINATE + "2 3 4\n1 1 1\n1 3 2\n2 1 1\n2 3 2\n"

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


def solved(name, args, stdout, stderr="", files=None):
    return {"name": name, "args": args, "files": files or {}, "status": 0, "stdout": stdout,
            "stderr": stderr}


def not_solved(name, args, stderr, files=None):
    return {"name": name, "args": args, "files": files or {}, "status": 1, "stdout": "",
            "stderr": stderr + NOT_SOLVED}


def bad_input(name, args, message, files=None):
    return {"name": name, "args": args, "files": files or {}, "status": 2, "stdout": "",
            "stderr": "quenmar-solve: " + message + "\n"}


def json_case(name, args, status, expected):
    return {"name": name, "args": args + ["--json"], "status": status, "json": expected}


def linear_cases():
    cases = []
    for solver in ("dense", "sparse"):
        s = ["--solver", solver]
        cases += [
            solved("rhs-file-" + solver, ["linear", TRI, "--rhs", TRI_RHS] + s, "1\n2\n3\n"),
            solved("augmented-array-" + solver, ["linear", TRI_AUGMENTED] + s, "1\n2\n3\n"),
            # A coordinate right-hand side may leave out its zeros.
            solved("coordinate-rhs-" + solver, ["linear", "a.mtx", "--rhs", "b.mtx"] + s,
                   "0\n-0.25\n",
                   files={"a.mtx": COORDINATE + "2 2 2\n1 1 2\n2 2 -4\n",
                          "b.mtx": COORDINATE + "2 1 1\n2 1 1\n"}),
            # CRLF line ends, blank lines, comments between entries, signs and exponents.
            solved("lenient-layout-" + solver, ["linear", "a.mtx"] + s, "1\n3\n",
                   files={"a.mtx": ("%%MatrixMarket MATRIX Coordinate REAL General\r\n"
                                    "% comment\r\n\r\n  2   3 6 \r\n"
                                    "1 1 +2.0\r\n% between entries\r\n\r\n1 2 1\r\n"
                                    "1 3 5e0\r\n2 1 1\r\n2 2 3.\r\n2 3 .1e2")}),
        ]
    cases += [
        solved("default-solver-is-dense", ["linear", DEPENDENT], "2\n0\n", DENSE_PIVOT_22 + "\n"),
        # The dense solver replaces the zero pivot and goes on; the sparse one stops.
        solved("dependent-dense", ["linear", DEPENDENT, "--solver", "dense"], "2\n0\n",
               DENSE_PIVOT_22 + "\n"),
        not_solved("dependent-sparse", ["linear", DEPENDENT, "--solver", "sparse"],
                   SPARSE_PIVOT_22 + "\n"),
        # x1 + 2 x2 = 3 and 2 x1 + 4 x2 = 7: no solution, yet the dense solver reports one.
        solved("contradictory-dense", ["linear", "a.mtx"], "-19999999999997\n10000000000000\n",
               DENSE_PIVOT_22 + "\n",
               files={"a.mtx": ARRAY + "2 3\n1\n2\n2\n4\n3\n7\n"}),
        not_solved("zero-diagonal-dense", ["linear", "a.mtx"],
                   "EQS:A22不能为零\nEQS:数据有问题\n", files={"a.mtx": ZERO_DIAGONAL}),
        not_solved("zero-diagonal-sparse", ["linear", "a.mtx", "--solver", "sparse"],
                   "EQS:Aii不能为零\nEQS:数据有问题\n", files={"a.mtx": ZERO_DIAGONAL}),
        # The largest system the sparse solver takes is read and handed to it.
        not_solved("at-sparse-limit", ["linear", "a.mtx", "--solver", "sparse"],
                   "EQS:Aii不能为零\nEQS:数据有问题\n",
                   files={"a.mtx": COORDINATE + "59999 60000 1\n59999 60000 1\n"}),
    ]
    return cases


def root_cases():
    return [
        # The 30th midpoint is the first with |f| <= 1e-9.
        solved("bisect-sqrt2", ["root"] + BISECT_SQRT2 + ["--iter", "30"],
               "1.4142135623842478\n"),
        not_solved("bisect-limit", ["root"] + BISECT_SQRT2 + ["--iter", "29"],
                   "完成指定的递归次数扔不能求解\n"),
        solved("bisect-grid-root", ["root", "x - 2", "--bisect", "--start", "0", "--step", "1",
                                    "--count", "5", "--iter", "50", "--eps", "1e-9"], "2\n"),
        solved("bisect-negative-start", ["root", "x + 3", "--bisect", "--start", "-1", "--step",
                                         "1", "--count", "5", "--iter", "50", "--eps", "1e-9"],
               "-3\n"),
        not_solved("bisect-no-interval", ["root", "x^2 - 2", "--bisect", "--start", "0", "--step",
                                          "1", "--count", "1", "--iter", "50", "--eps", "1e-9"],
                   "方程没有找到有根区间\n"),
        # 1/(x - 1) divides by zero at the first midpoint, though 0*atan(...) is finite there.
        not_solved("bisect-division-by-zero",
                   ["root", "x^2 - 2 + 0*atan(1/(x-1))", "--bisect", "--start", "0", "--step",
                    "2", "--count", "5", "--iter", "50", "--eps", "1e-9"],
                   "在求解时,数学函数发生异常\n"
                   "quenmar-solve: f cannot be evaluated at x = 1: division by zero\n"),
        not_solved("bisect-nan", ["root", "x^2 - 2 + 0/(x-1)", "--bisect", "--start", "0",
                                  "--step", "2", "--count", "5", "--iter", "50", "--eps", "1e-9"],
                   "在求解时,数学函数发生异常\n"
                   "quenmar-solve: f cannot be evaluated at x = 1: domain error\n"),
        # f undefined at the start point: the search itself fails.
        not_solved("bisect-undefined-at-start",
                   ["root", "sqrt(x) - 2", "--bisect", "--start", "-1", "--step", "1", "--count",
                    "10", "--iter", "50", "--eps", "1e-9"],
                   "方程没有找到有根区间\n"
                   "quenmar-solve: f cannot be evaluated at x = -1: domain error\n"),
        solved("secant-sqrt2", ["root"] + SECANT_SQRT2 + ["--iter", "5"], "1.4142135623730954\n"),
        not_solved("secant-limit-silent", ["root"] + SECANT_SQRT2 + ["--iter", "4"], ""),
        not_solved("secant-equal-points", ["root", "x - 2", "--secant", "--x0", "1", "--x1", "1",
                                           "--iter", "5", "--eps", "1e-9"],
                   "除数为零,失败退出!\n"),
        not_solved("secant-domain", ["root"] + SECANT_LN, LN_FAILURE),
        not_solved("secant-infinite", ["root", "exp(x) - 2", "--secant", "--x0", "800", "--x1",
                                       "801", "--iter", "50", "--eps", "1e-9"],
                   "数学函数出现异常!\n"
                   "quenmar-solve: f cannot be evaluated at x = 801: the value is infinite\n"),
        solved("secant-cosine", ["root", "cos(x) - x", "--secant", "--x0", "0", "--x1", "1",
                                 "--iter", "50", "--eps", "1e-12"], "0.73908513321516067\n"),
        # An expression that begins with a minus sign follows "--".
        solved("expression-after-dashes", ["root", "--secant", "--x0", "0", "--x1", "1",
                                           "--iter", "50", "--eps", "1e-12", "--", "-x + 2"],
               "2\n"),
        # Decimal only: "010" is ten, not octal eight.
        solved("leading-zero-is-decimal", ["root", "x - 10", "--bisect", "--start", "0",
                                           "--step", "1", "--count", "010", "--iter", "5",
                                           "--eps", "1e-9"], "10\n"),
    ]


def json_cases():
    return [
        json_case("linear-solved", ["linear", TRI, "--rhs", TRI_RHS], 0,
                  {"result": 1, "x": [1, 2, 3], "messages": []}),
        json_case("linear-solved-with-message", ["linear", DEPENDENT], 0,
                  {"result": 1, "x": [2, 0], "messages": [DENSE_PIVOT_22]}),
        json_case("linear-failed", ["linear", DEPENDENT, "--solver", "sparse"], 1,
                  {"result": 0, "x": None, "messages": [SPARSE_PIVOT_22]}),
        dict(json_case("linear-two-messages", ["linear", "a.mtx", "--solver", "sparse"], 1,
                       {"result": 0, "x": None,
                        "messages": ["EQS:Aii不能为零", "EQS:数据有问题"]}),
             files={"a.mtx": ZERO_DIAGONAL}),
        dict(json_case("linear-huge-values", ["linear", "a.mtx"], 0,
                       {"result": 1, "x": [-19999999999997.0, 1e13],
                        "messages": [DENSE_PIVOT_22]}),
             files={"a.mtx": ARRAY + "2 3\n1\n2\n2\n4\n3\n7\n"}),
        json_case("root-solved", ["root"] + BISECT_SQRT2 + ["--iter", "30"], 0,
                  {"result": 1, "x": 1.4142135623842478, "messages": []}),
        json_case("root-failed", ["root"] + SECANT_LN, 1,
                  {"result": 0, "x": None, "messages": ["数学函数出现异常!"]}),
        # The messages are written as UTF-8 text, not as \u escapes; messages still reach stderr.
        {"name": "raw-utf8", "args": ["linear", DEPENDENT, "--json"], "status": 0,
         "stdout": '{"result":1,"x":[2,0],"messages":["' + DENSE_PIVOT_22 + '"]}\n',
         "stderr": DENSE_PIVOT_22 + "\n"},
    ]


def error_cases():
    limit = "the right-hand side as its last column, or 3 x 3 and --rhs"
    header = "'%%MatrixMarket matrix coordinate|array real general'"
    return [
        # Files that cannot be read.
        bad_input("missing-file", ["linear", "nope.mtx"],
                  "cannot open 'nope.mtx': No such file or directory"),
        bad_input("missing-rhs-file", ["linear", TRI, "--rhs", "nope.mtx"],
                  "cannot open 'nope.mtx': No such file or directory"),
        bad_input("empty-rhs-name", ["linear", TRI_AUGMENTED, "--rhs", ""],
                  TRI_AUGMENTED + ":4: the matrix is 3 x 4; with --rhs it must be square"),
        bad_input("directory", ["linear", "examples"], "examples:1: cannot read: Is a directory"),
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
        bad_input("header-field", ["linear", "a.mtx"],
                  "a.mtx:1: unsupported field 'complex'; only 'real' is read",
                  files={"a.mtx": "%%MatrixMarket matrix coordinate complex general\n"}),
        bad_input("header-symmetry", ["linear", "a.mtx"],
                  "a.mtx:1: unsupported symmetry 'symmetric'; only 'general' is read",
                  files={"a.mtx": "%%MatrixMarket matrix coordinate real symmetric\n"}),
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
        bad_input("above-dense-limit", ["linear", "a.mtx"],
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
        bad_input("entry-column", ["linear", "a.mtx"],
                  "a.mtx:3: malformed entry; column '-1' is not a whole number",
                  files={"a.mtx": COORDINATE + "2 3 1\n1 -1 1\n"}),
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
                  "root needs a method: --bisect or --secant (see quenmar-solve root --help)"),
        bad_input("root-two-methods", ["root", "x", "--bisect", "--secant", "--start", "0",
                                       "--step", "1", "--count", "1", "--x0", "0", "--x1", "1",
                                       "--iter", "5", "--eps", "1e-9"],
                  "--bisect excludes --secant (see quenmar-solve --help)"),
        bad_input("root-bisect-incomplete", ["root", "x", "--bisect", "--start", "0", "--count",
                                             "1", "--iter", "5", "--eps", "1e-9"],
                  "--bisect requires --step (see quenmar-solve --help)"),
        bad_input("root-option-of-other-method", ["root", "x", "--secant", "--x0", "0", "--x1",
                                                  "1", "--start", "0", "--iter", "5", "--eps",
                                                  "1e-9"],
                  "--start requires --bisect (see quenmar-solve --help)"),
        bad_input("root-no-eps", ["root", "x", "--secant", "--x0", "0", "--x1", "1", "--iter",
                                  "5"], "--eps is required (see quenmar-solve --help)"),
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
                  "--solver: lu not in {dense,sparse} (see quenmar-solve --help)"),
        bad_input("linear-no-file", ["linear"], "FILE is required (see quenmar-solve --help)"),
        bad_input("unknown-command", ["solve"],
                  "The following argument was not expected: solve (see quenmar-solve --help)"),
    ]


def progress_cases():
    bar = "\r[" + "#" * 15 + " " * 15 + "]  50%  1/2"
    full = "\r[" + "#" * 30 + "] 100%  2/2\n"
    return [
        # Standard error is a pipe: no bar, not even a carriage return.
        solved("absent-on-pipe", ["linear", TRI, "--rhs", TRI_RHS, "--solver", "dense"],
               "1\n2\n3\n", ""),
        solved("absent-on-pipe-with-message", ["linear", DEPENDENT], "2\n0\n",
               DENSE_PIVOT_22 + "\n"),
        # Standard error is a terminal: the bar, broken off for the message that arrives during
        # the second step and drawn again after it; standard output unchanged.
        dict(solved("shown-on-terminal", ["linear", DEPENDENT], "2\n0\n",
                    bar + "\n" + DENSE_PIVOT_22 + "\n" + full), terminal=True),
        dict(solved("shown-on-terminal-three-steps", ["linear", TRI, "--rhs", TRI_RHS],
                    "1\n2\n3\n",
                    "\r[##########                    ]  33%  1/3"
                    "\r[####################          ]  66%  2/3"
                    "\r[##############################] 100%  3/3\n"), terminal=True),
        # The sparse solver has no progress to report.
        dict(solved("none-for-sparse", ["linear", TRI, "--rhs", TRI_RHS, "--solver", "sparse"],
                    "1\n2\n3\n", ""), terminal=True),
    ]


def program_cases(version):
    return [
        solved("version", ["--version"], "quenmar-solve " + version + "\n"),
        {"name": "help", "args": ["--help"], "status": 0, "stderr": "",
         "stdout_contains": ["Usage: quenmar-solve [OPTIONS] [SUBCOMMAND]", "  linear ",
                             "  root ", "  demo ", "Exit status: 0 solved, 1 not solved, "
                             "2 bad input."]},
        {"name": "help-root", "args": ["root", "--help"], "status": 0, "stderr": "",
         "stdout_contains": ["Usage: quenmar-solve root [OPTIONS] EXPR", "--bisect", "--secant",
                             "--start", "--step", "--count", "--x0", "--x1", "--iter", "--eps"]},
        solved("demo", ["demo"], DEMO_STDOUT, LN_FAILURE + NOT_SOLVED),
        solved("no-arguments-runs-demo", [], DEMO_STDOUT, LN_FAILURE + NOT_SOLVED),
    ]


def groups(version):
    table = {
        "linear": linear_cases(),
        "root": root_cases(),
        "json": json_cases(),
        "errors": error_cases(),
        "progress": progress_cases(),
        "program": program_cases(version),
    }
    for name, group in table.items():
        names = [case["name"] for case in group]
        if len(names) != len(set(names)):
            raise ValueError("case names repeat in group " + name)
    return table
