// Library-internal: one equation of the sparse solver, a hash map from column key to value.
#pragma once

#include "equation_group/sparse/PackedEntries.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>

namespace quenmar::equation_group {

/// \brief A map from int keys to double values, by open addressing with Robin Hood linear
/// probing.
///
/// While every key lies in [0, capacity), each key is its own slot: the table is a plain array
/// indexed by key, dense where the keys are. Otherwise keys are spread over the table by
/// Fibonacci hashing, so that runs of keys do not pile up into long clusters, and a key's home is
/// the top bits of its Spread() whatever the table size. Either way, lookups made in increasing
/// order (of key, or of Spread()) meet their slots in increasing order, up to one wrap-around,
/// so a long sequence of lookups walks through memory in one direction. Robin Hood placement
/// keeps every entry about as close to its home as any other, and a lookup of an absent key stops
/// as soon as it passes entries that lie nearer their homes.
///
/// Memory follows the entries: an empty row holds no table, the table doubles when it would be
/// more than three quarters full and halves when it falls below one eighth. Removal shifts the
/// following entries back instead of leaving markers. Values are stored and returned bit for
/// bit.
///
/// Besides the table a row may hold a packed part (PackedEntries, given to it by AdoptPacked()),
/// whose keys the table does not hold: entries that are many and seldom changed, at a few bytes
/// each. Size(), Get(), ForEach(), Set(), Erase() and Clear() see both parts; Find() and
/// Remove() see the table only. A change to a packed entry first moves the whole packed part
/// into the table (Thaw()).
///
/// Any pointer returned by Find() is invalidated by the next Set(), Insert(), Erase(), Remove()
/// or Thaw().
class SparseRow {
public:
    SparseRow() noexcept = default;
    SparseRow(const SparseRow&) = delete;
    SparseRow& operator=(const SparseRow&) = delete;
    ~SparseRow() = default;

    /// \returns the number of entries.
    std::size_t Size() const noexcept { return size_ + (has_marker_key_ ? 1 : 0) + packed_.Size(); }

    /// \returns true, with \p value set, when the row holds \p key.
    bool Get(int key, double& value) const noexcept {
        if (const double* found = Find(key)) {
            value = *found;
            return true;
        }
        return packed_.Find(key, value);
    }

    /// \returns the value the table stores under \p key, or nullptr when it has none; the
    ///          packed part is not searched.
    const double* Find(int key) const noexcept {
        if (key == kFreeKey) {
            return has_marker_key_ ? &marker_key_value_ : nullptr;
        }
        const std::uint32_t slot = Locate(key);
        return slot == kNowhere ? nullptr : &values_[slot];
    }
    double* Find(int key) noexcept {
        return const_cast<double*>(static_cast<const SparseRow&>(*this).Find(key));
    }

    /// \brief Stores \p value under \p key, replacing the value already there.
    /// \returns true when the key was new.
    bool Set(int key, double value) {
        if (double* existing = Find(key)) {
            *existing = value;
            return false;
        }
        if (!packed_.Empty() && ThawFor(key)) {
            *Find(key) = value;
            return false;
        }
        Insert(key, value);
        return true;
    }

    /// \brief Stores \p value under \p key, which the row must not hold yet.
    void Insert(int key, double value);

    /// \brief Removes \p key; nothing happens when it is absent.
    /// \returns true when the key was present.
    bool Erase(int key);

    /// \brief Removes every key of \p keys[0, count) that the table holds, and shrinks the table
    ///        once at the end rather than at each removal. The packed part is not searched.
    void EraseFromTable(const int* keys, std::size_t count) noexcept;

    /// \brief Removes the entry whose value \p found points to, as returned by Find() since the
    /// last change.
    void Remove(const double* found) noexcept;

    bool HasPacked() const noexcept { return !packed_.Empty(); }

    /// \brief Takes \p packed as the row's packed part. The row must have none yet and hold
    ///        none of its keys.
    void AdoptPacked(PackedEntries&& packed) noexcept { packed_ = std::move(packed); }

    /// \brief Moves the packed part into the table. Where memory runs out the row stays as it
    ///        was.
    void Thaw();

    /// \returns true while every key is its own slot: lookups in increasing key order then walk
    ///          the table in order.
    bool KeysAreSlots() const noexcept { return keys_are_slots_; }

    /// \brief Otherwise the order of homes: a key's home slot is the top bits of this value.
    static std::uint32_t Spread(int key) noexcept {
        return static_cast<std::uint32_t>(static_cast<std::uint32_t>(key) * 0x9E3779B9u);
    }

    /// Removes every entry and frees the table and the packed part.
    void Clear() noexcept;

    /// \brief Makes room for `extra` more entries at once, so that inserting them does not grow
    ///        the table step by step.
    void Reserve(std::size_t extra);

    /// Calls \p visit(key, value) once for every entry, in no particular order. \p visit must not
    /// change the row.
    template <typename Visit> void ForEach(Visit&& visit) const {
        for (std::uint32_t slot = 0; slot < capacity_; ++slot) {
            if (keys_[slot] != kFreeKey) {
                visit(keys_[slot], values_[slot]);
            }
        }
        if (has_marker_key_) {
            visit(kFreeKey, marker_key_value_);
        }
        packed_.ForEach(visit);
    }

private:
    // Marks a free slot; an entry with this key is kept beside the table.
    static constexpr int kFreeKey = std::numeric_limits<int>::min();
    static constexpr std::uint32_t kNowhere = std::numeric_limits<std::uint32_t>::max();

    std::uint32_t Home(int key) const noexcept {
        return keys_are_slots_ ? static_cast<std::uint32_t>(key) & (capacity_ - 1)
                               : Spread(key) >> (32 - bits_);
    }

    std::uint32_t Distance(std::uint32_t slot) const noexcept {
        return (slot - Home(keys_[slot])) & (capacity_ - 1);
    }

    std::uint32_t Locate(int key) const noexcept {
        if (capacity_ == 0) {
            return kNowhere;
        }
        const std::uint32_t mask = capacity_ - 1;
        std::uint32_t slot = Home(key);
        for (std::uint32_t distance = 0;; ++distance, slot = (slot + 1) & mask) {
            const int here = keys_[slot];
            if (here == key) {
                return slot;
            }
            if (here == kFreeKey || Distance(slot) < distance) {
                return kNowhere;
            }
        }
    }

    // Thaws the row when its packed part holds \p key; \returns whether it did.
    bool ThawFor(int key);
    bool EraseFromTable(int key) noexcept;
    void Place(int key, double value) noexcept;
    void RemoveAt(std::uint32_t slot) noexcept;
    void Unlink(std::uint32_t slot) noexcept;
    void ShrinkToSize() noexcept;
    void Rehash(std::uint32_t capacity, bool keys_may_be_slots);

    std::unique_ptr<int[]> keys_;
    std::unique_ptr<double[]> values_;
    std::uint32_t capacity_ = 0; // 0 or a power of two
    std::uint32_t bits_ = 0;     // log2(capacity_), at least 2 once there is a table
    std::uint32_t size_ = 0;     // entries in the table
    bool keys_are_slots_ = false;
    bool has_marker_key_ = false;
    double marker_key_value_ = 0.0;
    PackedEntries packed_;
};

} // namespace quenmar::equation_group
