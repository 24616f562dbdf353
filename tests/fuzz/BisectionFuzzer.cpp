// The bisection solver and the root-bracket search against their plain reference: result, x to
// the bit, the messages in order, the error flag, and where f was evaluated.
//
// The library reuses values of f it already has, so the points are compared in the order of
// their first evaluation rather than call by call; after a flag raised during the search the
// library stops walking, so its points need only be a prefix of the reference's.
#include "BisectionReference.h"
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "ScriptedPolynomial.h"
#include "SolverInput.h"
#include "helpers/MessageCapture.h"

#include <QuenmarEquations.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using LibraryBisection = ScriptedSolver<CalcEquationErFenFa>;
using solverinput::FirstVisits;

// One set of constructor arguments goes to the library solver and the reference alike, so a
// difference between them can't come from their setup.
struct Parameters {
    double start;
    double step;
    int step_count;
    int max_iter;
    double eps;
};

// The order of the reads decides which input bytes become which parameter. The lower bound of -3
// on both counts lets zero and negative counts through as cases to compare.
Parameters DecodeParameters(FuzzInput& in) {
    Parameters p{};
    p.start = in.Value();
    p.step = in.Value();
    p.step_count = solverinput::BoundedCount(in, -3, 40);
    p.max_iter = solverinput::BoundedCount(in, -3, 250);
    p.eps = solverinput::Tolerance(in);
    return p;
}

// Both solvers write here while they run, so this object has to outlive them. The library's
// messages have no vector of their own because MessageCapture collects them.
struct Logs {
    std::vector<double> library_points;
    std::vector<double> reference_points;
    std::vector<std::wstring> reference_messages;
};

std::unique_ptr<LibraryBisection> MakeLibrary(const ScriptedPolynomial& f, Logs& logs,
                                              const Parameters& p) {
    return std::make_unique<LibraryBisection>(f, logs.library_points, p.start, p.step, p.step_count,
                                              p.max_iter, p.eps);
}

BisectionReference MakeReference(const ScriptedPolynomial& f, Logs& logs, const Parameters& p) {
    return BisectionReference(f, logs.reference_points, logs.reference_messages, p.start, p.step,
                              p.step_count, p.max_iter, p.eps);
}

// Injections at points the solve will actually visit: a clean run of the reference lists them.
void DecodeInjections(FuzzInput& in, ScriptedPolynomial& f, const Parameters& p) {
    // Local logs keep the probe's evaluations and messages out of those compared later.
    std::vector<double> points;
    std::vector<std::wstring> messages;
    BisectionReference probe(f, points, messages, p.start, p.step, p.step_count, p.max_iter, p.eps);
    double x = 0.0;
    probe.ClacValue(x);
    const std::vector<double> visits = FirstVisits(points);
    const int count = in.Byte() % 5;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t where = in.Byte();
        // With 7 visited points, a byte of 200 picks index 200 % 7 = 4, while 240 and above take a
        // fresh value from the input. Testing for an empty list first also avoids a modulo by
        // zero.
        const double point =
            (visits.empty() || where >= 240) ? in.Value() : visits[where % visits.size()];
        const auto effect =
            static_cast<ScriptedPolynomial::Effect>(in.Byte() % ScriptedPolynomial::kEffectCount);
        f.at_points.push_back({point, effect});
    }
}

void CheckVisits(const Logs& logs, bool library_may_stop_early) {
    const std::vector<double> library = FirstVisits(logs.library_points);
    std::vector<double> reference = FirstVisits(logs.reference_points);
    // If the flag was raised and the library visited {1, 2} where the reference visited {1, 2, 3},
    // the reference is cut to {1, 2} and the two match. A library list longer than the reference's
    // is left alone, since resizing would pad the reference with 0.0; the check then reports the
    // difference.
    if (library_may_stop_early && library.size() <= reference.size()) {
        reference.resize(library.size());
    }
    FUZZ_CHECK_SEQUENCE(library, reference);
}

} // namespace

