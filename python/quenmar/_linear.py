"""Linear systems: quenmar.solve and the solver classes for repeated solves."""
import ctypes

import numpy as np

from . import _errors
from ._errors import QE_ERROR_ABORTED, QE_ERROR_INVALID_ARGUMENT, InvalidArgument
from ._library import PROGRESS, lib

_status = lib.qe_last_status


def _fail(what):
    return _errors.error(_status(), what)


def _address(array):
    return array.__array_interface__["data"][0]


def _matrix(a, n=None):
    """A as a C-contiguous float64 square matrix."""
    a = np.ascontiguousarray(a, dtype=np.float64)
    if a.ndim != 2 or a.shape[0] != a.shape[1] or (n is not None and a.shape[0] != n):
        raise InvalidArgument(QE_ERROR_INVALID_ARGUMENT,
                              f"the matrix must be {n or 'n'} x {n or 'n'}, not {a.shape}")
    return a


def _vector(b, n):
    b = np.ascontiguousarray(b, dtype=np.float64)
    if b.shape != (n,):
        raise InvalidArgument(QE_ERROR_INVALID_ARGUMENT, f"b must hold {n} values, not {b.shape}")
    return b


class _Progress:
    """The progress callback of one system: calls the user's callable, and ends the solve when it
    raises, keeping the exception for the solve to raise."""

    def __init__(self, callback, handle, abort):
        self.callback = callback
        self.error = None

        def report(step, n, user):
            try:
                callback(step, n)
            except BaseException as error:  # KeyboardInterrupt too: it ends the solve
                self.error = error
                abort(handle)

        self.function = PROGRESS(report)


class _Functions:
    """The C functions of one dense-matrix solver, qe_<prefix>_*: the dense solver's and the
    others' that share its calls."""

    def __init__(self, prefix):
        for name in ("create", "destroy", "set_param", "get_param", "get_x", "set_system",
                     "get_solution", "calc_value", "reset_param", "set_progress_callback",
                     "abort"):
            setattr(self, name, getattr(lib, f"qe_{prefix}_{name}"))


_DENSE = _Functions("dense")


class _Handle:
    """The lifetime of a library handle: freed by close(), at the end of a with block, or when
    the object is collected. Subclasses set self._handle and say how to free it in _destroy."""

    _handle = None

    def close(self):
        """Frees the library's storage now rather than when the object is collected."""
        if self._handle:
            self._destroy(self._handle)
            self._handle = None

    def __del__(self):
        # A constructor that raised leaves no handle; at exit the library may be gone already.
        if self._handle and lib is not None:
            self.close()

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()

    def _live(self):
        if not self._handle:
            raise ValueError("the system is closed")
        return self._handle


