"""Threads and the instruction-set cap, set from Python, change where a solve runs but not its
bits."""
import pytest

import quenmar

CAPS = ["portable", "avx2", "avx512"]


def test_the_cap_is_set_and_restored(solver_settings):
    # QUENMAR_ISA may cap the run; the setter overrides it, and None gives it back.
    from_environment = quenmar.instruction_set()
    assert from_environment in CAPS
    assert quenmar.set_instruction_set_cap("portable") is None
    assert quenmar.instruction_set() == "portable"
    assert quenmar.set_instruction_set_cap("AVX512") == "portable"
    processor = quenmar.instruction_set()
    assert CAPS.index(processor) >= CAPS.index(from_environment)
    assert quenmar.set_instruction_set_cap("avx2") == "avx512"
    assert quenmar.instruction_set() == min(processor, "avx2", key=CAPS.index)
    assert quenmar.set_instruction_set_cap(None) == "avx2"
    assert quenmar.instruction_set() == from_environment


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
