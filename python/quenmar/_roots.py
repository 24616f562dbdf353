"""One equation f(x) = 0: bisection, the secant method and bracketed interpolation, f any Python
callable."""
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


def _run(create, solve, destroy, f, arguments, what, report=None):
    """Creates a solver for f, solves, frees it; `report(handle, error)` adds what the solver
    tells about its last solve to a failure."""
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
            error = _errors.error(status, what)
            if report is not None:
                report(handle, error)
            raise error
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


def _bracketed_report(handle, error):
    """What a failed bracketed solve came to: the evaluations of f, the last interval and the
    best estimate with f there (None where the solve had none)."""
    a, b = ctypes.c_double(), ctypes.c_double()
    error.evaluations = lib.qe_bracketed_get_fun_call_num(handle)
    found = lib.qe_bracketed_get_you_gen_qu_jian(handle, ctypes.byref(a), ctypes.byref(b))
    error.interval = (a.value, b.value) if found else None
    found = lib.qe_bracketed_get_best_value(handle, ctypes.byref(a), ctypes.byref(b))
    error.best = (a.value, b.value) if found else None


def bracketed(f, a, b, maxeval=100, xeps=0.0, eps=0.0):
    """A root of f within [a, b] by bracketed interpolation (the library's
    CalcEquationQuJianChaZhiFa: Brent's method, inverse quadratic interpolation or the secant,
    bisection where those fall behind), f of opposite signs at the ends.

    Stops when the interval is narrower than xeps beyond 4 DBL_EPSILON |x| (0: full precision)
    or |f| <= eps, after at most ``maxeval`` evaluations of f, the ends included. A failure
    raises SolveFailed with ``evaluations``, ``interval`` and ``best`` (x and f(x)) of the solve;
    an exception raised by f ends the solve and is raised unchanged.
    """
    return _run(lib.qe_bracketed_create, lib.qe_bracketed_clac_value, lib.qe_bracketed_destroy,
                f, (a, b, maxeval, xeps, eps), "bracketed", _bracketed_report)


def bracketed_search(f, start, step, count, maxeval=100, xeps=0.0, eps=0.0):
    """As bracketed(), within the interval that the bisection's outward search from ``start``
    finds (steps of ``step``, up to ``count`` on each side)."""
    return _run(lib.qe_bracketed_create_search, lib.qe_bracketed_clac_value,
                lib.qe_bracketed_destroy, f, (start, step, count, maxeval, xeps, eps),
                "bracketed_search", _bracketed_report)