class DenseSystem(_Handle):
    """A dense system of n linear equations, solved by Gauss-Jordan elimination without row
    exchanges (the library's CCalcEquGroupYueDangXiaoQuFa2).

    Entries use the library's numbering: equations i = 1..n, columns j = 1..n for the
    coefficients and j = 0 for the constant term. ``solve()`` eliminates in place: enter the
    system again (``set_system``) before solving it again.
    """

    _c = _DENSE

    def __init__(self, n, progress=None):
        status = ctypes.c_int(0)
        self._handle = self._c.create(n, ctypes.byref(status))
        if not self._handle:
            raise _errors.error(status.value, f"{type(self).__name__}({n})")
        self.n = n
        self._progress = None
        if progress is not None:
            self.progress = progress

    def _destroy(self, handle):
        self._c.destroy(handle)

    def _what(self, member):
        return f"{type(self).__name__}.{member}"

    @property
    def progress(self):
        """Called as progress(step, n) after each elimination step; an exception it raises ends
        the solve and leaves ``solve()``. None turns the reports off."""
        return self._progress.callback if self._progress else None

    @progress.setter
    def progress(self, callback):
        handle = self._live()
        if callback is None:
            self._c.set_progress_callback(handle, PROGRESS(), None)
            self._progress = None
            return
        progress = _Progress(callback, handle, self._c.abort)
        self._c.set_progress_callback(handle, progress.function, None)
        self._progress = progress

    def set_system(self, a, b):
        """A[i][j] = a[i - 1, j - 1] and A[i][0] = b[i - 1] for i, j = 1..n."""
        a = _matrix(a, self.n)
        b = _vector(b, self.n)
        if not self._c.set_system(self._live(), _address(a), self.n, _address(b)):
            raise _fail(self._what("set_system"))

    def set_param(self, i, j, value):
        """A[i][j] = value."""
        if not self._c.set_param(self._live(), i, j, value):
            raise _fail(self._what(f"set_param({i}, {j})"))

    def get_param(self, i, j):
        """A[i][j]."""
        value = ctypes.c_double()
        if not self._c.get_param(self._live(), i, j, ctypes.byref(value)):
            raise _fail(self._what(f"get_param({i}, {j})"))
        return value.value

    def get_x(self, i):
        """x_i of the last solve (0.0 before any)."""
        value = ctypes.c_double()
        if not self._c.get_x(self._live(), i, ctypes.byref(value)):
            raise _fail(self._what(f"get_x({i})"))
        return value.value

    def reset(self):
        """Sets every entry to 0.0."""
        self._c.reset_param(self._live())

    @property
    def solution(self):
        """x_1..x_n of the last solve, as a new array."""
        x = np.empty(self.n)
        if not self._c.get_solution(self._live(), _address(x)):
            raise _fail(self._what("solution"))
        return x

    def solve(self):
        """Eliminates and returns x; raises SolveFailed (zero diagonal, no unknowns) or the
        progress callback's exception."""
        handle = self._live()
        progress = self._progress
        if progress is not None:
            progress.error = None
        _errors.discard_messages()
        if not self._c.calc_value(handle):
            status = _status()
            if status == QE_ERROR_ABORTED and progress is not None and progress.error is not None:
                error, progress.error = progress.error, None
                _errors.discard_messages()
                raise error
            raise _errors.error(status, self._what("solve"))
        _errors.warn_messages()
        return self.solution


_PIVOTING = _Functions("pivoting")


class PivotingSystem(DenseSystem):
    """A dense system of n linear equations, solved by LU factorisation with partial pivoting
    (the library's CCalcEquGroupLieZhuYuanFa): for systems whose pivots would become zero or
    small without row exchanges.

    The same calls as DenseSystem, the progress callback reporting each step of the
    factorisation; ``solve()`` keeps the system as entered, so it may be solved again, and keeps
    the factors, so that ``resolve(b)`` solves for other constant terms without factorising
    again. A singular matrix raises SolveFailed (QE_MESSAGE_PIVOTING_ZERO_PIVOT).
    """

    _c = _PIVOTING

    def resolve(self, b):
        """x for the constant terms b with the factors of the last solve (A[i][0] = b[i - 1])."""
        b = _vector(b, self.n)
        handle = self._live()
        for i in range(self.n):
            if not self._c.set_param(handle, i + 1, 0, b[i]):
                raise _fail(self._what("resolve"))
        _errors.discard_messages()
        if not lib.qe_pivoting_recalc_value(handle):
            raise _fail(self._what("resolve"))
        return self.solution

    @property
    def row_order(self):
        """For each row of the factors, 1..n, the entered equation it holds (a numpy array)."""
        handle = self._live()
        order = np.empty(self.n, dtype=np.uintc)
        equation = ctypes.c_uint()
        for i in range(self.n):
            if not lib.qe_pivoting_get_row_order(handle, i + 1, ctypes.byref(equation)):
                raise _fail(self._what("row_order"))
            order[i] = equation.value
        return order

    def _factor_value(self, function, member):
        value = ctypes.c_double()
        if not function(self._live(), ctypes.byref(value)):
            raise _fail(self._what(member))
        return value.value

    @property
    def rcond(self):
        """The estimate of the reciprocal condition number in the 1-norm, 0.0 after a zero
        pivot."""
        return self._factor_value(lib.qe_pivoting_get_rcond, "rcond")

    @property
    def pivot_growth(self):
        """max |U| / max |A| of the last factorisation."""
        return self._factor_value(lib.qe_pivoting_get_pivot_growth, "pivot_growth")


