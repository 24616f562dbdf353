// The secant solver against its plain reference: result, x to the bit, the messages in order,
// the error flag, and every evaluation of f, point by point.
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "ScriptedPolynomial.h"
#include "SecantReference.h"
#include "SolverInput.h"
#include "helpers/MessageCapture.h"

#include <QuenmarEquations.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using LibrarySecant = ScriptedSolver<CalcEquationXuanQueFa>;

// One decoded set of arguments, handed unchanged to the library solver and to the reference, so a
// difference between the two cannot come from the input.
struct Parameters {
    double x0;
    double x1;
    int max_iter;
    double x_eps;
};

// INT_MAX is allowed only when f raises the flag at some call of every solve, which ends it.
Parameters DecodeParameters(FuzzInput& in, const ScriptedPolynomial& f) {
    Parameters p{};
    p.x0 = in.Value();
    // One byte value in four starts both points at the same x. Unless an injection intervenes, the
    // two values of f are then equal and the solve ends on the zero divisor.
    p.x1 = in.Byte() % 4 == 0 ? p.x0 : in.Value();
    p.max_iter = solverinput::BoundedCount(in, -3, 120);
    // The injections must be decoded before this. Their call numbers stay below 64 and a pass
    // makes three evaluations, so a solve that gets as far as call 63 ends with its 22nd pass even
    // under INT_MAX.
    if (p.max_iter == INT_MIN && f.RaisesAtSomeCall() && in.Byte() % 2 == 0) {
        p.max_iter = INT_MAX;
    }
    p.x_eps = solverinput::Tolerance(in);
    return p;
}

// Adds up to four effects. Several may hit the same call: they apply in order, so a later value
// replaces an earlier one while a raised flag stays raised.
void DecodeInjections(FuzzInput& in, ScriptedPolynomial& f) {
    const int count = in.Byte() % 5;
    for (int i = 0; i < count; ++i) {
        const std::size_t call = in.Byte() % 64u;
        const auto effect =
            static_cast<ScriptedPolynomial::Effect>(in.Byte() % ScriptedPolynomial::kEffectCount);
        f.at_calls.push_back({call, effect});
    }
}

// Both solvers keep pointers into this object, so it has to outlive them and stay in place. The
// library's messages arrive through MessageCapture instead.
struct Logs {
    std::vector<double> library_points;
    std::vector<double> reference_points;
    std::vector<std::wstring> reference_messages;
};

std::unique_ptr<LibrarySecant> MakeLibrary(const ScriptedPolynomial& f, Logs& logs,
                                           const Parameters& p) {
    return std::make_unique<LibrarySecant>(f, logs.library_points, p.x0, p.x1, p.max_iter, p.x_eps);
}

SecantReference MakeReference(const ScriptedPolynomial& f, Logs& logs, const Parameters& p) {
    return SecantReference(f, logs.reference_points, logs.reference_messages, p.x0, p.x1,
                           p.max_iter, p.x_eps);
}

} // namespace

// Builds both solvers from the same bytes, then applies up to 12 operations to each and compares
// them after every one. State carries over between operations, so a solve may start with a flag
// raised earlier.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    MessageCapture capture;
    Logs logs;
    ScriptedPolynomial f;
    f.Decode(in);
    DecodeInjections(in, f);
    const Parameters initial = DecodeParameters(in, f);

    std::unique_ptr<LibrarySecant> library = MakeLibrary(f, logs, initial);
    SecantReference reference = MakeReference(f, logs, initial);

    for (int op = 0; op < 12 && !in.Empty(); ++op) {
        // The size of the point log gives the number of the next call, so without this clearing
        // the injections would miss every solve after the first.
        logs.library_points.clear();
        logs.reference_points.clear();
        logs.reference_messages.clear();
        capture.Clear();
        static const char* const kCalls[] = {"ClacValue",  "InitData",          "SetError",
                                             "ReSetError", "copy construction", "assignment"};
        const int call = in.Byte() % 6;
        FUZZ_TRACE("call %d: %s\n", op, kCalls[call]);
        switch (call) {
        case 0: {
            const double untouched = in.Value();
            double library_x = untouched;
            double reference_x = untouched;
            const int result = library->ClacValue(library_x);
            FUZZ_TRACE("  result %d, x = %.17g\n", result, library_x);
            FUZZ_CHECK_INT(result, reference.ClacValue(reference_x));
            FUZZ_CHECK_VALUE(library_x, reference_x);
            break;
        }
        case 1: {
            const Parameters p = DecodeParameters(in, f);
            library->InitData(p.x0, p.x1, p.max_iter, p.x_eps);
            reference.InitData(p.x0, p.x1, p.max_iter, p.x_eps);
            break;
        }
        case 2:
            library->SetError();
            reference.error = 1;
            break;
        case 3:
            library->ReSetError();
            reference.error = 0;
            break;
        case 4:
            // Only the library object is replaced; the reference goes on as it was, so the copy
            // has to carry over the parameters and the flag.
            library = std::make_unique<LibrarySecant>(*library);
            break;
        default: {
            const Parameters p = DecodeParameters(in, f);
            const bool raised = in.Byte() % 2 == 1;
            const std::unique_ptr<LibrarySecant> source = MakeLibrary(f, logs, p);
            SecantReference reference_source = MakeReference(f, logs, p);
            // A source with its flag raised shows whether assignment transfers the flag along with
            // the parameters.
            if (raised) {
                source->SetError();
                reference_source.error = 1;
            }
            *library = *source;
            reference = reference_source;
            break;
        }
        }
        FUZZ_TRACE("  %zu evaluations, flag %s\n", logs.library_points.size(),
                   library->NoError() ? "clear" : "raised");
        if (::fuzzcheck::Tracing()) {
            ::fuzzcheck::PrintMessages("library", capture.Messages());
        }
        // These checks also follow operations that do not solve: there the reference's logs are
        // empty, so the library must have evaluated nothing and sent no message.
        FUZZ_CHECK_MESSAGES(capture.Messages(), logs.reference_messages);
        FUZZ_CHECK_INT(library->NoError(), reference.error == 0 ? 1 : 0);
        FUZZ_CHECK_SEQUENCE(logs.library_points, logs.reference_points);
    }
    return 0;
}
