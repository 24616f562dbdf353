"""Threads and the instruction-set cap, set from Python, change where a solve runs but not its
bits."""
import pytest

import quenmar

CAPS = ["portable", "avx2", "avx512"]


def test_the_cap_is_set_and_restored(solver_settings):
    best = quenmar.instruction_set()
    assert best in CAPS
    assert quenmar.set_instruction_set_cap("portable") is None
    assert quenmar.instruction_set() == "portable"
    assert quenmar.set_instruction_set_cap("AVX512") == "portable"
    assert quenmar.instruction_set() == best
    assert quenmar.set_instruction_set_cap("avx2") == "avx512"
    assert quenmar.instruction_set() == min(best, "avx2", key=CAPS.index)
    assert quenmar.set_instruction_set_cap(None) == "avx2"
    assert quenmar.instruction_set() == best


@pytest.mark.parametrize("cap", ["sse2", "", 2, 3.0])
def test_an_unknown_cap_raises_and_changes_nothing(solver_settings, cap):
    quenmar.set_instruction_set_cap("portable")
    with pytest.raises(ValueError):
        quenmar.set_instruction_set_cap(cap)
    assert quenmar.instruction_set() == "portable"


def test_the_thread_count_is_set_and_restored(solver_settings):
    assert quenmar.set_thread_count(4) == 0
    assert quenmar.set_thread_count(2) == 4
    with pytest.raises(ValueError):
        quenmar.set_thread_count(-1)
    assert quenmar.set_thread_count(0) == 2
    assert quenmar.set_thread_count(0) == 0
