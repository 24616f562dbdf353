"""One equation f(x) = 0: bisection and the secant method, f any Python callable."""
import ctypes

from . import _errors
from ._errors import QE_ERROR_ABORTED
from ._library import FUNCTION, lib


class _Function:
    """f as the library calls it: an exception raised by f ends the solve (qe_equation_abort)
    and is kept for the solve to raise unchanged."""

    def __init__(self, f):
        self.error = None

        def evaluate(x, user, equation):
            try:
                return float(f(x))
            except BaseException as error:  # KeyboardInterrupt too: it ends the solve
                self.error = error
                lib.qe_equation_abort(equation)
                return 0.0

        self.function = FUNCTION(evaluate)


def _run(create, solve, destroy, f, arguments, what):
    function = _Function(f)
    status = ctypes.c_int(0)
    handle = create(*arguments, function.function, None, ctypes.byref(status))
    if not handle:
        raise _errors.error(status.value, what)
    try:
        x = ctypes.c_double(0.0)
        _errors.discard_messages()
        if not solve(handle, ctypes.byref(x)):
            status = lib.qe_last_status()
            if status == QE_ERROR_ABORTED and function.error is not None:
                _errors.discard_messages()
                raise function.error
            raise _errors.error(status, what)
        _errors.warn_messages()
        return x.value
    finally:
        destroy(handle)


def bisect(f, start, step, count, maxiter=100, eps=1e-9):
    """A root of f by bisection (the library's CalcEquationErFenFa).

    Searches outward from ``start`` in steps of ``step``, up to ``count`` steps on each side, for
    a zero or a sign change of f, then halves that interval until |f(mid)| <= eps, evaluating at
    most ``maxiter`` midpoints. Raises SolveFailed with the library's message when no interval is
    found or the limit is reached; an exception raised by f ends the solve and is raised
    unchanged.
    """
    return _run(lib.qe_bisection_create, lib.qe_bisection_clac_value, lib.qe_bisection_destroy,
                f, (start, step, count, maxiter, eps), "bisect")


def secant(f, x0, x1, maxiter=100, eps=1e-9):
    """A root of f by the secant method (the library's CalcEquationXuanQueFa), from x0 and x1,
    until a step changes x by at most ``eps``; at most max(maxiter, 0) + 1 steps. Raises
    SolveFailed when the limit is reached (no message) or a divisor is zero; an exception raised
    by f ends the solve and is raised unchanged.
    """
    return _run(lib.qe_secant_create, lib.qe_secant_clac_value, lib.qe_secant_destroy, f,
                (x0, x1, maxiter, eps), "secant")