class SparseSystem(_Handle):
    """A sparse system of n linear equations, each a map of its entries, solved by Gauss-Jordan
    elimination without row exchanges (the library's CCalcEquGroupYueDangXiaoQuFa). Only
    entries that are set exist; a zero pivot fails the solve.

    Entries use the library's numbering: equations i = 1..n, columns j = 1..n for the
    coefficients and j = 0 for the constant term.
    """

    def __init__(self, n):
        status = ctypes.c_int(0)
        self._handle = lib.qe_sparse_create(n, ctypes.byref(status))
        if not self._handle:
            raise _errors.error(status.value, f"SparseSystem({n})")
        self.n = n

    def _destroy(self, handle):
        lib.qe_sparse_destroy(handle)

    def set_entries(self, rows, columns, values):
        """A[rows[k]][columns[k]] = values[k] in order; a later duplicate overwrites. Raises
        InvalidArgument after storing the entries whose indexes are good."""
        rows = np.ascontiguousarray(rows, dtype=np.uintc)
        columns = np.ascontiguousarray(columns, dtype=np.uintc)
        values = np.ascontiguousarray(values, dtype=np.float64)
        count = len(values)
        if rows.shape != (count,) or columns.shape != (count,):
            raise InvalidArgument(QE_ERROR_INVALID_ARGUMENT,
                                  "rows, columns and values must have one length")
        if not lib.qe_sparse_set_entries(self._live(), _address(rows), _address(columns),
                                         _address(values), count):
            raise _errors.error(_status(), "SparseSystem.set_entries")

    def set_matrix(self, a, b):
        """The stored entries of a (a scipy sparse matrix or a dense array, whose nonzeros count
        as stored) as A[i][j], i, j = 1..n, and every b[i - 1] as A[i][0]."""
        rows, columns, values = _entries(a, self.n)
        b = _vector(b, self.n)
        every_row = np.arange(1, self.n + 1, dtype=np.uintc)
        self.set_entries(np.concatenate([rows + 1, every_row]),
                         np.concatenate([columns + 1, np.zeros(self.n, dtype=np.uintc)]),
                         np.concatenate([values, b]))

    def set_param(self, i, j, value):
        """A[i][j] = value (also 0.0, which is then a stored entry)."""
        if not lib.qe_sparse_set_param(self._live(), i, j, value):
            raise _fail(f"SparseSystem.set_param({i}, {j})")

    def get_param(self, i, j):
        """A[i][j]; raises SolveFailed when it is not stored."""
        value = ctypes.c_double()
        if not lib.qe_sparse_get_param(self._live(), i, j, ctypes.byref(value)):
            raise _fail(f"SparseSystem.get_param({i}, {j})")
        return value.value

    def get_x(self, i):
        """x_i of the last solve; raises SolveFailed when none is stored."""
        value = ctypes.c_double()
        if not lib.qe_sparse_get_x(self._live(), i, ctypes.byref(value)):
            raise _fail(f"SparseSystem.get_x({i})")
        return value.value

    def reset(self):
        """Discards every entry, solutions included."""
        lib.qe_sparse_reset_param(self._live())

    @property
    def solution(self):
        """x_1..x_n of the last solve, as a new array."""
        x = np.empty(self.n)
        if not lib.qe_sparse_get_solution(self._live(), _address(x)):
            raise _fail("SparseSystem.solution")
        return x

    def solve(self):
        """Eliminates in place and returns x; raises SolveFailed (zero diagonal, zero pivot, no
        unknowns)."""
        _errors.discard_messages()
        if not lib.qe_sparse_calc_value(self._live()):
            raise _fail("SparseSystem.solve")
        _errors.warn_messages()
        return self.solution


