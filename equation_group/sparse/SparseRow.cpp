// The sparse row's hash table: Robin Hood insertion, backward-shift removal, resizing.
#include "equation_group/sparse/SparseRow.h"
#include "equation_group/sparse/SparseConfig.h"

#include <algorithm>
#include <new>
#include <utility>

namespace quenmar::equation_group {

namespace {

// Below three quarters full a probe sequence stays short and always meets a free slot.
bool Overfull(std::uint32_t size, std::uint32_t capacity) {
    // Widened to 64 bits because size * 4 can overflow 32. Exactly three quarters still passes: 12
    // entries in 16 slots give 48 > 48, which is false, while 13 give 52 > 48.
    return std::uint64_t(size) * 4 > std::uint64_t(capacity) * 3;
}

bool FitsIn(int key, std::uint32_t capacity) {
    // The cast turns a negative key into a value of at least 2^31, so one comparison rejects both
    // negative keys and keys past the end.
    return static_cast<std::uint32_t>(key) < capacity;
}

} // namespace

void SparseRow::Insert(int key, double value) {
    // The key that marks free slots can't be stored in one, so its entry lives beside the table
    // and isn't counted in size_.
    if (key == kFreeKey) {
        has_marker_key_ = true;
        marker_key_value_ = value;
        return;
    }
    const bool grow = capacity_ == 0 || Overfull(size_ + 1, capacity_);
    // A table indexed by key must also be rebuilt, at the same capacity, when a key outside it
    // arrives. With 16 slots holding 3 and 5, key 40 causes Rehash(16, false), which spreads all
    // keys by hash.
    if (grow || (keys_are_slots_ && !FitsIn(key, capacity_))) {
        const std::uint32_t capacity = capacity_ == 0 ? kRowMinCapacity
                                       : grow         ? capacity_ * 2
                                                      : capacity_;
        Rehash(capacity, FitsIn(key, capacity));
    }
    // Nothing from here on throws, so a failed Rehash leaves both the entries and size_ unchanged.
    Place(key, value);
    ++size_;
}

// Walks from the key's home and takes the first slot whose entry lies nearer its own home than
// the newcomer would; the displaced entry walks on in its place.
void SparseRow::Place(int key, double value) noexcept {
    const std::uint32_t mask = capacity_ - 1;
    std::uint32_t slot = Home(key);
    for (std::uint32_t distance = 0;; ++distance, slot = (slot + 1) & mask) {
        if (keys_[slot] == kFreeKey) {
            keys_[slot] = key;
            values_[slot] = value;
            return;
        }
        const std::uint32_t resident = Distance(slot);
        if (resident < distance) {
            std::swap(keys_[slot], key);
            std::swap(values_[slot], value);
            // The loop's ++distance then counts the displaced entry's step to the next slot. A
            // newcomer at distance 2 that meets an entry at distance 1 takes its slot, and that
            // entry tries the next one at distance 2.
            distance = resident;
        }
    }
}

bool SparseRow::Erase(int key) {
    if (EraseFromTable(key)) {
        return true;
    }
    // The packed part is thawed only when it holds the key, so erasing an absent key never unpacks
    // it.
    return !packed_.Empty() && ThawFor(key) && EraseFromTable(key);
}

bool SparseRow::ThawFor(int key) {
    double value;
    if (!packed_.Find(key, value)) {
        return false;
    }
    Thaw();
    return true;
}

void SparseRow::Thaw() {
    if (packed_.Empty()) {
        return;
    }
    // Growing once up front avoids repeated doubling, but Insert may still rehash, and so throw,
    // when a key doesn't fit a table indexed by key.
    Reserve(packed_.Size());
    std::size_t inserted = 0;
    try {
        packed_.ForEach([&](int key, double value) {
            Insert(key, value);
            ++inserted;
        });
    } catch (...) {
        std::size_t undone = 0;
        // Relies on ForEach visiting in the same order as before: the first `inserted` keys are
        // exactly those now in the table. The packed part is still whole, so taking them out
        // restores the row's entries.
        packed_.ForEach([&](int key, double) {
            if (undone++ < inserted) {
                EraseFromTable(key);
            }
        });
        throw;
    }
    packed_.Clear();
}

bool SparseRow::EraseFromTable(int key) noexcept {
    if (key == kFreeKey) {
        const bool removed = has_marker_key_;
        has_marker_key_ = false;
        marker_key_value_ = 0.0;
        return removed;
    }
    const std::uint32_t slot = Locate(key);
    if (slot == kNowhere) {
        return false;
    }
    RemoveAt(slot);
    return true;
}

void SparseRow::Remove(const double* found) noexcept {
    if (found == &marker_key_value_) {
        has_marker_key_ = false;
        marker_key_value_ = 0.0;
    } else {
        // Keys and values share slot numbers, so the pointer's offset into the values is the slot
        // to free.
        RemoveAt(static_cast<std::uint32_t>(found - values_.get()));
    }
}

void SparseRow::RemoveAt(std::uint32_t hole) noexcept {
    Unlink(hole);
    ShrinkToSize();
}

void SparseRow::EraseFromTable(const int* keys, std::size_t count) noexcept {
    const std::uint32_t before = size_;
    for (std::size_t k = 0; k < count && size_ > 0; ++k) {
        if (keys[k] == kFreeKey) {
            EraseFromTable(keys[k]);
            continue;
        }
        const std::uint32_t slot = Locate(keys[k]);
        if (slot != kNowhere) {
            // Unlink leaves a valid table, so the next Locate works without a resize in between,
            // and a repeated key is simply not found.
            Unlink(slot);
        }
    }
    // A call that removed nothing keeps the table, including room set aside by Reserve().
    if (size_ != before) {
        ShrinkToSize();
    }
}

void SparseRow::Unlink(std::uint32_t hole) noexcept {
    // Entries after the hole that are away from home move one slot back.
    const std::uint32_t mask = capacity_ - 1;
    // The gap must be closed because Locate stops at a free slot. With homes 3, 3, 4 in slots 3,
    // 4, 5 and slot 6 free, removing slot 3 moves the other two to slots 3 and 4 and frees slot 5.
    for (std::uint32_t next = (hole + 1) & mask; keys_[next] != kFreeKey && Distance(next) != 0;
         hole = next, next = (next + 1) & mask) {
        keys_[hole] = keys_[next];
        values_[hole] = values_[next];
    }
    keys_[hole] = kFreeKey;
    --size_;
}

void SparseRow::ShrinkToSize() noexcept {
    if (size_ == 0) {
        keys_.reset();
        values_.reset();
        capacity_ = 0;
        bits_ = 0;
        keys_are_slots_ = false;
        return;
    }
    // Halved while below one eighth full, as often as that holds.
    std::uint32_t capacity = capacity_;
    // A halved table is still less than a quarter full, so the next insertion doesn't double it
    // straight back.
    while (capacity > kRowMinCapacity && std::uint64_t(size_) * 8 < capacity) {
        capacity /= 2;
    }
    if (capacity != capacity_) {
        try {
            // Passing true lets a hashed table return to indexing by key once the keys left all
            // fit.
            Rehash(capacity, true);
        } catch (const std::bad_alloc&) {
            // The larger table stays valid; only its memory is not returned.
        }
    }
}

void SparseRow::Clear() noexcept {
    packed_.Clear();
    keys_.reset();
    values_.reset();
    capacity_ = 0;
    bits_ = 0;
    size_ = 0;
    keys_are_slots_ = false;
    has_marker_key_ = false;
    marker_key_value_ = 0.0;
}

void SparseRow::Reserve(std::size_t extra) {
    if (extra == 0) {
        return;
    }
    const std::uint64_t wanted = std::uint64_t(size_) + extra;
    std::uint32_t capacity = capacity_ == 0 ? kRowMinCapacity : capacity_;
    // The bound of 2^31 keeps doubling from wrapping to 0. With 10 entries in 16 slots and 20
    // extra, 30 * 4 = 120 exceeds 48 and then 96, but not 192, so the capacity becomes 64.
    while (Overfull(static_cast<std::uint32_t>(std::min<std::uint64_t>(wanted, 0xFFFFFFFFu)),
                    capacity) &&
           capacity < (std::uint32_t(1) << 31)) {
        capacity *= 2;
    }
    if (capacity != capacity_) {
        Rehash(capacity, true);
    }
}

void SparseRow::Rehash(std::uint32_t capacity, bool keys_may_be_slots) {
    // A free slot's value is never read, so only the keys are filled.
    std::unique_ptr<int[]> keys(new int[capacity]);
    // Both arrays are allocated before any member changes, so bad_alloc leaves the row intact;
    // Thaw() and ShrinkToSize() depend on this.
    std::unique_ptr<double[]> values(new double[capacity]);
    std::fill(keys.get(), keys.get() + capacity, kFreeKey);
    std::unique_ptr<int[]> old_keys = std::move(keys_);
    std::unique_ptr<double[]> old_values = std::move(values_);
    const std::uint32_t old_capacity = capacity_;
    keys_ = std::move(keys);
    values_ = std::move(values);
    capacity_ = capacity;
    bits_ = 0;
    // Home() shifts by 32 - bits_, so this must be set before any Place(): 16 slots give 4 bits
    // and a shift of 28.
    while ((std::uint32_t(1) << bits_) < capacity) {
        ++bits_;
    }
    keys_are_slots_ = keys_may_be_slots;
    // The argument is only a permission: one old key outside the new capacity withdraws it. This
    // is settled before the first Place(), since every home depends on it.
    for (std::uint32_t old = 0; old < old_capacity && keys_are_slots_; ++old) {
        keys_are_slots_ = old_keys[old] == kFreeKey || FitsIn(old_keys[old], capacity);
    }
    for (std::uint32_t old = 0; old < old_capacity; ++old) {
        if (old_keys[old] != kFreeKey) {
            // Place() rather than Insert(), as the entries are already counted in size_.
            Place(old_keys[old], old_values[old]);
        }
    }
}

} // namespace quenmar::equation_group
