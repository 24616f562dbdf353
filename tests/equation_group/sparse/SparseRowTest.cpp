// The sparse row's hash map against std::unordered_map, on random sequences of operations.
#include "equation_group/sparse/SparseRow.h"
#include "helpers/Bits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using quenmar::equation_group::SparseRow;

::testing::AssertionResult SameContents(const SparseRow& row,
                                        const std::unordered_map<int, double>& expected) {
    if (row.Size() != expected.size()) {
        return ::testing::AssertionFailure()
               << "size " << row.Size() << ", expected " << expected.size();
    }
    // Counting visits per key exposes a key visited twice, which the size alone would not show.
    std::unordered_map<int, int> visits;
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    row.ForEach([&](int key, double value) {
        const auto found = expected.find(key);
        if (++visits[key] > 1 || found == expected.end() || !SameBits(found->second, value)) {
            // The callback cannot stop ForEach, so only the first failure is kept and later ones
            // do not overwrite it.
            if (result) {
                result = ::testing::AssertionFailure() << "ForEach visits key " << key;
            }
        }
    });
    // By now every visited key is known to be expected and visited once, so an equal count means
    // that none was skipped.
    if (result && visits.size() != expected.size()) {
        result = ::testing::AssertionFailure() << "ForEach visits " << visits.size() << " keys";
    }
    return result;
}

using KeyDraw = int (*)(std::mt19937_64& rng);

// The draw is a plain function pointer, so the lambdas below can capture nothing and take all
// their randomness from the generator passed in.
struct KeyPattern {
    const char* name;
    KeyDraw draw;
};

// Applies the same random operations to the row and to a std::unordered_map, comparing each result
// at once, the touched key after every step and the whole contents from time to time.
TEST(SparseRow, MatchesUnorderedMap) {
    const KeyPattern patterns[] = {
        // Few distinct keys: constant overwriting, removal and re-insertion.
        {"keys 0..15", [](std::mt19937_64& rng) { return static_cast<int>(rng() % 16); }},
        {"keys 0..999", [](std::mt19937_64& rng) { return static_cast<int>(rng() % 1000); }},
        // Small keys index the table directly until a far or negative one arrives.
        {"small keys, now and then a far one",
         [](std::mt19937_64& rng) {
             static const int kFar[] = {60000, -1, 1 << 20, 4096};
             return rng() % 50 == 0 ? kFar[rng() % 4] : static_cast<int>(rng() % 200);
         }},
        // Keys that share their low bits collide in every table size.
        {"multiples of 4096",
         [](std::mt19937_64& rng) { return static_cast<int>(rng() % 300) * 4096; }},
        {"multiples of 65536, negative too",
         [](std::mt19937_64& rng) { return (static_cast<int>(rng() % 200) - 100) * 65536; }},
        // The whole range, with the extremes (INT_MIN included) drawn often.
        {"any int",
         [](std::mt19937_64& rng) {
             static const int kEdges[] = {INT_MIN, INT_MIN + 1, -1, 0, 1, INT_MAX, 60000};
             if (rng() % 4 == 0) {
                 return kEdges[rng() % 7];
             }
             // The low 32 bits of the draw become the key, so negative keys are as likely as the
             // others.
             return static_cast<int>(static_cast<std::uint32_t>(rng()));
         }},
    };
    for (const KeyPattern& pattern : patterns) {
        for (std::uint64_t seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(std::string(pattern.name) + ", seed " + std::to_string(seed));
            std::mt19937_64 rng(seed);
            SparseRow row;
            std::unordered_map<int, double> expected;
            // Phases that mostly insert, then mostly remove, so that the table grows and shrinks.
            for (int phase = 0; phase < 6; ++phase) {
                // Of ten equally likely choices, an even phase inserts on 0..6 and erases on 7; an
                // odd phase inserts on 0..1 and erases on 2..7. In both, 8 removes through a
                // pointer and 9 occasionally reserves.
                const unsigned insert_share = phase % 2 == 0 ? 7 : 2;
                for (int step = 0; step < 3000; ++step) {
                    const int key = pattern.draw(rng);
                    const unsigned choice = static_cast<unsigned>(rng() % 10);
                    if (choice < insert_share) {
                        // Any bit pattern may come up, NaNs included. A NaN is unequal to itself,
                        // so stored values are compared by their bits.
                        std::uint64_t bits = rng();
                        double value;
                        std::memcpy(&value, &bits, sizeof value);
                        const bool added = row.Set(key, value);
                        // The count is read before the map receives the key; the other way round,
                        // every key would look as if it had been there already.
                        ASSERT_EQ(added, expected.count(key) == 0) << "Set " << key;
                        expected[key] = value;
                    } else if (choice < 8) {
                        ASSERT_EQ(row.Erase(key), expected.erase(key) == 1) << "Erase " << key;
                    } else if (choice < 9) {
                        // Remove takes the pointer from Find instead of a key, and it is used at
                        // once, before another operation can move the entry.
                        if (const double* found = row.Find(key)) {
                            row.Remove(found);
                            expected.erase(key);
                        }
                    } else if (rng() % 8 == 0) {
                        // Room made ahead changes no entry.
                        row.Reserve(static_cast<std::size_t>(rng() % 200));
                    }
                    // This lookup follows every kind of step, so a key just erased must be gone
                    // and one just set must be reachable.
                    const double* found = row.Find(key);
                    const auto want = expected.find(key);
                    ASSERT_EQ(found != nullptr, want != expected.end()) << "Find " << key;
                    if (found != nullptr) {
                        ASSERT_TRUE(SameBits(*found, want->second)) << "Find " << key;
                    }
                    if (step % 500 == 0) {
                        ASSERT_TRUE(SameContents(row, expected));
                    }
                }
                ASSERT_TRUE(SameContents(row, expected));
            }
        }
    }
}

