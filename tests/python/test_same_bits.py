"""quenmar gives bit for bit what the C++ classes give for the same problem, entered one element
at a time there and in bulk here, under every thread count and instruction-set cap."""
import numpy as np
import pytest
import scipy.sparse

import quenmar
from conftest import horner, random_system

# Sizes on the kernels' boundaries (small, lanes, blocked, threaded from 600).
DENSE_SIZES = [1, 2, 3, 8, 63, 64, 65, 200, 700]
SETTINGS = [(1, None), (4, None), (4, "portable"), (1, "avx2"), (3, "avx512")]


def same_bits(x, expected):
    assert isinstance(expected, np.ndarray), f"the reference failed: {expected}"
    assert x.tobytes() == expected.tobytes()


@pytest.mark.parametrize("n", DENSE_SIZES)
def test_dense_solve_matches_cpp(reference, solver_settings, n):
    a, b = random_system(n, seed=n)
    expected = reference.dense(a, b)
    for threads, cap in SETTINGS:
        quenmar.set_thread_count(threads)
        quenmar.set_instruction_set_cap(cap)
        same_bits(quenmar.solve(a, b), expected)
        with quenmar.DenseSystem(n) as system:
            system.set_system(a, b)
            same_bits(system.solve(), expected)


@pytest.mark.parametrize("n", DENSE_SIZES)
def test_pivoting_solve_matches_cpp(reference, solver_settings, n):
    # Not diagonally dominant: the rows are exchanged.
    a, b = random_system(n, seed=100 + n, dominant=False)
    expected = reference.dense(a, b, "pivoting")
    for threads, cap in SETTINGS:
        quenmar.set_thread_count(threads)
        quenmar.set_instruction_set_cap(cap)
        same_bits(quenmar.solve(a, b, method="pivoting"), expected)
        with quenmar.PivotingSystem(n) as system:
            system.set_system(a, b)
            same_bits(system.solve(), expected)
            same_bits(system.solve(), expected)  # the system stays as entered


def test_pivoting_columns_share_the_factors_and_the_bits(reference):
    a, b = random_system(40, seed=5, dominant=False)
    rhs = np.stack([b, 1.0 - b, 3.0 * b], axis=1)
    x = quenmar.solve(a, rhs, method="pivoting")
    for k in range(3):
        same_bits(np.ascontiguousarray(x[:, k]), reference.dense(a, rhs[:, k], "pivoting"))


def test_dense_input_layouts_give_the_same_bits(reference):
    a, b = random_system(30, seed=7)
    expected = reference.dense(a, b)
    for layout in (np.asfortranarray(a), a.tolist(), a.astype(np.longdouble)):
        same_bits(quenmar.solve(layout, list(b)), expected)
    # A view with rows further apart than n.
    wide = np.zeros((30, 40))
    wide[:, :30] = a
    same_bits(quenmar.solve(wide[:, :30], b), expected)


def test_a_replaced_pivot_gives_the_same_bits_and_a_warning(reference):
    # The second pivot becomes zero: the dense solver replaces it by 1e-13 and goes on.
    a = np.array([[1.0, 2.0, 0.5], [2.0, 4.0, 1.0], [0.0, 1.0, 3.0]])
    b = np.array([1.0, 3.0, 2.0])
    expected = reference.dense(a, b)
    with pytest.warns(quenmar.QuenmarWarning) as warned:
        x = quenmar.solve(a, b)
    same_bits(x, expected)
    assert warned[0].message.message.name == "QE_MESSAGE_DENSE_PIVOT_REPLACED"


def test_several_right_hand_sides_are_solved_column_by_column(reference):
    a, b = random_system(12, seed=3)
    rhs = np.stack([b, 2.0 * b - 1.0], axis=1)
    x = quenmar.solve(a, rhs)
    assert x.shape == (12, 2)
    for k in range(2):
        same_bits(np.ascontiguousarray(x[:, k]), reference.dense(a, rhs[:, k]))


