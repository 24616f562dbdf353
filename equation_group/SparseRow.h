// Library-internal: one equation of the sparse solver, a hash map from column key to value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

namespace quenmar::equation_group {

/// \brief A map from int keys to double values, by open addressing with linear probing.
///
/// Memory follows the entries: an empty row holds no table, the table doubles when it would be
/// more than three quarters full and halves when it falls below one eighth. Removal shifts the
/// following entries back instead of leaving markers, so lookups never slow down with churn.
/// Values are stored and returned bit for bit. Any pointer returned by Find() is invalidated by
/// the next Set() or Erase().
class SparseRow {
public:
    SparseRow() noexcept = default;
    SparseRow(const SparseRow&) = delete;
    SparseRow& operator=(const SparseRow&) = delete;
    ~SparseRow() = default;

    /// \returns the number of entries.
    std::size_t Size() const noexcept { return size_ + (has_marker_key_ ? 1 : 0); }

    /// \returns the value stored under \p key, or nullptr when there is none.
    const double* Find(int key) const noexcept;
    double* Find(int key) noexcept;

    /// \brief Stores \p value under \p key, replacing the value already there.
    /// \returns true when the key was new.
    bool Set(int key, double value);

    /// \brief Removes \p key; nothing happens when it is absent.
    /// \returns true when the key was present.
    bool Erase(int key) noexcept;

    /// Removes every entry and frees the table.
    void Clear() noexcept;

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
    }

private:
    // Marks a free slot; an entry with this key is kept beside the table.
    static constexpr int kFreeKey = std::numeric_limits<int>::min();

    std::uint32_t Home(int key) const noexcept;
    std::uint32_t Locate(int key) const noexcept;
    void Rehash(std::uint32_t capacity);

    std::unique_ptr<int[]> keys_;
    std::unique_ptr<double[]> values_;
    std::uint32_t capacity_ = 0; // 0 or a power of two
    std::uint32_t shift_ = 32;   // 32 - log2(capacity_)
    std::uint32_t size_ = 0;     // entries in the table
    bool has_marker_key_ = false;
    double marker_key_value_ = 0.0;
};

} // namespace quenmar::equation_group