TEST(SparseRow, DrainsAndRefills) {
    std::mt19937_64 rng(7);
    SparseRow row;
    std::vector<int> keys;
    for (int k = 0; k < 5000; ++k) {
        // The keys run from -7000 to 7997 in steps of 3. They are all different, so every Set
        // below must report a new entry.
        keys.push_back(k * 3 - 7000);
    }
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        std::shuffle(keys.begin(), keys.end(), rng);
        for (const int k : keys) {
            ASSERT_TRUE(row.Set(k, k * 0.5));
        }
        ASSERT_EQ(row.Size(), keys.size());
        std::shuffle(keys.begin(), keys.end(), rng);
        // Remove all but the last few, checking that every remaining key is still found while
        // the table halves again and again.
        for (std::size_t removed = 0; removed + 3 < keys.size(); ++removed) {
            ASSERT_TRUE(row.Erase(keys[removed]));
            // A second Erase must fail, which shows that the first left no other copy of the key
            // behind.
            ASSERT_FALSE(row.Erase(keys[removed]));
            // Checking all remaining keys after each removal would take quadratic time, so it is
            // done every 397 removals and then at each of the last 36, from removed = 4961 on,
            // when the table is small.
            if (removed % 397 == 0 || removed + 40 > keys.size()) {
                for (std::size_t k = removed + 1; k < keys.size(); ++k) {
                    const double* value = row.Find(keys[k]);
                    ASSERT_NE(value, nullptr) << keys[k];
                    ASSERT_EQ(*value, keys[k] * 0.5);
                }
            }
        }
        ASSERT_EQ(row.Size(), 3u);
        // The first round empties the row with Clear and the second key by key, so the refill in
        // the second round also tests a row that has been cleared.
        if (round == 0) {
            row.Clear();
            ASSERT_EQ(row.Size(), 0u);
            ASSERT_EQ(row.Find(keys.back()), nullptr);
        } else {
            for (std::size_t k = keys.size() - 3; k < keys.size(); ++k) {
                ASSERT_TRUE(row.Erase(keys[k]));
            }
            ASSERT_EQ(row.Size(), 0u);
        }
    }
}

