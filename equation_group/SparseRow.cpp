// The sparse row's hash table: linear probing, backward-shift removal, growth and shrinking.
#include "equation_group/SparseRow.h"

#include <new>

namespace quenmar::equation_group {

namespace {

// Capacities start here and change only by doubling and halving, so they stay powers of two, which
// the slot masks need. With at least 4 slots shift_ is at most 30, so Home() never shifts by the
// full 32 bits.
constexpr std::uint32_t kMinCapacity = 4;

// Below three quarters full a probe sequence stays short and always meets a free slot.
bool Overfull(std::uint32_t size, std::uint32_t capacity) {
    // Widened to 64 bits so the products cannot overflow. Capacity 4 accepts 3 entries (12 > 12 is
    // false); a fourth gives 16 > 12 and forces growth.
    return std::uint64_t(size) * 4 > std::uint64_t(capacity) * 3;
}

std::uint32_t ShiftFor(std::uint32_t capacity) {
    // Each halving takes one off: 16 goes through 8, 4 and 2 to 1, giving 28, or 32 minus the four
    // index bits.
    std::uint32_t shift = 32;
    while (capacity > 1) {
        capacity >>= 1;
        --shift;
    }
    return shift;
}

} // namespace

std::uint32_t SparseRow::Home(int key) const noexcept {
#ifdef QUENMAR_SPARSE_ROW_FIBONACCI
    // The top bits of the wrapped product are the slot: a shift of 28 leaves four bits, 0 to 15.
    return static_cast<std::uint32_t>(static_cast<std::uint32_t>(key) * 0x9E3779B9u) >> shift_;
#else
    const std::uint32_t k = static_cast<std::uint32_t>(key);
    // Folds the bits just above the index into it. With 16 slots, keys 3 and 19 share their low
    // four bits but land in slots 3 and 2.
    return (k ^ (k >> (32 - shift_))) & (capacity_ - 1);
#endif
}

// Returns capacity_, which is no valid slot, when the key is absent. Callers must rule out an
// empty table and kFreeKey first; kFreeKey would match a free slot.
std::uint32_t SparseRow::Locate(int key) const noexcept {
    const std::uint32_t mask = capacity_ - 1;
    std::uint32_t slot = Home(key);
    while (keys_[slot] != key) {
        if (keys_[slot] == kFreeKey) {
            return capacity_;
        }
        slot = (slot + 1) & mask;
    }
    return slot;
}

const double* SparseRow::Find(int key) const noexcept {
    if (key == kFreeKey) {
        return has_marker_key_ ? &marker_key_value_ : nullptr;
    }
    if (capacity_ == 0) {
        return nullptr;
    }
    const std::uint32_t slot = Locate(key);
    return slot == capacity_ ? nullptr : &values_[slot];
}

double* SparseRow::Find(int key) noexcept {
    return const_cast<double*>(static_cast<const SparseRow&>(*this).Find(key));
}

bool SparseRow::Set(int key, double value) {
    if (key == kFreeKey) {
        const bool added = !has_marker_key_;
        has_marker_key_ = true;
        marker_key_value_ = value;
        return added;
    }
    // Replacing a value is settled before the load test, so it never grows the table.
    if (capacity_ != 0) {
        const std::uint32_t slot = Locate(key);
        if (slot != capacity_) {
            values_[slot] = value;
            return false;
        }
    }
    if (capacity_ == 0 || Overfull(size_ + 1, capacity_)) {
        Rehash(capacity_ == 0 ? kMinCapacity : capacity_ * 2);
    }
    // Taken after Rehash(), since the mask and the home slot both depend on the capacity. Locate()
    // has shown the key to be absent, so the first free slot will do.
    const std::uint32_t mask = capacity_ - 1;
    std::uint32_t slot = Home(key);
    while (keys_[slot] != kFreeKey) {
        slot = (slot + 1) & mask;
    }
    keys_[slot] = key;
    values_[slot] = value;
    ++size_;
    return true;
}

bool SparseRow::Erase(int key) noexcept {
    if (key == kFreeKey) {
        const bool removed = has_marker_key_;
        has_marker_key_ = false;
        marker_key_value_ = 0.0;
        return removed;
    }
    if (capacity_ == 0) {
        return false;
    }
    std::uint32_t hole = Locate(key);
    if (hole == capacity_) {
        return false;
    }
    // Close the gap: an entry further along the cluster moves back into the hole unless its home
    // lies cyclically after the hole, where a lookup would no longer pass the hole to reach it.
    const std::uint32_t mask = capacity_ - 1;
    for (std::uint32_t next = (hole + 1) & mask; keys_[next] != kFreeKey;
         next = (next + 1) & mask) {
        const std::uint32_t home = Home(keys_[next]);
        // Compares distances modulo the capacity, so clusters may wrap. With 8 slots, hole 6 and
        // next 0, an entry with home 7 stays (1 < 2), while one with home 6 moves (2 >= 2).
        if (((next - home) & mask) >= ((next - hole) & mask)) {
            keys_[hole] = keys_[next];
            values_[hole] = values_[next];
            hole = next;
        }
    }
    keys_[hole] = kFreeKey;
    --size_;
    // Only table entries count here; a value under kFreeKey survives the release of the table.
    if (size_ == 0) {
        keys_.reset();
        values_.reset();
        capacity_ = 0;
        shift_ = 32;
    } else if (capacity_ > kMinCapacity && std::uint64_t(size_) * 8 < capacity_) {
        try {
            Rehash(capacity_ / 2);
        } catch (const std::bad_alloc&) {
            // The larger table stays valid; only its memory is not returned.
        }
    }
    return true;
}

void SparseRow::Clear() noexcept {
    keys_.reset();
    values_.reset();
    capacity_ = 0;
    shift_ = 32;
    size_ = 0;
    has_marker_key_ = false;
    marker_key_value_ = 0.0;
}

void SparseRow::Rehash(std::uint32_t capacity) {
    // Both allocations precede any change to the members, so a throw leaves the row intact; Set()
    // and Erase() rely on this.
    auto keys = std::make_unique<int[]>(capacity);
    auto values = std::make_unique<double[]>(capacity);
    for (std::uint32_t slot = 0; slot < capacity; ++slot) {
        // make_unique fills the keys with 0, which is an ordinary key, so each slot has to be
        // marked free.
        keys[slot] = kFreeKey;
    }
    std::unique_ptr<int[]> old_keys = std::move(keys_);
    std::unique_ptr<double[]> old_values = std::move(values_);
    const std::uint32_t old_capacity = capacity_;
    keys_ = std::move(keys);
    values_ = std::move(values);
    capacity_ = capacity;
    // Must be set before the entries are reinserted, because Home() reads capacity_ and shift_.
    shift_ = ShiftFor(capacity);
    const std::uint32_t mask = capacity_ - 1;
    for (std::uint32_t old = 0; old < old_capacity; ++old) {
        if (old_keys[old] == kFreeKey) {
            continue;
        }
        std::uint32_t slot = Home(old_keys[old]);
        while (keys_[slot] != kFreeKey) {
            slot = (slot + 1) & mask;
        }
        keys_[slot] = old_keys[old];
        values_[slot] = old_values[old];
    }
}

} // namespace quenmar::equation_group
