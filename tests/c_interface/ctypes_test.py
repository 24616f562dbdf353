"""The C interface from Python through ctypes: the library's path is the first argument."""
import ctypes
import sys
import unittest

LIBRARY_PATH = None

c_double, c_int, c_uint, c_void_p = ctypes.c_double, ctypes.c_int, ctypes.c_uint, ctypes.c_void_p
FUNCTION = ctypes.CFUNCTYPE(c_double, c_double, c_void_p, c_void_p)
PROGRESS = ctypes.CFUNCTYPE(None, c_int, c_int, c_void_p)
SINK = ctypes.CFUNCTYPE(None, ctypes.c_wchar_p, c_void_p)
QE_ERROR_TOO_MANY_UNKNOWNS = 2
QE_ERROR_ABORTED = 4


def load(path):
    lib = ctypes.CDLL(path)
    signatures = {
        "qe_status_text": (ctypes.c_char_p, [c_int]),
        "qe_set_debug_output_sink_with_user": (None, [SINK, c_void_p, c_void_p, c_void_p]),
        "qe_bisection_create": (c_void_p, [c_double, c_double, c_int, c_int, c_double, FUNCTION,
                                           c_void_p, ctypes.POINTER(c_int)]),
        "qe_bisection_clac_value": (c_int, [c_void_p, ctypes.POINTER(c_double)]),
        "qe_bisection_destroy": (None, [c_void_p]),
        "qe_equation_set_error": (None, [c_void_p]),
        "qe_equation_abort": (None, [c_void_p]),
        "qe_sparse_create": (c_void_p, [c_uint, ctypes.POINTER(c_int)]),
        "qe_sparse_set_param": (c_int, [c_void_p, c_uint, c_uint, c_double]),
        "qe_sparse_calc_value": (c_int, [c_void_p]),
        "qe_sparse_get_x": (c_int, [c_void_p, c_uint, ctypes.POINTER(c_double)]),
        "qe_sparse_destroy": (None, [c_void_p]),
        "qe_dense_create": (c_void_p, [c_uint, ctypes.POINTER(c_int)]),
        "qe_dense_set_param": (c_int, [c_void_p, c_uint, c_uint, c_double]),
        "qe_dense_set_progress_callback": (None, [c_void_p, PROGRESS, c_void_p]),
        "qe_dense_calc_value": (c_int, [c_void_p]),
        "qe_dense_get_x": (c_int, [c_void_p, c_uint, ctypes.POINTER(c_double)]),
        "qe_dense_destroy": (None, [c_void_p]),
    }
    for name, (result, arguments) in signatures.items():
        function = getattr(lib, name)
        function.restype = result
        function.argtypes = arguments
    return lib


# 2 x1 + x2 = 5, x1 + 3 x2 = 10: x1 = 1, x2 = 3.
SYSTEM = [(1, 1, 2.0), (1, 2, 1.0), (1, 0, 5.0), (2, 1, 1.0), (2, 2, 3.0), (2, 0, 10.0)]