// Removing many keys in one call leaves the row as removing them one by one does: keys held and
// not held, repeated ones and the marker key among them, down to an empty table and back.
TEST(SparseRow, ErasesManyKeysAtOnce) {
    struct Case {
        const char* name;
        int entries;  // keys inserted, from 0..range
        int range;    // the keys drawn
        double share; // of the keys held that the call removes
    };
    const Case cases[] = {
        {"a few of many", 2000, 4000, 0.1}, {"most of many", 2000, 4000, 0.95},
        {"all of many", 2000, 2000, 1.0},   {"all of a few", 5, 8, 1.0},
        {"one of a few", 5, 100, 0.2},      {"half, spread keys", 500, 1 << 30, 0.5},
    };
    for (const Case& c : cases) {
        for (std::uint64_t seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            std::mt19937_64 rng(seed);
            SparseRow row;
            std::unordered_map<int, double> expected;
            for (int round = 0; round < 3; ++round) {
                // Later rounds keep the survivors and only top them up to the wanted number. Keys
                // drawn twice just overwrite, so there must be enough distinct keys: for "all of
                // many" 0..1999 and INT_MIN make 2001, enough for 2000 entries.
                while (static_cast<int>(expected.size()) < c.entries) {
                    const int key = rng() % 50 == 0
                                        ? INT_MIN
                                        : static_cast<int>(rng() % std::uint64_t(c.range));
                    const double value = static_cast<double>(rng() % 1000) - 500.0;
                    row.Set(key, value);
                    expected[key] = value;
                }
                std::vector<int> keys;
                for (const auto& entry : expected) {
                    if (std::uniform_real_distribution<double>(0.0, 1.0)(rng) < c.share) {
                        keys.push_back(entry.first);
                    }
                }
                // These keys are drawn without regard to what the row holds: some are absent, some
                // repeat a key already listed, and some remove entries beyond the chosen share.
                for (int extra = 0; extra < 20; ++extra) {
                    keys.push_back(static_cast<int>(rng() % std::uint64_t(c.range)));
                }
                if (!keys.empty()) {
                    // At least one key is thus certain to appear twice in the same call, and the
                    // shuffle separates the two at random.
                    keys.push_back(keys.front());
                }
                std::shuffle(keys.begin(), keys.end(), rng);
                row.EraseFromTable(keys.data(), keys.size());
                for (const int key : keys) {
                    expected.erase(key);
                }
                ASSERT_TRUE(SameContents(row, expected)) << "round " << round;
                // SameContents goes through ForEach only. Looking up each key as well catches an
                // entry that is still visited but that Find no longer reaches after the bulk
                // removal.
                for (const auto& [key, value] : expected) {
                    const double* found = row.Find(key);
                    ASSERT_NE(found, nullptr) << key;
                    ASSERT_TRUE(SameBits(*found, value)) << key;
                }
                for (const int key : keys) {
                    ASSERT_EQ(row.Find(key), nullptr) << key;
                }
            }
        }
    }
}

