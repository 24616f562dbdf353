// Library-internal: the filled part of a sparse row during elimination, as a contiguous run of
// values.
#pragma once

#include "equation_group/sparse/PackedEntries.h"

#include <cstddef>
#include <memory>
#include <utility>

namespace quenmar::equation_group {

class SparseRow;

/// \brief Columns [Lo(), Hi()) of one row as plain doubles, while the row's map holds none of
///        them.
///
/// Every column of the window has been reached by an update, so a value that compares equal to
/// 0.0 stands for an absent entry and any other value (NaN included) for a present one; that is
/// how the entries come back into the map. The storage follows the run: it grows when Hi() moves
/// right and is given back when Lo() has moved far. What lies beyond Hi() in it is kept at 0.0
/// (zeroed when the storage is made and where the run moves back to its front), so that moving
/// Hi() within the storage writes nothing.
class SparseWindow {
public:
    SparseWindow() noexcept = default;
    SparseWindow(const SparseWindow&) = delete;
    SparseWindow& operator=(const SparseWindow&) = delete;
    SparseWindow(SparseWindow&& other) noexcept { *this = std::move(other); }
    SparseWindow& operator=(SparseWindow&& other) noexcept {
        storage_ = std::move(other.storage_);
        data_ = std::exchange(other.data_, nullptr);
        base_ = other.base_;
        lo_ = other.lo_;
        hi_ = other.hi_;
        capacity_ = std::exchange(other.capacity_, 0);
        active_ = std::exchange(other.active_, false);
        return *this;
    }
    ~SparseWindow() = default;

    bool Active() const noexcept { return active_; }
    unsigned Lo() const noexcept { return lo_; }
    unsigned Hi() const noexcept { return hi_; }

    /// The value of column k, for Lo() <= k < Hi().
    double& At(unsigned k) noexcept { return data_[k - base_]; }
    double At(unsigned k) const noexcept { return data_[k - base_]; }
    /// Column k's place, for Lo() <= k <= Hi().
    double* From(unsigned k) noexcept { return data_ + (k - base_); }
    const double* From(unsigned k) const noexcept { return data_ + (k - base_); }

    /// \brief Makes the window [lo, hi) of zeros; the row must have no window yet.
    void Open(unsigned lo, unsigned hi);

    /// \brief Moves Hi() to `hi` (beyond the current one), the new columns zero.
    void ExtendTo(unsigned hi);

    /// \brief Appends the entries of columns [Lo(), lo) to `passed`, whose keys must all lie
    ///        below Lo(), and moves Lo() to `lo` (at most Hi()). Where memory runs out, neither
    ///        changes.
    void SpillBelow(unsigned lo, PackedEntries& passed);

    /// \brief Moves every entry into `map`, which must hold none of its columns, and frees the
    ///        window. Where memory runs out, neither changes.
    void Close(SparseRow& map);

private:
    void DropBelow(unsigned lo);
    void Slide() noexcept;
    // The storage a run of `length` columns is given when it is reallocated.
    static std::size_t RoomFor(std::size_t length) noexcept;
    void Reallocate(std::size_t capacity);

    std::unique_ptr<double[]> storage_;
    double* data_ = nullptr; // the first vector start in storage_
    unsigned base_ = 0;      // column of data_[0], VectorStartAtOrBelow() of a column
    unsigned lo_ = 0;
    unsigned hi_ = 0;
    std::size_t capacity_ = 0;
    bool active_ = false;
};

} // namespace quenmar::equation_group
