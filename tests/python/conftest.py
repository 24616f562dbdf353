"""What the package's tests share: the C++ reference program and small problem makers."""
import os
import subprocess

import numpy as np
import pytest


class Reference:
    """Runs the C++ reference program (ReferenceSolver.cpp) on one problem."""

    def __init__(self, program):
        self.program = program

    def _run(self, text):
        done = subprocess.run([self.program], input=text, capture_output=True, text=True,
                              check=True)
        words = done.stdout.split()
        if words[0] == "fail":
            return ("fail", int(words[1]))
        return np.array([float.fromhex(word) for word in words[1:]])

    def dense(self, a, b, solver="dense"):
        """solver: "dense" or "pivoting"."""
        n = len(b)
        rows = [" ".join(float(v).hex() for v in list(a[i]) + [b[i]]) for i in range(n)]
        return self._run(f"{solver} {n}\n" + "\n".join(rows) + "\n")

    def sparse(self, n, entries):
        """entries: (i, j, value) in the library's numbering, in order."""
        lines = [f"{i} {j} {float(v).hex()}" for i, j, v in entries]
        return self._run(f"sparse {n} {len(lines)}\n" + "\n".join(lines) + "\n")

    def bisect(self, coefficients, start, step, count, maxiter, eps):
        poly = " ".join(float(c).hex() for c in coefficients)
        return self._run(f"bisect {float(start).hex()} {float(step).hex()} {count} {maxiter} "
                         f"{float(eps).hex()} {len(coefficients)} {poly}\n")

    def bracketed(self, coefficients, *parameters):
        """parameters: a, b, maxeval, xeps, eps; or start, step, count, maxeval, xeps, eps."""
        kind = "bracketed" if len(parameters) == 5 else "bracketed-search"
        integers = {2} if kind == "bracketed" else {2, 3}
        words = [str(p) if k in integers else float(p).hex() for k, p in enumerate(parameters)]
        poly = " ".join(float(c).hex() for c in coefficients)
        return self._run(f"{kind} {' '.join(words)} {len(coefficients)} {poly}\n")

    def secant(self, coefficients, x0, x1, maxiter, eps):
        poly = " ".join(float(c).hex() for c in coefficients)
        return self._run(f"secant {float(x0).hex()} {float(x1).hex()} {maxiter} "
                         f"{float(eps).hex()} {len(coefficients)} {poly}\n")


@pytest.fixture(scope="session")
def reference():
    program = os.environ.get("QUENMAR_REFERENCE")
    if not program:
        pytest.skip("QUENMAR_REFERENCE names no reference program (ctest sets it)")
    return Reference(program)


def horner(coefficients):
    """f(x) = (c0 x + c1) x + ..., evaluated as the reference program does."""
    def f(x):
        value = 0.0
        for c in coefficients:
            value = value * x + c
        return value
    return f


def random_system(n, seed, dominant=True):
    """A random n x n system; diagonally dominant unless asked otherwise."""
    generator = np.random.default_rng(seed)
    a = generator.uniform(-1.0, 1.0, (n, n))
    if dominant:
        a += np.diag(np.full(n, float(n)))
    return a, generator.uniform(-1.0, 1.0, n)


@pytest.fixture
def solver_settings():
    """Restores the thread count and the instruction-set cap after a test that changes them."""
    import quenmar
    yield
    quenmar.set_thread_count(0)
    quenmar.set_instruction_set_cap(None)
