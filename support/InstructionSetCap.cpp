// QUENMAR_ISA and SetSolverInstructionSetCap: a cap on the instruction set every kernel family
// may use, so that a user can reproduce a report from a smaller processor, or compare the paths
// on one machine.
#include "support/InstructionSetCap.h"
#include "support/CpuFeatures.h"
#include "support/DebugChannel.h"
#include "support/Environment.h"
#include "support/SolverInstructionSet.h"

#include <atomic>
#include <cstddef>
#include <string>

namespace quenmar::platform {

namespace {

// The cap SetSolverInstructionSetCap() set, numbered as it takes it; 0 when none is. The
// dispatchers read it at every choice, so a change reaches the next solve.
std::atomic<int> g_set_cap{0};

constexpr int kPortableNumber = 1;
constexpr int kAvx512Number = 3;

int NumberOf(InstructionSet set) {
    return static_cast<int>(set) + kPortableNumber;
}

bool SameLetters(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) {
        return false;
    }
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c =
            text[k] >= 'A' && text[k] <= 'Z' ? static_cast<char>(text[k] - 'A' + 'a') : text[k];
        if (c != lower[k]) {
            return false;
        }
    }
    return true;
}

InstructionSet DetectedInstructionSet() {
    if (CpuSupportsAvx512()) {
        return InstructionSet::kAvx512;
    }
    return CpuSupportsAvx2() ? InstructionSet::kAvx2 : InstructionSet::kPortable;
}

} // namespace

std::optional<InstructionSet> ParseInstructionSet(std::string_view text) {
    if (SameLetters(text, "portable")) {
        return InstructionSet::kPortable;
    }
    if (SameLetters(text, "avx2")) {
        return InstructionSet::kAvx2;
    }
    if (SameLetters(text, "avx512")) {
        return InstructionSet::kAvx512;
    }
    return std::nullopt;
}

InstructionSet EnvironmentInstructionSetCap() {
    // A function-local static: read once, by whichever thread dispatches first, the others
    // waiting.
    static const InstructionSet cap = [] {
        const std::optional<std::string> value = EnvironmentValue("QUENMAR_ISA");
        if (!value) {
            return InstructionSet::kAvx512;
        }
        const std::optional<InstructionSet> parsed = ParseInstructionSet(*value);
        if (!parsed) {
            WriteMessage(QE_MESSAGE_INSTRUCTION_SET_CAP_IGNORED);
            return InstructionSet::kAvx512;
        }
        return *parsed;
    }();
    return cap;
}

InstructionSet InstructionSetCap() {
    const int set = g_set_cap.load(std::memory_order_relaxed);
    if (set != 0) {
        return static_cast<InstructionSet>(set - kPortableNumber);
    }
    return EnvironmentInstructionSetCap();
}

InstructionSet UsableInstructionSet() {
    static const InstructionSet detected = DetectedInstructionSet();
    const InstructionSet cap = InstructionSetCap();
    return static_cast<int>(cap) < static_cast<int>(detected) ? cap : detected;
}

} // namespace quenmar::platform

int SetSolverInstructionSetCap(int cap) {
    using quenmar::platform::g_set_cap;
    if (cap < 0 || cap > quenmar::platform::kAvx512Number) {
        quenmar::platform::WriteMessage(QE_MESSAGE_INSTRUCTION_SET_CAP_VALUE_IGNORED);
        return g_set_cap.load();
    }
    return g_set_cap.exchange(cap);
}

int GetSolverInstructionSet() {
    return quenmar::platform::NumberOf(quenmar::platform::UsableInstructionSet());
}