def _is_scipy_sparse(a):
    try:
        import scipy.sparse
    except ImportError:
        return False
    return scipy.sparse.issparse(a)


def _entries(a, n):
    """The stored entries of a as 0-based (rows, columns, values), one per place."""
    if _is_scipy_sparse(a):
        if a.shape != (n, n):
            raise InvalidArgument(QE_ERROR_INVALID_ARGUMENT,
                                  f"the matrix must be {n} x {n}, not {a.shape}")
        import scipy.sparse
        csr = scipy.sparse.csr_matrix(a, dtype=np.float64, copy=True)
        csr.sum_duplicates()
        coo = csr.tocoo()
        return coo.row.astype(np.uintc), coo.col.astype(np.uintc), coo.data
    a = _matrix(a, n)
    rows, columns = np.nonzero(a)
    return rows.astype(np.uintc), columns.astype(np.uintc), a[rows, columns]


def _solve_dense(a, b, c=_DENSE):
    """One solve from start to end with the solver whose C functions are `c`."""
    n = a.shape[0]
    status = ctypes.c_int(0)
    handle = c.create(n, ctypes.byref(status))
    if not handle:
        raise _errors.error(status.value, "solve")
    try:
        c.set_system(handle, _address(a), n, _address(b))
        if not c.calc_value(handle):
            raise _fail("solve")
        x = np.empty(n)
        c.get_solution(handle, _address(x))
    finally:
        c.destroy(handle)
    return x


def _solve_sparse(a, b, n):
    with SparseSystem(n) as system:
        system.set_matrix(a, b)
        return system.solve()


_METHODS = ("elimination", "pivoting", "sparse")


def solve(a, b, method=None):
    """Solves a x = b, as numpy.linalg.solve does, with the library's solvers.

    a: an n x n array, or a scipy sparse matrix. b: n values, or an n x k array whose columns are
    solved one after another. method: "elimination" (the dense Gauss-Jordan solver; the default
    for arrays), "pivoting" (LU with partial pivoting; the columns of b share one
    factorisation) or "sparse" (the sparse solver; the default for scipy sparse matrices). The
    first and the last exchange no rows: a zero diagonal raises SolveFailed, and a pivot that
    becomes zero raises SolveFailed ("sparse") or is replaced by 1e-13 with a QuenmarWarning
    ("elimination"). "pivoting" raises SolveFailed for a singular matrix only.

    The result is bit for bit what the library gives from C++ for the same system, whatever the
    thread count and instruction set.
    """
    sparse_input = _is_scipy_sparse(a)
    if method is None:
        method = "sparse" if sparse_input else "elimination"
    if method not in _METHODS:
        raise ValueError(f"method must be one of {', '.join(_METHODS)}, not {method!r}")
    if method != "sparse" and sparse_input:
        a = a.toarray()
    if method != "sparse":
        a = _matrix(a)
    n = a.shape[0]
    b = np.asarray(b, dtype=np.float64)
    if b.ndim == 2 and b.shape[0] == n:
        if method == "pivoting" and b.shape[1] > 0:
            return _solve_pivoting_columns(a, b)
        columns = [solve(a, b[:, k], method) for k in range(b.shape[1])]
        return np.stack(columns, axis=1) if columns else np.empty((n, 0))
    b = _vector(b, n)
    _errors.discard_messages()
    if method == "sparse":
        x = _solve_sparse(a, b, n)
    else:
        x = _solve_dense(a, b, _DENSE if method == "elimination" else _PIVOTING)
    _errors.warn_messages()
    return x


def _solve_pivoting_columns(a, b):
    """Each column of b with the factors of the first."""
    with PivotingSystem(a.shape[0]) as system:
        system.set_system(a, b[:, 0])
        columns = [system.solve()] + [system.resolve(b[:, k]) for k in range(1, b.shape[1])]
    return np.stack(columns, axis=1)
