"""The C interface from Python through ctypes: the library's path is the first argument."""
import ctypes
import sys
import unittest

LIBRARY_PATH = None

c_double, c_int, c_uint, c_void_p = ctypes.c_double, ctypes.c_int, ctypes.c_uint, ctypes.c_void_p
FUNCTION = ctypes.CFUNCTYPE(c_double, c_double, c_void_p, c_void_p)
PROGRESS = ctypes.CFUNCTYPE(None, c_int, c_int, c_void_p)
SINK = ctypes.CFUNCTYPE(None, ctypes.c_wchar_p, c_void_p)
MESSAGE_SINK_UTF8 = ctypes.CFUNCTYPE(None, c_int, ctypes.c_char_p, ctypes.c_char_p, c_void_p)
QE_OK = 0
QE_ERROR_TOO_MANY_UNKNOWNS = 2
QE_ERROR_NULL_ARGUMENT = 3
QE_ERROR_ABORTED = 4
QE_ERROR_FAILED = 6
QE_ERROR_INVALID_ARGUMENT = 7
QE_MESSAGE_NONE = 0
QE_MESSAGE_BISECTION_ITERATION_LIMIT = 3
QE_MESSAGE_ROW_INDEX_ZERO = 6
QE_MESSAGE_NOT_SOLVED_ZERO_DIAGONAL = 10
QE_MESSAGE_NOT_SOLVED_EMPTY_SYSTEM = 11
QE_MESSAGE_SPARSE_ZERO_PIVOT = 12
DOUBLES = ctypes.POINTER(c_double)
UINTS = ctypes.POINTER(c_uint)


class MessageInfo(ctypes.Structure):
    _fields_ = [("code", c_int), ("name", ctypes.c_char_p), ("kind", c_int),
                ("legacy_text", ctypes.c_char_p), ("english_text", ctypes.c_char_p),
                ("written_by", ctypes.c_char_p), ("meaning", ctypes.c_char_p),
                ("action", ctypes.c_char_p)]


