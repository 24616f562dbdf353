"""scipy sparse matrices in every format go to the sparse solver as their stored entries; the
dense solver takes them too."""
import numpy as np
import pytest
import scipy.sparse

import quenmar

A = np.array([[4.0, 1.0, 0.0, 0.0],
              [1.0, 4.0, 1.0, 0.0],
              [0.0, 1.0, 4.0, 1.0],
              [0.0, 0.0, 1.0, 4.0]])
B = np.array([1.0, 2.0, 3.0, 4.0])


@pytest.mark.parametrize("format", ["csr", "csc", "coo", "lil", "dok", "bsr", "dia"])
def test_every_format_solves_as_its_entries(format):
    expected = quenmar.solve(A, B, method="sparse")
    x = quenmar.solve(scipy.sparse.csr_matrix(A).asformat(format), B)
    assert x.tobytes() == expected.tobytes()


def test_sparse_arrays_and_duplicates_summed_as_scipy_means_them():
    coo = scipy.sparse.coo_array(A)
    doubled = scipy.sparse.coo_matrix(
        (np.concatenate([coo.data, [0.5, 0.5]]),
         (np.concatenate([coo.row, [0, 0]]), np.concatenate([coo.col, [0, 0]]))), shape=(4, 4))
    summed = A.copy()
    summed[0, 0] += 1.0
    assert quenmar.solve(doubled, B).tobytes() == quenmar.solve(summed, B,
                                                                method="sparse").tobytes()
    assert quenmar.solve(coo, B).tobytes() == quenmar.solve(A, B, method="sparse").tobytes()


def test_a_stored_zero_on_the_diagonal_is_still_a_zero_diagonal():
    a = scipy.sparse.csr_matrix(A)
    a[1, 1] = 0.0  # stored, as an explicit zero
    with pytest.raises(quenmar.SolveFailed) as raised:
        quenmar.solve(a, B)
    assert raised.value.name == "QE_MESSAGE_NOT_SOLVED_ZERO_DIAGONAL"


def test_sparse_input_to_the_dense_solver_and_wrong_shapes():
    expected = quenmar.solve(A, B)
    assert quenmar.solve(scipy.sparse.csr_matrix(A), B,
                         method="elimination").tobytes() == expected.tobytes()
    with pytest.raises(ValueError):
        quenmar.solve(scipy.sparse.csr_matrix(np.ones((3, 4))), B)


def test_a_large_banded_system_agrees_with_scipy():
    n = 2000
    diagonals = [np.full(n - 1, -1.0), np.full(n, 4.0), np.full(n - 1, -1.0)]
    a = scipy.sparse.diags(diagonals, [-1, 0, 1], format="csr")
    b = np.linspace(-1.0, 1.0, n)
    x = quenmar.solve(a, b)
    assert np.allclose(a @ x, b, atol=1e-12)
