// Must not compile: both headers declare the same classes. NATIVE_FIRST chooses the order.
#if defined(NATIVE_FIRST)
#include <QuenmarEquations.h>
#include <QuenmarEquationsOverC.h>
#else
#include <QuenmarEquationsOverC.h>
#include <equation/CalcEquation.h>
#endif
