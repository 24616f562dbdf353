"""f and the progress callback are any Python callables; an exception either raises stops the
solve at once and leaves the solve unchanged, the same object with its traceback."""
import numpy as np
import pytest

import quenmar
from conftest import random_system


class Stop(Exception):
    pass


class Counting:
    """f(x) = x * x - 2, raising `error` at the call numbered `at`."""

    def __init__(self, at, error):
        self.calls = 0
        self.at = at
        self.error = error

    def __call__(self, x):
        self.calls += 1
        if self.calls == self.at:
            raise self.error
        return x * x - 2.0


SOLVES = [
    ("bisect", lambda f: quenmar.bisect(f, 1.0, 0.25, 8, 60, 1e-15)),
    ("secant", lambda f: quenmar.secant(f, 1.0, 2.0, 30, 1e-15)),
    ("bracketed", lambda f: quenmar.bracketed(f, 0.0, 2.0)),
    ("bracketed after a search", lambda f: quenmar.bracketed_search(f, 1.0, 0.25, 8)),
]


@pytest.mark.parametrize("name,solve", SOLVES, ids=[s[0] for s in SOLVES])
@pytest.mark.parametrize("at", [1, 2, 5])
def test_an_exception_in_f_ends_the_solve_and_propagates(name, solve, at):
    error = Stop("from f")
    f = Counting(at, error)
    with pytest.raises(Stop) as raised:
        solve(f)
    assert raised.value is error
    assert f.calls == at, "f is called no more after it raised"
    assert any(entry.name == "__call__" for entry in raised.traceback)


@pytest.mark.parametrize("name,solve", SOLVES, ids=[s[0] for s in SOLVES])
def test_base_exceptions_from_f_propagate_too(name, solve):
    with pytest.raises(KeyboardInterrupt):
        solve(Counting(3, KeyboardInterrupt()))


def test_f_returning_no_number_raises_its_type_error():
    with pytest.raises(TypeError):
        quenmar.bisect(lambda x: None, 1.0, 0.25, 8)


def test_f_may_be_any_callable():
    assert quenmar.secant(np.cos, 0.5, 1.0, 50, 1e-15) == pytest.approx(np.pi / 2, abs=1e-12)


@pytest.mark.parametrize("system_class", [quenmar.DenseSystem, quenmar.PivotingSystem])
@pytest.mark.parametrize("n,at,threads", [(3, 1, 1), (40, 17, 1), (300, 300, 1), (700, 65, 4)])
def test_an_exception_in_the_progress_callback_ends_the_solve(solver_settings, system_class, n,
                                                              at, threads):
    quenmar.set_thread_count(threads)
    a, b = random_system(n, seed=n)
    steps = []
    error = Stop("from progress")

    def progress(step, count):
        steps.append((step, count))
        if step == at:
            raise error

    with system_class(n, progress=progress) as system:
        system.set_system(a, b)
        with pytest.raises(Stop) as raised:
            system.solve()
        assert raised.value is error
        assert steps == [(i, n) for i in range(1, at + 1)]

        # The system stays usable: entered again, it solves to the end.
        steps.clear()
        system.progress = lambda step, count: steps.append((step, count))
        system.set_system(a, b)
        method = "pivoting" if system_class is quenmar.PivotingSystem else "elimination"
        assert system.solve().tobytes() == quenmar.solve(a, b, method=method).tobytes()
        assert steps == [(i, n) for i in range(1, n + 1)]
        system.progress = None
        system.set_system(a, b)
        system.solve()
        assert len(steps) == n


def test_entry_access_uses_the_library_numbering():
    with quenmar.DenseSystem(2) as system:
        assert system.get_x(1) == 0.0
        system.set_system([[2.0, 1.0], [1.0, 3.0]], [5.0, 10.0])
        assert system.get_param(1, 0) == 5.0 and system.get_param(2, 1) == 1.0
        system.set_param(2, 0, 13.0)
        x = system.solve()
        assert x.tobytes() == quenmar.solve([[2.0, 1.0], [1.0, 3.0]], [5.0, 13.0]).tobytes()
        assert [system.get_x(1), system.get_x(2)] == list(x)
        system.reset()
        assert system.get_param(1, 1) == 0.0
    with quenmar.SparseSystem(2) as system:
        for i, j, value in [(1, 1, 2.0), (1, 2, 1.0), (1, 0, 5.0), (2, 1, 1.0), (2, 2, 3.0),
                            (2, 0, 10.0)]:
            system.set_param(i, j, value)
        assert list(system.solve()) == [1.0, 3.0]
        assert system.get_x(2) == 3.0
        system.reset()
        with pytest.raises(quenmar.SolveFailed):
            system.get_param(1, 1)
