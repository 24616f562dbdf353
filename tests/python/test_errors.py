"""Failures raise exceptions that carry the message code, the English text and the legacy
text; arguments the library refuses raise before anything changes."""
import numpy as np
import pytest

import quenmar

FAILURES = [
    # name, call, exception, message name, legacy text
    ("zero diagonal, dense", lambda: quenmar.solve(np.array([[0.0, 1.0], [1.0, 1.0]]), [1, 2]),
     quenmar.SolveFailed, "QE_MESSAGE_NOT_SOLVED_ZERO_DIAGONAL", "EQS:数据有问题"),
    ("zero diagonal, sparse",
     lambda: quenmar.solve(np.array([[0.0, 1.0], [1.0, 1.0]]), [1, 2], method="sparse"),
     quenmar.SolveFailed, "QE_MESSAGE_NOT_SOLVED_ZERO_DIAGONAL", "EQS:数据有问题"),
    ("singular, pivoting",
     lambda: quenmar.solve(np.array([[1.0, 2.0], [2.0, 4.0]]), [1, 2], method="pivoting"),
     quenmar.SolveFailed, "QE_MESSAGE_PIVOTING_ZERO_PIVOT",
     "EQS:column 2 has no nonzero pivot: the matrix is singular"),
    ("resolve before any solve", lambda: quenmar.PivotingSystem(2).resolve([1.0, 2.0]),
     quenmar.SolveFailed, "QE_MESSAGE_PIVOTING_NO_FACTORS",
     "EQS:no factorisation: call CalcValue first"),
    ("no unknowns", lambda: quenmar.solve(np.zeros((0, 0)), []), quenmar.SolveFailed,
     "QE_MESSAGE_NOT_SOLVED_EMPTY_SYSTEM", "EQS:数据有问题"),
    ("no bracket", lambda: quenmar.bisect(lambda x: x * x + 1.0, 0.0, 1.0, 5),
     quenmar.SolveFailed, "QE_MESSAGE_BISECTION_NO_BRACKET", "方程没有找到有根区间"),
    ("bisection limit", lambda: quenmar.bisect(lambda x: x * x - 2.0, 0.0, 1.0, 5, 2, 1e-300),
     quenmar.SolveFailed, "QE_MESSAGE_BISECTION_ITERATION_LIMIT", "完成指定的递归次数扔不能求解"),
    ("secant's zero divisor", lambda: quenmar.secant(lambda x: 1.0, 0.0, 1.0),
     quenmar.SolveFailed, "QE_MESSAGE_SECANT_ZERO_DIVISOR", "除数为零,失败退出!"),
    ("secant's limit, no message", lambda: quenmar.secant(lambda x: x * x - 2.0, 10.0, 11.0, 1),
     quenmar.SolveFailed, "", ""),
    ("bracketed, no bracket", lambda: quenmar.bracketed(lambda x: x * x - 2.0, 2.0, 3.0),
     quenmar.SolveFailed, "QE_MESSAGE_BRACKETED_NO_BRACKET", "方程没有找到有根区间"),
    ("bracketed, NaN from f", lambda: quenmar.bracketed(lambda x: float("nan"), 0.0, 1.0),
     quenmar.SolveFailed, "QE_MESSAGE_BRACKETED_FUNCTION_FAILED", "在求解时,数学函数发生异常"),
    ("row index 0", lambda: quenmar.DenseSystem(2).set_param(0, 1, 1.0), quenmar.SolveFailed,
     "QE_MESSAGE_ROW_INDEX_ZERO", "EQS:i的值不能小于等于零"),
    ("column beyond n", lambda: quenmar.SparseSystem(2).set_param(1, 3, 1.0),
     quenmar.SolveFailed, "QE_MESSAGE_INDEX_OUT_OF_RANGE", "EQS:i,j的值不合理"),
    ("too many unknowns", lambda: quenmar.DenseSystem(46340), quenmar.TooManyUnknowns, "", ""),
]


@pytest.mark.parametrize("name,call,kind,message,legacy", FAILURES, ids=[f[0] for f in FAILURES])
def test_a_failure_raises_with_its_code_and_texts(name, call, kind, message, legacy):
    with pytest.raises(kind) as raised:
        call()
    error = raised.value
    assert isinstance(error, quenmar.QuenmarError)
    assert error.name == message
    assert error.legacy_text == legacy
    if message:
        assert error.code != 0
        assert error.english_text and error.english_text in str(error)
        assert error.messages[-1].meaning and error.messages[-1].action
    else:
        assert error.code == 0


def test_a_failed_bracketed_solve_tells_how_far_it_came():
    f = lambda x: x * x * x - 2.0 * x - 5.0  # noqa: E731
    with pytest.raises(quenmar.SolveFailed) as raised:
        quenmar.bracketed(f, 0.0, 3.0, maxeval=4)
    error = raised.value
    assert error.name == "QE_MESSAGE_BRACKETED_EVALUATION_LIMIT"
    assert error.evaluations == 4
    low, high = error.interval
    assert 0.0 <= low < 2.0945514815423265 < high <= 3.0
    x, fx = error.best
    assert fx == f(x) and x in (low, high)
    with pytest.raises(quenmar.SolveFailed) as raised:
        quenmar.bracketed(f, 3.0, 4.0)
    assert raised.value.interval is None


def test_formatted_messages_carry_their_numbers():
    # The second pivot becomes zero: the sparse solver fails there.
    a = np.array([[1.0, 2.0], [2.0, 4.0]])
    with pytest.raises(quenmar.SolveFailed) as raised:
        quenmar.solve(a, [1.0, 2.0], method="sparse")
    error = raised.value
    assert error.name == "QE_MESSAGE_SPARSE_ZERO_PIVOT"
    assert "%" not in error.english_text and "2" in error.english_text
    assert "%" not in error.legacy_text


def test_a_failure_does_not_leak_into_the_next_call():
    with pytest.raises(quenmar.SolveFailed):
        quenmar.bisect(lambda x: x * x + 1.0, 0.0, 1.0, 5)
    with pytest.raises(quenmar.SolveFailed) as raised:
        quenmar.secant(lambda x: x * x - 2.0, 10.0, 11.0, 1)
    assert raised.value.messages == []


SHAPES = [
    ("matrix not square", np.zeros((2, 3)), np.zeros(2)),
    ("matrix of one dimension", np.zeros(4), np.zeros(4)),
    ("b too short", np.eye(3), np.zeros(2)),
    ("b of three dimensions", np.eye(2), np.zeros((2, 1, 1))),
]


@pytest.mark.parametrize("name,a,b", SHAPES, ids=[s[0] for s in SHAPES])
def test_wrong_shapes_raise_value_errors(name, a, b):
    with pytest.raises(ValueError):
        quenmar.solve(a, b)


def test_unknown_method_and_closed_system():
    with pytest.raises(ValueError, match="method"):
        quenmar.solve(np.eye(2), [1.0, 1.0], method="lu")
    system = quenmar.DenseSystem(2)
    system.close()
    system.close()
    with pytest.raises(ValueError, match="closed"):
        system.solve()


def test_sparse_entries_with_a_bad_index_store_the_others():
    with quenmar.SparseSystem(2) as system:
        with pytest.raises(quenmar.SolveFailed) as raised:
            system.set_entries([1, 3, 2], [1, 1, 2], [2.0, 5.0, 4.0])
        assert raised.value.name == "QE_MESSAGE_INDEX_OUT_OF_RANGE"
        assert system.get_param(1, 1) == 2.0 and system.get_param(2, 2) == 4.0
        with pytest.raises(ValueError):
            system.set_entries([1], [1, 2], [1.0])
