// The solvers' thread count: the caller's setting, else the environment's, else one thread.
#include "support/SolverThreads.h"
#include "support/DebugChannel.h"
#include "support/Environment.h"
#include "support/ThreadCount.h"

#include <atomic>
#include <limits>
#include <string>

namespace quenmar::platform {

namespace {

// 0 while no count is set.
std::atomic<int> g_set_count{0};

int EnvironmentCount() {
    // A function-local static: read once, by whichever thread solves first, the others waiting.
    static const int count = [] {
        const std::optional<std::string> value = EnvironmentValue("QUENMAR_NUM_THREADS");
        if (!value) {
            return 1;
        }
        const std::optional<int> parsed = ParseThreadCount(*value);
        if (!parsed) {
            WriteMessage(QE_MESSAGE_THREAD_COUNT_ENVIRONMENT_IGNORED);
            return 1;
        }
        return *parsed;
    }();
    return count;
}

} // namespace

std::optional<int> ParseThreadCount(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        // Tested after each digit, so value never exceeds 2147483647 * 10 + 9 and cannot overflow,
        // however long the text. 2147483648 is refused at its last digit.
        if (value > std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
    }
    if (value == 0) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

unsigned SolverThreadCount() {
    // Loaded once, so the value tested is the value returned even if another thread sets a new
    // count meanwhile.
    const int set = g_set_count.load();
    return static_cast<unsigned>(set > 0 ? set : EnvironmentCount());
}

} // namespace quenmar::platform

int SetSolverThreadCount(int count) {
    if (count < 0) {
        quenmar::platform::WriteMessage(QE_MESSAGE_THREAD_COUNT_NEGATIVE_IGNORED);
        return quenmar::platform::g_set_count.load();
    }
    return quenmar::platform::g_set_count.exchange(count);
}
