"""Finds and loads the QuenmarEquations shared library, and declares the C functions it uses."""
import ctypes
import os
import sys

c_double, c_int, c_uint, c_size_t, c_void_p = (
    ctypes.c_double, ctypes.c_int, ctypes.c_uint, ctypes.c_size_t, ctypes.c_void_p)
STATUS_P = ctypes.POINTER(c_int)
DOUBLE_P = ctypes.POINTER(c_double)

#: f as the C interface calls it: f(x, user, equation).
FUNCTION = ctypes.CFUNCTYPE(c_double, c_double, c_void_p, c_void_p)
#: The progress callback with a user pointer: (step, n, user).
PROGRESS = ctypes.CFUNCTYPE(None, c_int, c_int, c_void_p)
#: The message sink in UTF-8: (code, legacy text, English text, user).
MESSAGE_SINK_UTF8 = ctypes.CFUNCTYPE(None, c_int, ctypes.c_char_p, ctypes.c_char_p, c_void_p)


class MessageInfo(ctypes.Structure):
    """qe_message_info of <QuenmarMessages.h>."""
    _fields_ = [("code", c_int), ("name", ctypes.c_char_p), ("kind", c_int),
                ("legacy_text", ctypes.c_char_p), ("english_text", ctypes.c_char_p),
                ("written_by", ctypes.c_char_p), ("meaning", ctypes.c_char_p),
                ("action", ctypes.c_char_p)]


# Pointers go over as plain addresses (c_void_p): numpy gives them as integers, and a declared
# pointer type would cost a conversion on every call.
_SIGNATURES = {
    "qe_status_text": (ctypes.c_char_p, [c_int]),
    "qe_last_status": (c_int, []),
    "qe_last_message_code": (c_int, []),
    "qe_describe_message": (ctypes.POINTER(MessageInfo), [c_int]),
    "qe_set_message_sink_utf8": (c_int, [MESSAGE_SINK_UTF8, c_void_p, c_void_p, c_void_p]),
    "qe_version_string": (ctypes.c_char_p, []),
    "qe_set_solver_thread_count": (c_int, [c_int]),
    "qe_set_solver_instruction_set_cap": (c_int, [c_int]),
    "qe_solver_instruction_set": (c_int, []),
    "qe_equation_abort": (c_int, [c_void_p]),
    "qe_bisection_create": (c_void_p, [c_double, c_double, c_int, c_int, c_double, FUNCTION,
                                       c_void_p, STATUS_P]),
    "qe_bisection_clac_value": (c_int, [c_void_p, DOUBLE_P]),
    "qe_bisection_destroy": (None, [c_void_p]),
    "qe_bracketed_create": (c_void_p, [c_double, c_double, c_int, c_double, c_double, FUNCTION,
                                       c_void_p, STATUS_P]),
    "qe_bracketed_create_search": (c_void_p, [c_double, c_double, c_int, c_int, c_double,
                                              c_double, FUNCTION, c_void_p, STATUS_P]),
    "qe_bracketed_clac_value": (c_int, [c_void_p, DOUBLE_P]),
    "qe_bracketed_destroy": (None, [c_void_p]),
    "qe_bracketed_get_fun_call_num": (ctypes.c_longlong, [c_void_p]),
    "qe_bracketed_get_you_gen_qu_jian": (c_int, [c_void_p, DOUBLE_P, DOUBLE_P]),
    "qe_bracketed_get_best_value": (c_int, [c_void_p, DOUBLE_P, DOUBLE_P]),
    "qe_secant_create": (c_void_p, [c_double, c_double, c_int, c_double, FUNCTION, c_void_p,
                                    STATUS_P]),
    "qe_secant_clac_value": (c_int, [c_void_p, DOUBLE_P]),
    "qe_secant_destroy": (None, [c_void_p]),
    "qe_dense_create": (c_void_p, [c_uint, STATUS_P]),
    "qe_dense_destroy": (None, [c_void_p]),
    "qe_dense_set_param": (c_int, [c_void_p, c_uint, c_uint, c_double]),
    "qe_dense_get_param": (c_int, [c_void_p, c_uint, c_uint, DOUBLE_P]),
    "qe_dense_get_x": (c_int, [c_void_p, c_uint, DOUBLE_P]),
    "qe_dense_set_system": (c_int, [c_void_p, c_void_p, c_size_t, c_void_p]),
    "qe_dense_get_solution": (c_int, [c_void_p, c_void_p]),
    "qe_dense_calc_value": (c_int, [c_void_p]),
    "qe_dense_reset_param": (c_int, [c_void_p]),
    "qe_dense_set_progress_callback": (c_int, [c_void_p, PROGRESS, c_void_p]),
    "qe_dense_abort": (c_int, [c_void_p]),
    "qe_pivoting_create": (c_void_p, [c_uint, STATUS_P]),
    "qe_pivoting_destroy": (None, [c_void_p]),
    "qe_pivoting_set_param": (c_int, [c_void_p, c_uint, c_uint, c_double]),
    "qe_pivoting_get_param": (c_int, [c_void_p, c_uint, c_uint, DOUBLE_P]),
    "qe_pivoting_get_x": (c_int, [c_void_p, c_uint, DOUBLE_P]),
    "qe_pivoting_set_system": (c_int, [c_void_p, c_void_p, c_size_t, c_void_p]),
    "qe_pivoting_get_solution": (c_int, [c_void_p, c_void_p]),
    "qe_pivoting_calc_value": (c_int, [c_void_p]),
    "qe_pivoting_recalc_value": (c_int, [c_void_p]),
    "qe_pivoting_reset_param": (c_int, [c_void_p]),
    "qe_pivoting_set_progress_callback": (c_int, [c_void_p, PROGRESS, c_void_p]),
    "qe_pivoting_abort": (c_int, [c_void_p]),
    "qe_pivoting_get_row_order": (c_int, [c_void_p, c_uint, ctypes.POINTER(c_uint)]),
    "qe_pivoting_get_rcond": (c_int, [c_void_p, DOUBLE_P]),
    "qe_pivoting_get_pivot_growth": (c_int, [c_void_p, DOUBLE_P]),
    "qe_sparse_create": (c_void_p, [c_uint, STATUS_P]),
    "qe_sparse_destroy": (None, [c_void_p]),
    "qe_sparse_set_param": (c_int, [c_void_p, c_uint, c_uint, c_double]),
    "qe_sparse_get_param": (c_int, [c_void_p, c_uint, c_uint, DOUBLE_P]),
    "qe_sparse_get_x": (c_int, [c_void_p, c_uint, DOUBLE_P]),
    "qe_sparse_set_entries": (c_int, [c_void_p, c_void_p, c_void_p, c_void_p, c_size_t]),
    "qe_sparse_get_solution": (c_int, [c_void_p, c_void_p]),
    "qe_sparse_calc_value": (c_int, [c_void_p]),
    "qe_sparse_reset_param": (c_int, [c_void_p]),
}

