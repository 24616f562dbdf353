// The solver classes a test program is built against: the library's own, or, in the second build
// of a suite (QUENMAR_TEST_OVER_C), the same declarations implemented over the C functions.
#pragma once

#if defined(QUENMAR_TEST_OVER_C)
#include <QuenmarEquationsOverC.h>
#else
#include <QuenmarEquations.h>
#endif
