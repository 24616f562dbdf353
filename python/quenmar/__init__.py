"""quenmar: the QuenmarEquations solvers for numpy users.

    import numpy as np, quenmar
    x = quenmar.solve(np.array([[2.0, 1.0], [1.0, 3.0]]), [5.0, 10.0])   # [1. 3.]
    root = quenmar.bisect(lambda x: x * x - 2.0, 1.0, 0.5, 10)

Results are bit for bit those of the C++ library, for any thread count and instruction set.
"""
from ._errors import (InvalidArgument, Message, OutOfMemory, QuenmarError, QuenmarWarning,
                      SolveFailed, TooManyUnknowns)
from ._library import lib as _lib
from ._linear import DenseSystem, PivotingSystem, SparseSystem, solve
from ._roots import bisect, bracketed, bracketed_search, secant
from ._settings import instruction_set, set_instruction_set_cap, set_thread_count

__version__ = "1.1.0"


def library_version():
    """The version of the loaded QuenmarEquations library, "major.minor.patch"."""
    return _lib.qe_version_string().decode()


__all__ = [
    "solve", "DenseSystem", "PivotingSystem", "SparseSystem", "bisect", "secant", "bracketed", "bracketed_search",
    "set_thread_count",
    "set_instruction_set_cap", "instruction_set", "library_version", "QuenmarError",
    "SolveFailed", "InvalidArgument", "TooManyUnknowns", "OutOfMemory", "QuenmarWarning",
    "Message",
]
