"""What the package allocates is released: no growth over 1,000 solves, and a system with its
callback is freed once the last reference goes."""
import gc
import os
import weakref

import numpy as np
import pytest

import quenmar
from conftest import random_system

sanitized = os.environ.get("QUENMAR_PYTHON_SANITIZED") == "1"


def resident_bytes():
    with open("/proc/self/statm") as statm:
        return int(statm.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")


@pytest.mark.skipif(not os.path.exists("/proc/self/statm"), reason="needs /proc")
@pytest.mark.skipif(sanitized, reason="the sanitizer's quarantine keeps freed memory")
def test_a_thousand_solves_do_not_grow_the_process():
    # n = 200: each dense system holds 320 kB, so a lost system per solve would add 320 MB.
    a, b = random_system(200, seed=1)
    sparse_a = np.diag(np.full(200, 4.0)) + np.diag(np.ones(199), 1)

    def round_of_solves():
        quenmar.solve(a, b)
        with quenmar.DenseSystem(200, progress=lambda step, n: None) as system:
            system.set_system(a, b)
            system.solve()
        quenmar.DenseSystem(200)  # freed by the collector, not by close()
        quenmar.solve(sparse_a, b, method="sparse")
        quenmar.solve(a, b, method="pivoting")
        quenmar.bisect(lambda x: x * x - 2.0, 1.0, 0.25, 8)
        try:
            quenmar.solve(np.zeros((200, 200)), b)
        except quenmar.SolveFailed:
            pass

    for _ in range(50):  # the allocator's and the interpreter's caches settle first
        round_of_solves()
    gc.collect()
    before = resident_bytes()
    for _ in range(1000):
        round_of_solves()
    gc.collect()
    growth = resident_bytes() - before
    assert growth < 8 * 1024 * 1024, f"grew by {growth} bytes over 1,000 rounds"


def test_a_system_and_its_callback_are_freed_with_the_last_reference():
    class Callback:
        def __call__(self, step, n):
            pass

    callback = Callback()
    system = quenmar.DenseSystem(3, progress=callback)
    system.set_system(np.eye(3), np.ones(3))
    system.solve()
    watched = [weakref.ref(system), weakref.ref(callback)]
    del system, callback
    gc.collect()
    assert all(ref() is None for ref in watched)