// Runs up to 12 operations on one pair of solvers. Their state, including the error flag, carries
// over from one operation to the next, so a divergence may surface only in a later call.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    MessageCapture capture;
    Logs logs;
    ScriptedPolynomial f;
    f.Decode(in);
    const Parameters initial = DecodeParameters(in);
    DecodeInjections(in, f, initial);

    std::unique_ptr<LibraryBisection> library = MakeLibrary(f, logs, initial);
    BisectionReference reference = MakeReference(f, logs, initial);

    for (int op = 0; op < 12 && !in.Empty(); ++op) {
        // Emptying the logs in place limits each comparison to one operation while both solvers go
        // on writing to the same vectors.
        logs.library_points.clear();
        logs.reference_points.clear();
        logs.reference_messages.clear();
        capture.Clear();
        bool evaluates = true;
        // Indexed by the same number as the switch below, with 6 falling to the default case, so
        // the names, the cases and the modulo have to change together.
        static const char* const kCalls[] = {
            "ClacValue",  "isExistYouGenQuJian", "CalcYouGenQuJian", "SetError",
            "ReSetError", "copy construction",   "assignment"};
        const int call = in.Byte() % 7;
        FUZZ_TRACE("call %d: %s\n", op, kCalls[call]);
        switch (call) {
        case 0: {
            // Both outputs start from the same arbitrary value, so a call that leaves x unwritten
            // is compared as well.
            const double untouched = in.Value();
            double library_x = untouched;
            double reference_x = untouched;
            const int result = library->ClacValue(library_x);
            FUZZ_TRACE("  result %d, x = %.17g\n", result, library_x);
            FUZZ_CHECK_INT(result, reference.ClacValue(reference_x));
            FUZZ_CHECK_VALUE(library_x, reference_x);
            break;
        }
        case 1:
            FUZZ_CHECK_INT(library->isExistYouGenQuJian(), reference.isExistYouGenQuJian());
            break;
        case 2: {
            // The search takes its own range from the input, independent of the parameters the
            // solvers were built with.
            const double from = in.Value();
            const double by = in.Value();
            const int count = solverinput::BoundedCount(in, -3, 40);
            const double untouched_first = in.Value();
            const double untouched_second = in.Value();
            double library_ends[2] = {untouched_first, untouched_second};
            double reference_ends[2] = {untouched_first, untouched_second};
            FUZZ_CHECK_INT(
                library->CalcYouGenQuJian(from, by, count, library_ends[0], library_ends[1]),
                reference.CalcYouGenQuJian(from, by, count, reference_ends[0], reference_ends[1]));
            FUZZ_CHECK_VALUE(library_ends[0], reference_ends[0]);
            FUZZ_CHECK_VALUE(library_ends[1], reference_ends[1]);
            break;
        }
        case 3:
            library->SetError();
            reference.error = 1;
            evaluates = false;
            break;
        case 4:
            library->ReSetError();
            reference.error = 0;
            evaluates = false;
            break;
        case 5:
            // The copy is complete before the old solver is destroyed. The reference stays as it
            // is, so the copy has to carry over the flag and parameters to keep matching it.
            library = std::make_unique<LibraryBisection>(*library);
            evaluates = false;
            break;
        default: {
            // The new parameters apply to later operations, but the injections stay at the points
            // chosen for the initial ones.
            const Parameters p = DecodeParameters(in);
            // Raising the source's flag in some runs shows whether assignment treats the flag as
            // the reference's does.
            const bool raised = in.Byte() % 2 == 1;
            const std::unique_ptr<LibraryBisection> source = MakeLibrary(f, logs, p);
            BisectionReference reference_source = MakeReference(f, logs, p);
            if (raised) {
                source->SetError();
                reference_source.error = 1;
            }
            *library = *source;
            reference = reference_source;
            evaluates = false;
            break;
        }
        }
        FUZZ_TRACE("  %zu evaluations, flag %s\n", logs.library_points.size(),
                   library->NoError() ? "clear" : "raised");
        if (::fuzzcheck::Tracing()) {
            ::fuzzcheck::PrintMessages("library", capture.Messages());
        }
        FUZZ_CHECK_MESSAGES(capture.Messages(), logs.reference_messages);
        FUZZ_CHECK_INT(library->NoError(), reference.error == 0 ? 1 : 0);
        if (evaluates) {
            // The reference decides whether a shorter walk is acceptable, so a library that stops
            // early without that flag fails the check.
            CheckVisits(logs, reference.flag_during_search);
        } else {
            // Changing the flag, copying and assigning, including building the source solver, must
            // not evaluate f.
            FUZZ_CHECK(logs.library_points.empty());
        }
    }
    return 0;
}
