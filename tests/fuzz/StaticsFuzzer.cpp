// The equation base's tests on doubles against their plain statement, for any bit patterns.
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "StaticsReference.h"

#include <QuenmarEquations.h>

#include <cstddef>
#include <cstdint>

namespace {

// Mostly the decimals the operation is meant for, sometimes any 32-bit count.
unsigned int Decimals(FuzzInput& in) {
    const std::uint8_t selector = in.Byte();
    return selector < 224 ? selector % 12u : in.U32();
}

// Raw bits half of the time: the statics must hold for every double, not just the usual ones.
double AnyDouble(FuzzInput& in) {
    return in.Byte() % 2 == 0 ? in.RawDouble() : in.Value();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    while (!in.Empty()) {
        switch (in.Byte() % 5) {
        case 0: {
            const double x = AnyDouble(in);
            FUZZ_CHECK_INT(CalcEquation::DoubleIsZero(x), StaticsReference::DoubleIsZero(x));
            break;
        }
        case 1: {
            const double a = AnyDouble(in);
            const double b = AnyDouble(in);
            FUZZ_CHECK_INT(CalcEquation::DoubleIsEquality(a, b),
                           StaticsReference::DoubleIsEquality(a, b));
            break;
        }
        case 2: {
            const double x = AnyDouble(in);
            FUZZ_CHECK_INT(CalcEquation::DoubleIsInt(x), StaticsReference::DoubleIsInt(x));
            break;
        }
        case 3: {
            const double a = AnyDouble(in);
            const double b = AnyDouble(in);
            FUZZ_CHECK_INT(CalcEquation::PowIsSuc(a, b), StaticsReference::PowIsSuc(a, b));
            break;
        }
        default: {
            const double x = AnyDouble(in);
            const unsigned int decimals = Decimals(in);
            FUZZ_CHECK_BITS(CalcEquation::DoubleFormat(x, decimals),
                            StaticsReference::DoubleFormat(x, decimals));
            break;
        }
        }
    }
    return 0;
}
