#!/usr/bin/env python3
"""Evaluations of f on the classic root-finding problems: CalcEquationQuJianChaZhiFa beside
scipy's brentq and bisect, on the same functions (evaluated by bench_root_evaluations, so that
all three meet the same doubles) and the same tolerances: each stops once the interval is no
wider than xtol + 4 DBL_EPSILON |x|. Prints a Markdown report.

    python3 bench/roots/compare_brentq.py --program build/bench/bench/roots/bench_root_evaluations
"""

import argparse
import collections
import statistics
import subprocess
import sys

import scipy
from scipy import optimize

EPS = sys.float_info.epsilon
RTOL = 4 * EPS


class Problems:
    """The problems of the program, with f evaluated by the program."""

    def __init__(self, program):
        listing = subprocess.run([program, "list"], check=True, capture_output=True, text=True)
        self.problems = []
        for line in listing.stdout.splitlines():
            name, a, b = line.split("\t")
            self.problems.append((name, float.fromhex(a), float.fromhex(b)))
        self.server = subprocess.Popen([program, "serve"], stdin=subprocess.PIPE,
                                       stdout=subprocess.PIPE, text=True, bufsize=1)

    def f(self, index):
        def value(x):
            self.server.stdin.write("%d %s\n" % (index, float(x).hex()))
            self.server.stdin.flush()
            return float.fromhex(self.server.stdout.readline())
        return value

    def close(self):
        self.server.stdin.close()
        self.server.wait()


def ours(program, tolerances):
    solved = subprocess.run([program, "solve"] + ["%r" % t for t in tolerances], check=True,
                            capture_output=True, text=True)
    result = {}
    for line in solved.stdout.splitlines():
        name, xtol, evaluations, x, ok = line.split("\t")
        result[(name, float.fromhex(xtol))] = (int(evaluations), float.fromhex(x), ok == "1")
    return result


def scipy_counts(solver, f, a, b, xtol):
    # scipy asks for xtol > 0: the smallest double stands for 0.
    root, info = solver(f, a, b, xtol=max(xtol, 5e-324), rtol=RTOL, maxiter=5000,
                        full_output=True, disp=False)
    return info.function_calls, root, info.converged


def family(name):
    return name.split(" ")[0] if name.startswith("aps") else name


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--program", default="build/bench/bench/roots/bench_root_evaluations")
    parser.add_argument("--xtol", type=float, nargs="+", default=[1e-6, 2e-12, 0.0])
    parser.add_argument("--per-family", action="store_true", help="medians for each family")
    args = parser.parse_args()

    problems = Problems(args.program)
    mine = ours(args.program, args.xtol)
    print("scipy %s; %d problems; each stops at width <= xtol + 4 eps |x|\n"
          % (scipy.__version__, len(problems.problems)))
    print("| xtol | median: ours | brentq | bisect | mean: ours | brentq | bisect "
          "| ours > brentq | ours > bisect | most ours / bisect |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    per_family = {}
    disagreements = []
    for xtol in args.xtol:
        rows = []
        for index, (name, a, b) in enumerate(problems.problems):
            f = problems.f(index)
            brentq = scipy_counts(optimize.brentq, f, a, b, xtol)
            bisect = scipy_counts(optimize.bisect, f, a, b, xtol)
            evaluations, x, ok = mine[(name, xtol)]
            if not ok:
                disagreements.append("%s xtol %g: ours failed" % (name, xtol))
            # All three end at the same root, within twice the tolerance; or where f is flat
            # to rounding (x e^(-1/x^2) is 0 on a stretch), ours has no larger |f| than theirs.
            bound = 2 * (xtol + RTOL * abs(x))
            if abs(x - brentq[1]) > bound and abs(x - bisect[1]) > bound:
                if abs(f(x)) > max(abs(f(brentq[1])), abs(f(bisect[1]))):
                    disagreements.append("%s xtol %g: ours %r, brentq %r, bisect %r"
                                         % (name, xtol, x, brentq[1], bisect[1]))
            rows.append((name, evaluations, brentq[0], bisect[0]))
        column = list(zip(*rows))
        worst = max(r[1] / r[3] for r in rows)
        print("| %g | %g | %g | %g | %.1f | %.1f | %.1f | %d | %d | %.2f |" % (
            xtol, statistics.median(column[1]), statistics.median(column[2]),
            statistics.median(column[3]), statistics.mean(column[1]),
            statistics.mean(column[2]), statistics.mean(column[3]),
            sum(1 for r in rows if r[1] > r[2]), sum(1 for r in rows if r[1] > r[3]), worst))
        groups = collections.OrderedDict()
        for row in rows:
            groups.setdefault(family(row[0]), []).append(row)
        per_family[xtol] = groups
    if args.per_family:
        for xtol, groups in per_family.items():
            print("\nxtol %g, medians per family:\n" % xtol)
            print("| problem | cases | ours | brentq | bisect |")
            print("|---|---|---|---|---|")
            for name, rows in groups.items():
                column = list(zip(*rows))
                print("| %s | %d | %g | %g | %g |" % (
                    name, len(rows), statistics.median(column[1]),
                    statistics.median(column[2]), statistics.median(column[3])))
    problems.close()
    if disagreements:
        print("\nRoots that differ:\n")
        for line in disagreements:
            print("- " + line)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
