// The log that finds an entry given twice: the repeat that comes first in the file, and the
// lines of both appearances, also across comment lines and beyond 32-bit positions.
#include "EntryLog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Case {
    const char* name;
    std::uint64_t places;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> entries; // (position, line)
    std::optional<EntryLog::Repeat> repeat;
};

TEST(EntryLog, FindsTheFirstRepeatInFileOrder) {
    constexpr std::uint64_t kBig = std::uint64_t{1} << 40;
    const Case cases[] = {
        {"none", 100, {{5, 3}, {3, 4}, {7, 5}}, std::nullopt},
        {"empty", 100, {}, std::nullopt},
        {"simple", 100, {{5, 3}, {3, 4}, {5, 5}}, EntryLog::Repeat{5, 3, 5}},
        // The position that sorts first repeats last: the other one is named.
        {"order", 100, {{1, 3}, {9, 4}, {9, 5}, {1, 6}}, EntryLog::Repeat{9, 4, 5}},
        {"order-reversed", 100, {{9, 3}, {1, 4}, {1, 5}, {9, 6}}, EntryLog::Repeat{1, 4, 5}},
        // Three appearances: the first and the second are named.
        {"three", 100, {{4, 3}, {2, 4}, {4, 5}, {4, 7}}, EntryLog::Repeat{4, 3, 5}},
        // Comment and blank lines between entries shift the lines against the entries.
        {"lines",
         100,
         {{1, 3}, {2, 4}, {3, 7}, {4, 8}, {2, 12}, {5, 13}},
         EntryLog::Repeat{2, 4, 12}},
        {"last-line", 100, {{0, 10}, {1, 20}, {2, 21}, {0, 40}}, EntryLog::Repeat{0, 10, 40}},
        // More places than 32 bits hold: the wide form.
        {"wide",
         kBig * 4,
         {{kBig, 3}, {3, 4}, {kBig * 3, 5}, {kBig, 6}},
         EntryLog::Repeat{kBig, 3, 6}},
        {"wide-none", kBig * 4, {{kBig, 3}, {kBig + 1, 4}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntryLog log(c.places);
        for (const auto& [position, line] : c.entries) {
            log.Add(position, line);
        }
        EXPECT_EQ(log.Count(), c.entries.size());
        const std::optional<EntryLog::Repeat> repeat = log.FirstRepeat();
        ASSERT_EQ(repeat.has_value(), c.repeat.has_value());
        if (repeat) {
            EXPECT_EQ(repeat->position, c.repeat->position);
            EXPECT_EQ(repeat->first_line, c.repeat->first_line);
            EXPECT_EQ(repeat->line, c.repeat->line);
        }
    }
}

// Many entries in a scrambled order with one repeat near the end, the lines one apart.
TEST(EntryLog, FindsOneRepeatAmongMany) {
    constexpr std::uint64_t kCount = 100000;
    EntryLog log(kCount);
    for (std::uint64_t k = 0; k < kCount; ++k) {
        log.Add((k * 7919) % kCount, k + 3); // 7919 is prime: every position once
    }
    log.Add(5 * 7919 % kCount, kCount + 3);
    const std::optional<EntryLog::Repeat> repeat = log.FirstRepeat();
    ASSERT_TRUE(repeat.has_value());
    EXPECT_EQ(repeat->first_line, 8u);
    EXPECT_EQ(repeat->line, kCount + 3);
}

} // namespace