// A row holds a table and a packed part with other keys: every operation sees both, the way one
// map would, and only a change to a packed entry moves the packed part into the table.
TEST(SparseRow, WithAPackedPartMatchesOneMap) {
    using quenmar::equation_group::PackedEntries;
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        std::mt19937_64 rng(seed);
        const auto draw_value = [&] {
            // Powers of two (the short packed forms) and arbitrary bit patterns.
            if (rng() % 2 == 0) {
                // The exponent runs from -150 to 49, well inside the normal range of a double, so
                // each value is an exact power of two with either sign.
                return std::ldexp(rng() % 2 == 0 ? 1.0 : -1.0, static_cast<int>(rng() % 200) - 150);
            }
            const std::uint64_t bits = rng();
            double value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        };
        SparseRow row;
        std::unordered_map<int, double> expected;
        // The packed keys lie above every key the row holds, as when entries are left behind
        // the pivots; the first round also uses INT_MIN, kept beside the table.
        const auto adopt = [&](int from) {
            PackedEntries packed;
            // Steps of 1 to 4 keep the appended keys strictly ascending and leave gaps, so that
            // later operations also hit keys that lie within the packed range but are not held.
            for (int key = from; key < from + 600; key += 1 + static_cast<int>(rng() % 4)) {
                const double value = draw_value();
                packed.Append(key, value);
                expected[key] = value;
            }
            row.AdoptPacked(std::move(packed));
        };
        if (seed % 2 == 0) {
            row.Set(INT_MIN, 1.0);
            expected[INT_MIN] = 1.0;
        }
        for (int k = 0; k < 100; ++k) {
            const int key = static_cast<int>(rng() % 300);
            const double value = draw_value();
            row.Set(key, value);
            expected[key] = value;
        }
        // The table holds keys below 300 at this point, so the two parts share none.
        adopt(300);
        ASSERT_TRUE(SameContents(row, expected));
        for (int step = 0; step < 4000; ++step) {
            // Keys from -50 to 949 cover negative ones, the table's first range, the first packed
            // range and some beyond it.
            const int key = static_cast<int>(rng() % 1000) - 50;
            const unsigned choice = static_cast<unsigned>(rng() % 16);
            if (choice < 5) {
                const double value = draw_value();
                ASSERT_EQ(row.Set(key, value), expected.count(key) == 0) << "Set " << key;
                expected[key] = value;
            } else if (choice < 9) {
                // Of sixteen choices, 0..4 set and 5..8 erase. Choice 9 removes a key that Find
                // reaches and otherwise falls through to the Thaw of choice 10; choice 11 adopts
                // again if nothing is packed, and the rest only read.
                ASSERT_EQ(row.Erase(key), expected.erase(key) == 1) << "Erase " << key;
            } else if (choice < 10 && row.Find(key) != nullptr) {
                row.Remove(row.Find(key));
                expected.erase(key);
            } else if (choice < 11) {
                row.Thaw();
                ASSERT_FALSE(row.HasPacked());
            } else if (choice < 12 && !row.HasPacked()) {
                // The new packed keys must not be in the table already, so they start above the
                // highest key held. Starting the search from 0 keeps them positive even if only
                // negative keys remain.
                int highest = 0;
                for (const auto& [k, v] : expected) {
                    highest = std::max(highest, k);
                }
                adopt(highest + 1 + static_cast<int>(rng() % 40));
            }
            double value = -1.0;
            const auto want = expected.find(key);
            // Get decides whether a key is held, in whichever part it lies.
            ASSERT_EQ(row.Get(key, value), want != expected.end()) << "Get " << key;
            if (want != expected.end()) {
                ASSERT_TRUE(SameBits(value, want->second)) << "Get " << key;
            }
            // A null result is accepted here even for a key that is held; only a pointer that is
            // returned must lead to the right value.
            if (const double* found = row.Find(key)) {
                ASSERT_TRUE(want != expected.end() && SameBits(*found, want->second));
            }
            if (step % 200 == 0) {
                ASSERT_TRUE(SameContents(row, expected));
            }
        }
        ASSERT_TRUE(SameContents(row, expected));
        row.Clear();
        EXPECT_EQ(row.Size(), 0u);
        EXPECT_FALSE(row.HasPacked());
    }
}

// Reading a packed entry, or writing a key the packed part does not hold, leaves it packed.
TEST(SparseRow, OnlyAChangeToAPackedEntryThawsIt) {
    using quenmar::equation_group::PackedEntries;
    // Here apply returns whether the operation gave the expected result, not the result itself.
    // Set reports true for a new key, so the cases that overwrite a value negate it, as do those
    // that erase an absent key.
    struct Change {
        const char* name;
        bool (*apply)(SparseRow& row);
        bool thaws;
    };
    const Change changes[] = {
        {"Get of a packed key",
         [](SparseRow& row) {
             double v;
             return row.Get(20, v);
         },
         false},
        {"Set of a new key", [](SparseRow& row) { return row.Set(21, 1.0); }, false},
        {"Set of a key in the table", [](SparseRow& row) { return !row.Set(5, 2.0); }, false},
        {"Erase of an absent key", [](SparseRow& row) { return !row.Erase(23); }, false},
        {"Erase of a key in the table", [](SparseRow& row) { return row.Erase(5); }, false},
        {"Set of a packed key", [](SparseRow& row) { return !row.Set(30, 3.0); }, true},
        {"Erase of a packed key", [](SparseRow& row) { return row.Erase(40); }, true},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        SparseRow row;
        row.Set(5, 0.5);
        PackedEntries packed;
        // The packed part holds 10, 20, 30 and 40, and the table holds 5. Keys 21 and 23 in the
        // cases above therefore fall between packed keys without being packed themselves.
        for (int key = 10; key <= 40; key += 10) {
            packed.Append(key, 0.25 * key);
        }
        row.AdoptPacked(std::move(packed));
        ASSERT_TRUE(change.apply(row));
        // Each case starts from a fresh row, so whether the packed part is still there depends on
        // this one operation alone.
        EXPECT_EQ(row.HasPacked(), !change.thaws);
    }
}

} // namespace
