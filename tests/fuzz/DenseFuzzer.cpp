// The dense linear solver against the plain reference kept with its tests: any sequence of
// SetParam, GetParam, GetX, CalcValue, ReSetParam, DebugOutInfo, SetEquGroupCallFun, copy and
// assignment on two objects, with any indexes and any double bit patterns, and eliminations
// through each kernel the solver can run. Results, values read back, messages and progress calls
// (in one ordered sequence) and the whole readable matrix must agree bit for bit, any NaN
// standing for any NaN.
#include "DenseKernelPaths.h"
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "LinearSolverMessages.h"
#include "equation_group/dense/BlockedTestMatrix.h"
#include "equation_group/dense/DenseReference.h"
#include "equation_group/dense/RandomDenseSystem.h"

#include <QuenmarEquations.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Solver = CCalcEquGroupYueDangXiaoQuFa2;

// Messages and progress calls in the order they happen. The two callbacks are told apart by the
// sign of the step they record.
class EventLog {
public:
    EventLog() {
        Store().clear();
        previous_ = SetDebugOutputSink(&OnMessage);
    }
    ~EventLog() { SetDebugOutputSink(previous_); }
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    static void OnProgressA(int step, int count) {
        Store().push_back(DenseEvent::Progress(step, count));
    }
    static void OnProgressB(int step, int count) {
        Store().push_back(DenseEvent::Progress(-step, count));
    }

    static std::vector<DenseEvent>& Store() {
        static std::vector<DenseEvent> events;
        return events;
    }

private:
    static void OnMessage(const wchar_t* text) { Store().push_back(DenseEvent::Message(text)); }

    DebugOutputSink previous_ = nullptr;
};

using Callback = void (*)(int, int);
const Callback kCallbacks[] = {nullptr, &EventLog::OnProgressA, &EventLog::OnProgressB};

// What the log should hold for the reference's events, given the callback that is set.
std::vector<DenseEvent> Observed(const std::vector<DenseEvent>& events, int callback) {
    std::vector<DenseEvent> observed;
    for (const DenseEvent& event : events) {
        if (event.kind == DenseEvent::Kind::Message) {
            observed.push_back(event);
        } else if (callback == 1) {
            observed.push_back(event);
        } else if (callback == 2) {
            observed.push_back(DenseEvent::Progress(-event.step, event.count));
        }
    }
    return observed;
}

void CheckEvents(const std::vector<DenseEvent>& expected) {
    const std::vector<DenseEvent>& got = EventLog::Store();
    if (got != expected) {
        std::vector<std::wstring> got_text;
        std::vector<std::wstring> expected_text;
        for (const DenseEvent& e : got) {
            got_text.push_back(e.kind == DenseEvent::Kind::Message
                                   ? e.text
                                   : L"progress " + std::to_wstring(e.step) + L", " +
                                         std::to_wstring(e.count));
        }
        for (const DenseEvent& e : expected) {
            expected_text.push_back(e.kind == DenseEvent::Kind::Message
                                        ? e.text
                                        : L"progress " + std::to_wstring(e.step) + L", " +
                                              std::to_wstring(e.count));
        }
        FUZZ_CHECK_MESSAGES(got_text, expected_text);
    }
}

struct Slot {
    std::unique_ptr<Solver> library;
    DenseReference reference{0};
    int callback = 0;
};

// Mostly small systems; sometimes up to 70 unknowns (the kernel call reaches larger ones); now
// and then a size the constructor must refuse.
unsigned DecodeSize(FuzzInput& in) {
    const std::uint8_t selector = in.Byte();
    if (selector < 192) {
        return selector % 9u;
    }
    if (selector < 244) {
        return 9u + in.Byte() % 62u;
    }
    static const unsigned kRefused[] = {46340u, 46341u, 60000u, 0x7fffffffu, 0xffffffffu};
    return kRefused[selector % 5u];
}

