"""The dense solve of n unknowns from Python over ctypes with the bulk calls, against the same
solve from C++ (BulkDenseSolve.cpp): fastest of the repetitions each, and their ratio.

    python3 bench/c_interface/ctypes_bulk_dense.py LIBRARY CXX_PROGRAM [N [REPETITIONS]]
"""
import ctypes
import subprocess
import sys
import time


def main():
    library, program = sys.argv[1], sys.argv[2]
    n = int(sys.argv[3]) if len(sys.argv) > 3 else 300
    repetitions = int(sys.argv[4]) if len(sys.argv) > 4 else 20

    lib = ctypes.CDLL(library)
    doubles = ctypes.POINTER(ctypes.c_double)
    lib.qe_dense_create.restype = ctypes.c_void_p
    lib.qe_dense_create.argtypes = [ctypes.c_uint, ctypes.POINTER(ctypes.c_int)]
    lib.qe_dense_set_system.argtypes = [ctypes.c_void_p, doubles, ctypes.c_size_t, doubles]
    lib.qe_dense_calc_value.argtypes = [ctypes.c_void_p]
    lib.qe_dense_get_solution.argtypes = [ctypes.c_void_p, doubles]
    lib.qe_dense_destroy.argtypes = [ctypes.c_void_p]

    # The same system as the C++ side, made once, outside the timing.
    a = (ctypes.c_double * (n * n))(*[((i * 7 + j * 13) % 17) / 8.0 - 1.0 + (n if i == j else 0)
                                      for i in range(n) for j in range(n)])
    b = (ctypes.c_double * n)(*[float(i % 5) - 2.0 for i in range(n)])
    x = (ctypes.c_double * n)()
    system = lib.qe_dense_create(n, None)
    fastest = float("inf")
    for _ in range(repetitions):
        start = time.perf_counter()
        ok = (lib.qe_dense_set_system(system, a, n, b) and lib.qe_dense_calc_value(system)
              and lib.qe_dense_get_solution(system, x))
        stop = time.perf_counter()
        if not ok:
            sys.exit("not solved")
        fastest = min(fastest, stop - start)
    lib.qe_dense_destroy(system)

    cxx_seconds, cxx_checksum = subprocess.run([program, str(n), str(repetitions)], check=True,
                                               capture_output=True, text=True).stdout.split()
    if float(cxx_checksum) != x[0] + x[n - 1]:
        sys.exit("the two solves differ")
    cxx = float(cxx_seconds)
    print("n = %d, fastest of %d: Python over ctypes %.6f s, C++ %.6f s, ratio %.3f"
          % (n, repetitions, fastest, cxx, fastest / cxx))


if __name__ == "__main__":
    main()