if sys.platform == "win32":
    _NAMES = ["libQuenmarEquations.dll", "QuenmarEquations.dll"]
elif sys.platform == "darwin":
    _NAMES = ["libQuenmarEquations.1.dylib", "libQuenmarEquations.dylib"]
else:
    _NAMES = ["libQuenmarEquations.so.1", "libQuenmarEquations.so"]


def _candidates():
    """Where the library may be, in the order tried: beside the package, then in the prefix the
    package lies in (lib/pythonX.Y/site-packages/quenmar of <prefix>, with the library in
    <prefix>/lib or, on Windows, <prefix>/bin), then the interpreter's own prefix."""
    here = os.path.dirname(os.path.abspath(__file__))
    folders = [here, os.path.dirname(here)]
    ancestor = here
    for _ in range(5):
        ancestor = os.path.dirname(ancestor)
        folders += [os.path.join(ancestor, sub) for sub in ("lib", "lib64", "bin")]
    for prefix in (sys.prefix, sys.base_prefix):
        folders += [os.path.join(prefix, sub) for sub in ("lib", "lib64", "bin")]
    for folder in folders:
        for name in _NAMES:
            path = os.path.join(folder, name)
            if os.path.isfile(path):
                yield path
    # Last, the system's own search (LD_LIBRARY_PATH, the loader's cache, PATH on Windows).
    yield from _NAMES


def _load():
    explicit = os.environ.get("QUENMAR_LIBRARY")
    if explicit:
        return ctypes.CDLL(explicit)  # an error here names the path that was given
    failures = []
    for candidate in _candidates():
        try:
            return ctypes.CDLL(candidate)
        except OSError as error:
            failures.append(f"{candidate}: {error}")
    raise ImportError("quenmar: the QuenmarEquations library was not found; install it beside "
                      "the package or in its prefix, or set QUENMAR_LIBRARY to its path. Tried:\n  "
                      + "\n  ".join(failures))


def _declare(library):
    for name, (result, arguments) in _SIGNATURES.items():
        function = getattr(library, name)
        function.restype = result
        function.argtypes = arguments
    return library


lib = _declare(_load())