unsigned DecodeIndex(FuzzInput& in, unsigned n) {
    const std::uint8_t selector = in.Byte();
    if (selector < 176 && n > 0) {
        return 1u + in.Byte() % n;
    }
    if (selector < 232) {
        return in.Byte() % (n + 3u);
    }
    const unsigned far[] = {n + 1u, n + 2u, 46340u, 60000u, 0x80000000u, 0xffffffffu};
    return far[selector % 6u];
}

Slot MakeSlot(FuzzInput& in) {
    const unsigned n = DecodeSize(in);
    Slot slot;
    if (n > 46339u) {
        bool refused = false;
        try {
            Solver solver(n);
        } catch (const std::length_error&) {
            refused = true;
        }
        FUZZ_CHECK(refused);
        slot.library = std::make_unique<Solver>(0u);
        return slot;
    }
    slot.library = std::make_unique<Solver>(n);
    slot.reference = DenseReference(n);
    return slot;
}

// Every element the caller can read: columns 0..n through GetParam, column n + 1 through GetX.
// Row 0 cannot be read.
void CheckMatrix(Slot& slot) {
    const unsigned n = slot.reference.n;
    EventLog::Store().clear();
    for (unsigned i = 1; i <= n; ++i) {
        for (unsigned j = 0; j <= n; ++j) {
            double value = 0.0;
            FUZZ_CHECK_INT(slot.library->GetParam(i, j, value), 1);
            FUZZ_CHECK_VALUE(value, slot.reference.A(i, j));
        }
        double x = 0.0;
        FUZZ_CHECK_INT(slot.library->GetX(i, x), 1);
        FUZZ_CHECK_VALUE(x, slot.reference.A(i, n + 1));
    }
    FUZZ_CHECK(EventLog::Store().empty());
}

// Sizes for a kernel: mostly up to 40 unknowns (blocks of 8, 16 and 32 pivots, tiles of 4 rows
// and 12 or 24 columns, and their remainders), then up to 140 (blocks of 64, the lanes kernel's
// limit of 128), now and then 236 to 275 (more than a panel of 240 columns to the right of the
// first block of 8, 16 or 32 pivots; blocks of 128).
unsigned DecodeKernelSize(FuzzInput& in) {
    const std::uint8_t selector = in.Byte();
    if (selector < 160) {
        return 1u + in.Byte() % 40u;
    }
    if (selector < 244) {
        return 1u + in.Byte() % 140u;
    }
    return 236u + in.Byte() % 40u;
}

// A system for the kernels. Up to 80 unknowns one random system; above, independent random
// systems of 1 to 72 unknowns along the diagonal, zeros elsewhere: every row still reaches the
// last column, but a step updates only the rows of its own part, so the work grows as n^2, not
// n^3, and large sizes stay quick under the sanitizers. Row 0 and the solution column hold
// values that no elimination may touch.
DenseReference KernelSystem(unsigned n, FuzzInput& in) {
    const auto profile = static_cast<BlockedTestMatrix::Profile>(in.Byte() % 4);
    const std::uint32_t seed = in.U32();
    if (n <= 80) {
        return BlockedTestMatrix::Make(n, profile, seed);
    }
    std::mt19937 rng(seed);
    DenseReference system(n);
    for (std::size_t k = 0; k <= std::size_t(n) + 1; ++k) {
        system.A(0, k) = 0.5 + static_cast<double>(k);
    }
    for (unsigned first = 1; first <= n;) {
        const unsigned m = std::min(1u + static_cast<unsigned>(rng() % 72u), n + 1u - first);
        const auto part_profile = static_cast<BlockedTestMatrix::Profile>(rng() % 4u);
        DenseReference part = BlockedTestMatrix::Make(m, part_profile, rng());
        const std::size_t offset = first - 1u;
        for (std::size_t i = 1; i <= m; ++i) {
            system.A(offset + i, 0) = part.A(i, 0);
            system.A(offset + i, std::size_t(n) + 1) = part.A(i, std::size_t(m) + 1);
            for (std::size_t k = 1; k <= m; ++k) {
                system.A(offset + i, offset + k) = part.A(i, k);
            }
        }
        first += m;
    }
    return system;
}