def load(path):
    lib = ctypes.CDLL(path)
    signatures = {
        "qe_status_text": (ctypes.c_char_p, [c_int]),
        "qe_last_status": (c_int, []),
        "qe_last_message_code": (c_int, []),
        "qe_describe_message": (ctypes.POINTER(MessageInfo), [c_int]),
        "qe_set_message_sink_utf8": (c_int, [MESSAGE_SINK_UTF8, c_void_p, c_void_p, c_void_p]),
        "qe_version_number": (c_int, []),
        "qe_version_string": (ctypes.c_char_p, []),
        "qe_sparse_get_param": (c_int, [c_void_p, c_uint, c_uint, DOUBLES]),
        "qe_sparse_set_entries": (c_int, [c_void_p, UINTS, UINTS, DOUBLES, ctypes.c_size_t]),
        "qe_sparse_get_solution": (c_int, [c_void_p, DOUBLES]),
        "qe_dense_get_param": (c_int, [c_void_p, c_uint, c_uint, DOUBLES]),
        "qe_dense_set_system": (c_int, [c_void_p, DOUBLES, ctypes.c_size_t, DOUBLES]),
        "qe_dense_get_solution": (c_int, [c_void_p, DOUBLES]),
        "qe_set_debug_output_sink_with_user": (c_int, [SINK, c_void_p, c_void_p, c_void_p]),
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
        "qe_dense_set_progress_callback": (c_int, [c_void_p, PROGRESS, c_void_p]),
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
        self.assertEqual(self.lib.qe_last_status(), QE_ERROR_FAILED)
        self.assertEqual(self.lib.qe_last_message_code(), QE_MESSAGE_BISECTION_ITERATION_LIMIT)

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
        self.assertEqual(result, 0)
        status = self.lib.qe_last_status()
        self.assertEqual(status, QE_ERROR_ABORTED)
        self.assertEqual(self.lib.qe_status_text(status), b"the solve was aborted by the caller's function")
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

    def failed_solve(self, create, entries):
        system = create(2)
        for i, j, value in entries:
            self.lib.qe_dense_set_param(system, i, j, value)
        self.assertEqual(self.lib.qe_dense_calc_value(system), 0)
        return self.lib.qe_last_status(), self.lib.qe_last_message_code()

    def test_the_reason_of_a_failed_solve_without_reading_a_text(self):
        def dense(n):
            system = self.lib.qe_dense_create(n, None)
            self.addCleanup(self.lib.qe_dense_destroy, system)
            return system

        self.assertEqual(self.failed_solve(dense, [(1, 1, 1.0)]),
                         (QE_ERROR_FAILED, QE_MESSAGE_NOT_SOLVED_ZERO_DIAGONAL))
        empty = dense(0)
        self.assertEqual(self.lib.qe_dense_calc_value(empty), 0)
        self.assertEqual(self.lib.qe_last_message_code(), QE_MESSAGE_NOT_SOLVED_EMPTY_SYSTEM)
        sparse = self.lib.qe_sparse_create(2, None)
        self.addCleanup(self.lib.qe_sparse_destroy, sparse)
        for i, j in ((1, 1), (1, 2), (2, 1), (2, 2)):
            self.lib.qe_sparse_set_param(sparse, i, j, 1.0)
        self.assertEqual(self.lib.qe_sparse_calc_value(sparse), 0)
        self.assertEqual(self.lib.qe_last_message_code(), QE_MESSAGE_SPARSE_ZERO_PIVOT)
        info = self.lib.qe_describe_message(QE_MESSAGE_SPARSE_ZERO_PIVOT).contents
        self.assertEqual(info.name, b"QE_MESSAGE_SPARSE_ZERO_PIVOT")
        self.assertTrue(info.action)
        self.assertFalse(self.lib.qe_describe_message(QE_MESSAGE_NONE))

    def test_a_null_handle_is_a_clean_failure(self):
        value = c_double(5.0)
        self.assertEqual(self.lib.qe_sparse_get_param(None, 1, 1, ctypes.byref(value)), 0)
        self.assertEqual(self.lib.qe_last_status(), QE_ERROR_NULL_ARGUMENT)
        self.assertEqual(self.lib.qe_dense_calc_value(None), 0)
        self.assertEqual(self.lib.qe_last_status(), QE_ERROR_NULL_ARGUMENT)
        self.assertEqual(value.value, 5.0)
        self.assertEqual(self.messages, [])

    def test_the_utf8_sink_receives_code_and_both_texts(self):
        received = []
        sink = MESSAGE_SINK_UTF8(
            lambda code, legacy, english, user: received.append((code, legacy, english, user)))
        self.assertEqual(self.lib.qe_set_message_sink_utf8(sink, 77, None, None), QE_OK)
        system = self.lib.qe_sparse_create(2, None)
        self.addCleanup(self.lib.qe_sparse_destroy, system)
        self.assertEqual(self.lib.qe_sparse_set_param(system, 0, 1, 1.0), 0)
        self.assertEqual(received, [(QE_MESSAGE_ROW_INDEX_ZERO, "EQS:i的值不能小于等于零".encode(),
                                     b"the equation number i is 0; equations count from 1", 77)])
        self.assertEqual(self.messages, [])

    def test_version(self):
        number = self.lib.qe_version_number()
        text = self.lib.qe_version_string().decode()
        major, minor, patch = (int(part) for part in text.split("."))
        self.assertEqual(number, major * 10000 + minor * 100 + patch)

    def test_bulk_dense_equals_single_calls(self):
        import random
        generator = random.Random(27)
        n, lda = 9, 11
        a = (c_double * (n * lda))(*[generator.uniform(-1, 1) + (k % (lda + 1) == 0) * 4
                                     for k in range(n * lda)])
        b = (c_double * n)(*[generator.uniform(-5, 5) for _ in range(n)])
        bulk = self.lib.qe_dense_create(n, None)
        single = self.lib.qe_dense_create(n, None)
        self.addCleanup(self.lib.qe_dense_destroy, bulk)
        self.addCleanup(self.lib.qe_dense_destroy, single)
        self.assertEqual(self.lib.qe_dense_set_system(bulk, a, lda, b), 1)
        for i in range(1, n + 1):
            self.lib.qe_dense_set_param(single, i, 0, b[i - 1])
            for j in range(1, n + 1):
                self.lib.qe_dense_set_param(single, i, j, a[(i - 1) * lda + j - 1])
        self.assertEqual(self.lib.qe_dense_calc_value(bulk), 1)
        self.assertEqual(self.lib.qe_dense_calc_value(single), 1)
        x = (c_double * n)()
        self.assertEqual(self.lib.qe_dense_get_solution(bulk, x), 1)
        one = c_double()
        for i in range(1, n + 1):
            self.lib.qe_dense_get_x(single, i, ctypes.byref(one))
            self.assertEqual(x[i - 1].hex(), one.value.hex())
        self.assertEqual(self.lib.qe_dense_set_system(bulk, a, n - 1, b), 0)
        self.assertEqual(self.lib.qe_last_status(), QE_ERROR_INVALID_ARGUMENT)

    def test_bulk_sparse_keeps_zeros_and_the_last_duplicate(self):
        entries = [(1, 1, 2.0), (1, 2, 0.0), (2, 2, 3.0), (1, 1, 4.0), (2, 0, 6.0)]
        rows = (c_uint * len(entries))(*[e[0] for e in entries])
        columns = (c_uint * len(entries))(*[e[1] for e in entries])
        values = (c_double * len(entries))(*[e[2] for e in entries])
        system = self.lib.qe_sparse_create(2, None)
        self.addCleanup(self.lib.qe_sparse_destroy, system)
        self.assertEqual(self.lib.qe_sparse_set_entries(system, rows, columns, values,
                                                        len(entries)), 1)
        value = c_double()
        self.assertEqual(self.lib.qe_sparse_get_param(system, 1, 1, ctypes.byref(value)), 1)
        self.assertEqual(value.value, 4.0)
        self.assertEqual(self.lib.qe_sparse_get_param(system, 1, 2, ctypes.byref(value)), 1)
        self.assertEqual(self.lib.qe_sparse_get_param(system, 2, 1, ctypes.byref(value)), 0)
        self.assertEqual(self.lib.qe_sparse_calc_value(system), 1)
        x = (c_double * 2)()
        self.assertEqual(self.lib.qe_sparse_get_solution(system, x), 1)
        self.assertEqual(list(x), [0.0, 2.0])


if __name__ == "__main__":
    LIBRARY_PATH = sys.argv.pop(1)
    unittest.main()
