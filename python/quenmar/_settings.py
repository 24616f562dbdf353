"""What the library's linear solvers may use: threads and the instruction-set cap."""
from ._library import lib

_SETS = {"portable": 1, "avx2": 2, "avx512": 3}
_NAMES = {number: name for name, number in _SETS.items()}


def set_thread_count(count):
    """Threads each linear solve from now on may use, the calling one included; 0 restores
    QUENMAR_NUM_THREADS or the default of 1. Returns the count set before (0 for none). The
    results are the same bits for any count."""
    if count < 0:
        raise ValueError("the thread count must be 0 or more")
    return lib.qe_set_solver_thread_count(int(count))


def set_instruction_set_cap(cap):
    """Caps the vector instructions of the linear solves from now on: "portable", "avx2",
    "avx512", or None to restore QUENMAR_ISA's cap (or none). Returns the cap set before, None
    when none was. The results are the same bits under any cap."""
    if cap is None:
        number = 0
    elif isinstance(cap, str) and cap.lower() in _SETS:
        number = _SETS[cap.lower()]
    else:
        raise ValueError(f"the cap must be one of {', '.join(_SETS)} or None, not {cap!r}")
    return _NAMES.get(lib.qe_set_solver_instruction_set_cap(number))


def instruction_set():
    """The instruction set the linear solvers use now: "portable", "avx2" or "avx512"."""
    return _NAMES[lib.qe_solver_instruction_set()]