def sparse_system(n, seed, density=0.05):
    generator = np.random.default_rng(seed)
    a = scipy.sparse.random(n, n, density=density, random_state=generator, format="csr")
    a = a + scipy.sparse.diags(np.full(n, 4.0))
    return a.tocsr(), generator.uniform(-1.0, 1.0, n)


def library_entries(a, b):
    coo = a.tocoo()
    entries = [(int(i) + 1, int(j) + 1, v) for i, j, v in zip(coo.row, coo.col, coo.data)]
    return entries + [(i + 1, 0, b[i]) for i in range(len(b))]


@pytest.mark.parametrize("n", [1, 5, 64, 300])
def test_sparse_solve_matches_cpp(reference, solver_settings, n):
    a, b = sparse_system(n, seed=n)
    expected = reference.sparse(n, library_entries(a, b))
    for threads, cap in SETTINGS:
        quenmar.set_thread_count(threads)
        quenmar.set_instruction_set_cap(cap)
        same_bits(quenmar.solve(a, b), expected)
        same_bits(quenmar.solve(a.toarray(), b, method="sparse"), expected)


ROOTS = [
    # name, coefficients, bisection (start, step, count, maxiter, eps), secant (x0, x1, ...),
    # bracketed interpolation within (a, b, maxeval, xeps, eps) and after a search
    ("cubic", [1.0, 0.0, -2.0, -5.0], (0.0, 0.5, 10, 100, 1e-12), (2.0, 3.0, 50, 1e-14),
     (2.0, 3.0, 100, 0.0, 0.0), (0.0, 0.5, 10, 100, 0.0, 0.0)),
    ("square root of 2", [1.0, 0.0, -2.0], (1.0, 0.25, 8, 60, 1e-15), (1.0, 2.0, 30, 1e-15),
     (0.0, 2.0, 50, 1e-10, 0.0), (1.0, 0.25, 8, 50, 0.0, 1e-12)),
    ("root on the grid", [1.0, -1.5], (0.0, 0.5, 5, 10, 1e-9), (0.0, 1.0, 10, 1e-12),
     (1.5, 4.0, 10, 0.0, 0.0), (0.0, 0.5, 5, 10, 0.0, 0.0)),
    ("no root", [1.0, 0.0, 1.0], (0.0, 1.0, 5, 10, 1e-9), (0.0, 1.0, 5, 1e-12),
     (-1.0, 1.0, 10, 0.0, 0.0), (0.0, 1.0, 5, 10, 0.0, 0.0)),
    ("limit reached", [1.0, 0.0, 0.0, -3.0], (0.0, 0.7, 5, 3, 1e-15), (5.0, 6.0, 1, 1e-15),
     (0.0, 3.0, 4, 0.0, 0.0), (0.0, 0.7, 5, 3, 0.0, 0.0)),
]


def outcome(call):
    try:
        return np.array([call()])
    except quenmar.SolveFailed as failure:
        return ("fail", failure.code)


@pytest.mark.parametrize("name,coefficients,bisection,secant,bracketed,search", ROOTS,
                         ids=[r[0] for r in ROOTS])
def test_roots_match_cpp_with_the_same_failures(reference, name, coefficients, bisection,
                                                 secant, bracketed, search):
    f = horner(coefficients)
    for ours, theirs in (
            (outcome(lambda: quenmar.bisect(f, *bisection)),
             reference.bisect(coefficients, *bisection)),
            (outcome(lambda: quenmar.secant(f, *secant)), reference.secant(coefficients, *secant)),
            (outcome(lambda: quenmar.bracketed(f, *bracketed)),
             reference.bracketed(coefficients, *bracketed)),
            (outcome(lambda: quenmar.bracketed_search(f, *search)),
             reference.bracketed(coefficients, *search))):
        if isinstance(theirs, tuple):
            assert ours == theirs
        else:
            same_bits(ours, theirs)