// One elimination through a kernel the input picks, against the reference's: on the object's own
// matrix, or on a new system shaped to reach the blocked kernels' paths (rows updated at every
// step of a block, at some, or at none; pivots that cancel; NaN of both signs and infinities).
void CheckKernel(const Slot& slot, FuzzInput& in) {
    DenseReference system = slot.reference;
    if (in.Byte() >= 64) {
        const unsigned n = DecodeKernelSize(in);
        system = KernelSystem(n, in);
    }
    const unsigned n = system.n;
    std::vector<const densepaths::KernelPath*> paths;
    for (const densepaths::KernelPath& path : densepaths::AllPaths()) {
        if (n <= path.largest) {
            paths.push_back(&path);
        }
    }
    const densepaths::KernelPath& picked = *paths[in.Byte() % paths.size()];
    const densepaths::KernelPath& path = densepaths::Runnable(picked);
    const std::vector<std::size_t> blocks = densepaths::BlockSizes(path.set);
    const std::size_t block = blocks[in.Byte() % blocks.size()];
    const bool with_callback = in.Byte() % 2 == 0;
    FUZZ_TRACE("  %s (for %s), block %zu, n = %u, %s callback\n", path.name, picked.name, block, n,
               with_callback ? "with" : "without");
    if (n == 0) {
        return; // the kernels take n >= 1
    }
    std::vector<double> a = system.a;
    system.events.clear();
    system.Eliminate();
    EventLog::Store().clear();
    densepaths::Eliminate(path, block, a.data(), n,
                          with_callback ? &EventLog::OnProgressA : nullptr);
    CheckEvents(with_callback ? system.events : MessagesOnly(system.events));
    EventLog::Store().clear(); // checked: the call's own check expects nothing more
    for (std::size_t p = 0; p < a.size(); ++p) {
        if (!::fuzzcheck::SameValue(a[p], system.a[p])) {
            std::fprintf(stderr, "%s, block %zu, n = %u: A[%zu][%zu]\n", path.name, block, n,
                         p / (std::size_t(n) + 2), p % (std::size_t(n) + 2));
            FUZZ_CHECK_VALUE(a[p], system.a[p]);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    EventLog log;
    Slot slots[2] = {MakeSlot(in), MakeSlot(in)};

    for (int op = 0; op < 64 && !in.Empty(); ++op) {
        const std::uint8_t code = in.Byte();
        Slot& slot = slots[code & 1u];
        Slot& other = slots[(code >> 1) & 1u];
        const unsigned n = slot.reference.n;
        EventLog::Store().clear();
        slot.reference.events.clear();
        std::vector<DenseEvent> expected;
        bool matrix_changed = false;
        static const char* const kCalls[] = {
            "SetParam",     "GetParam",           "GetX", "CalcValue",  "ReSetParam",
            "DebugOutInfo", "SetEquGroupCallFun", "copy", "assignment", "fill",
            "kernel"};
        // Codes 248 to 251, which once read GetX a second time, pick a kernel: the stored inputs
        // keep their meaning.
        const int call = (code & 0xfcu) == 0xf8u ? 10 : (code >> 2) % 10;
        FUZZ_TRACE("call %d: %s on object %d (n = %u)\n", op, kCalls[call], code & 1, n);
        switch (call) {
        case 0: {
            const unsigned i = DecodeIndex(in, n);
            const unsigned j = DecodeIndex(in, n);
            const double value = in.Value();
            const std::wstring rejected = linearmessages::IndexCheck(i, j, n);
            FUZZ_CHECK_INT(slot.library->SetParam(i, j, value), rejected.empty() ? 1 : 0);
            if (rejected.empty()) {
                slot.reference.A(i, j) = value;
            } else {
                expected.push_back(DenseEvent::Message(rejected));
            }
            break;
        }
        case 1: {
            const unsigned i = DecodeIndex(in, n);
            const unsigned j = DecodeIndex(in, n);
            const double untouched = in.Value();
            double value = untouched;
            const std::wstring rejected = linearmessages::IndexCheck(i, j, n);
            FUZZ_CHECK_INT(slot.library->GetParam(i, j, value), rejected.empty() ? 1 : 0);
            FUZZ_CHECK_VALUE(value, rejected.empty() ? slot.reference.A(i, j) : untouched);
            if (!rejected.empty()) {
                expected.push_back(DenseEvent::Message(rejected));
            }
            break;
        }
        case 2: {
            const unsigned i = DecodeIndex(in, n);
            const double untouched = in.Value();
            double x = untouched;
            const std::wstring rejected = linearmessages::RowCheck(i, n);
            FUZZ_CHECK_INT(slot.library->GetX(i, x), rejected.empty() ? 1 : 0);
            FUZZ_CHECK_VALUE(x, rejected.empty() ? slot.reference.A(i, n + 1) : untouched);
            if (!rejected.empty()) {
                expected.push_back(DenseEvent::Message(rejected));
            }
            break;
        }
        case 3: {
            const int result = slot.library->CalcValue();
            FUZZ_TRACE("  result %d\n", result);
            FUZZ_CHECK_INT(result, slot.reference.CalcValue());
            expected = Observed(slot.reference.events, slot.callback);
            matrix_changed = true;
            break;
        }
        case 4:
            slot.library->ReSetParam();
            slot.reference.a.assign(slot.reference.a.size(), 0.0);
            matrix_changed = true;
            break;
        case 5:
            slot.library->DebugOutInfo();
            expected.push_back(DenseEvent::Message(L"EQS:DebugOutInfo"));
            for (unsigned i = 1; i <= n; ++i) {
                for (unsigned j = 1; j <= n; ++j) {
                    expected.push_back(DenseEvent::Message(
                        linearmessages::DumpLine(i, j, slot.reference.A(i, j))));
                }
            }
            break;
        case 6:
            slot.callback = in.Byte() % 3;
            slot.library->SetEquGroupCallFun(kCallbacks[slot.callback]);
            break;
        case 7:
            // Through a temporary, so that the copy outlives its source.
            slot.library = std::make_unique<Solver>(Solver(*other.library));
            slot.reference = other.reference;
            slot.callback = other.callback;
            matrix_changed = true;
            break;
        case 8:
            *slot.library = *other.library; // the same object when both bits agree
            slot.reference = other.reference;
            slot.callback = other.callback;
            matrix_changed = true;
            break;
        case 10:
            CheckKernel(slot, in);
            break;
        default: {
            // Most of the time the diagonal is mended, so that large systems get past the
            // pre-check and into the elimination.
            const bool mend_diagonal = in.Byte() % 4 != 0;
            const std::uint32_t seed = in.U32();
            const DenseReference system = RandomDenseSystem::Make(n, seed, false);
            for (unsigned i = 1; i <= n; ++i) {
                for (unsigned j = 0; j <= n; ++j) {
                    double value = system.a[i * (std::size_t(n) + 2) + j];
                    if (mend_diagonal && i == j && DenseReference::IsZero(value)) {
                        value = 1.0;
                    }
                    FUZZ_CHECK_INT(slot.library->SetParam(i, j, value), 1);
                    slot.reference.A(i, j) = value;
                }
            }
            matrix_changed = true;
            break;
        }
        }
        CheckEvents(expected);
        if (matrix_changed) {
            CheckMatrix(slot);
        }
    }
    for (Slot& slot : slots) {
        CheckMatrix(slot);
    }
    return 0;
}