class CInterfaceFromPython(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.lib = load(LIBRARY_PATH)

    def setUp(self):
        self.messages = []
        self.sink = SINK(lambda text, user: self.messages.append(text))
        self.lib.qe_set_debug_output_sink_with_user(self.sink, None, None, None)

    def tearDown(self):
        self.lib.qe_set_debug_output_sink_with_user(SINK(), None, None, None)

    def bisection(self, f, max_iter=30):
        status = c_int(-1)
        solver = self.lib.qe_bisection_create(0.0, 1.0, 10, max_iter, 1e-9, f, None,
                                              ctypes.byref(status))
        self.assertTrue(solver)
        self.assertEqual(status.value, 0)
        self.addCleanup(self.lib.qe_bisection_destroy, solver)
        return solver

    def test_root_of_a_python_function(self):
        points = []

        def square(x, user, equation):
            points.append(x)
            return x * x - 2.0

        f = FUNCTION(square)
        solver = self.bisection(f)
        x = c_double(-1.0)
        self.assertEqual(self.lib.qe_bisection_clac_value(solver, ctypes.byref(x)), 1)
        self.assertEqual(x.value, 1.4142135623842478)  # the 30th midpoint, bit for bit
        self.assertEqual(points[0], 0.0)
        self.assertEqual(self.messages, [])

        limited = self.bisection(f, max_iter=29)
        self.assertEqual(self.lib.qe_bisection_clac_value(limited, ctypes.byref(x)), 0)
        self.assertEqual(self.messages, ["完成指定的递归次数扔不能求解"])

    def test_f_raises_the_error_flag(self):
        def square(x, user, equation):
            if x == 1.5:
                self.lib.qe_equation_set_error(equation)
            return x * x - 2.0

        f = FUNCTION(square)
        x = c_double(-1.0)
        self.assertEqual(self.lib.qe_bisection_clac_value(self.bisection(f), ctypes.byref(x)), 0)
        self.assertEqual(x.value, -1.0)
        self.assertEqual(self.messages, ["在求解时,数学函数发生异常"])

    def test_an_exception_in_f_is_kept_inside_and_ends_the_solve(self):
        caught = []

        def failing(x, user, equation):
            try:
                if x == 1.5:
                    raise ValueError("cannot evaluate")
                return x * x - 2.0
            except ValueError as error:
                caught.append(error)
                self.lib.qe_equation_abort(equation)
                return 0.0

        f = FUNCTION(failing)
        x = c_double(-1.0)
        result = self.lib.qe_bisection_clac_value(self.bisection(f), ctypes.byref(x))
        self.assertEqual(result, -QE_ERROR_ABORTED)
        self.assertEqual(self.lib.qe_status_text(-result), b"the solve was aborted by the caller's function")
        self.assertEqual(len(caught), 1)
        self.assertEqual(x.value, -1.0)
        self.assertEqual(self.messages, [])

    def test_sparse_system(self):
        system = self.lib.qe_sparse_create(2, None)
        self.addCleanup(self.lib.qe_sparse_destroy, system)
        for i, j, value in SYSTEM:
            self.assertEqual(self.lib.qe_sparse_set_param(system, i, j, value), 1)
        self.assertEqual(self.lib.qe_sparse_calc_value(system), 1)
        x = c_double()
        solution = []
        for i in (1, 2):
            self.assertEqual(self.lib.qe_sparse_get_x(system, i, ctypes.byref(x)), 1)
            solution.append(x.value)
        self.assertEqual(solution, [1.0, 3.0])
        self.assertEqual(self.lib.qe_sparse_set_param(system, 0, 1, 1.0), 0)
        self.assertEqual(self.messages, ["EQS:i的值不能小于等于零"])

    def test_dense_system_with_progress(self):
        steps = []
        progress = PROGRESS(lambda step, n, user: steps.append((step, n, user)))
        system = self.lib.qe_dense_create(2, None)
        self.addCleanup(self.lib.qe_dense_destroy, system)
        self.lib.qe_dense_set_progress_callback(system, progress, 1234)
        for i, j, value in SYSTEM:
            self.assertEqual(self.lib.qe_dense_set_param(system, i, j, value), 1)
        self.assertEqual(self.lib.qe_dense_calc_value(system), 1)
        self.assertEqual(steps, [(1, 2, 1234), (2, 2, 1234)])
        x = c_double()
        solution = []
        for i in (1, 2):
            self.assertEqual(self.lib.qe_dense_get_x(system, i, ctypes.byref(x)), 1)
            solution.append(x.value)
        self.assertEqual(solution, [1.0, 3.0])

    def test_too_many_unknowns(self):
        status = c_int(-1)
        self.assertIsNone(self.lib.qe_dense_create(46340, ctypes.byref(status)))
        self.assertEqual(status.value, QE_ERROR_TOO_MANY_UNKNOWNS)
        self.assertIsNone(self.lib.qe_sparse_create(60000, ctypes.byref(status)))
        self.assertEqual(self.lib.qe_status_text(status.value), b"too many unknowns for this solver")


if __name__ == "__main__":
    LIBRARY_PATH = sys.argv.pop(1)
    unittest.main()
