// The window's storage: growth to the right, return of the columns passed on the left.
#include "equation_group/sparse/SparseWindow.h"
#include "equation_group/sparse/ColumnAlignment.h"
#include "equation_group/sparse/SparseRow.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace quenmar::equation_group {

namespace {

constexpr std::size_t kSlack = 16;

// Columns behind the pivots a window usually carries before it gives them up; room for them is
// kept when the run shrinks.
constexpr std::size_t kPassedRoom = 128;

} // namespace

void SparseWindow::Open(unsigned lo, unsigned hi) {
    const std::size_t length = hi - lo;
    lo_ = lo;
    hi_ = lo;
    Reallocate(length + kSlack);
    active_ = true;
    ExtendTo(hi);
}

void SparseWindow::ExtendTo(unsigned hi) {
    if (hi <= hi_) {
        return;
    }
    if (hi - base_ > capacity_) {
        const std::size_t length = hi - lo_;
        if (length + kSlack <= capacity_) {
            Slide();
        } else {
            Reallocate(length + length / 2 + kSlack);
        }
    }
    std::fill(data_ + (hi_ - base_), data_ + (hi - base_), 0.0);
    hi_ = hi;
}

void SparseWindow::SpillBelow(unsigned lo, PackedEntries& passed) {
    lo = std::min(lo, hi_);
    const PackedEntries::Mark before = passed.End();
    try {
        AppendBelow(lo, passed);
    } catch (...) {
        passed.RollBack(before);
        throw;
    }
    DropBelow(lo);
}

void SparseWindow::AppendBelow(unsigned lo, PackedEntries& passed) const {
    // Each column's place is written to a buffer, which moves on only past an entry: no branch
    // to mispredict on the remainders, which are scattered.
    constexpr unsigned kChunk = 64;
    unsigned found[kChunk];
    for (unsigned k = lo_; k < lo;) {
        const unsigned end = std::min(lo, k + kChunk);
        unsigned count = 0;
        for (; k < end; ++k) {
            found[count] = k;
            count += data_[k - base_] != 0.0 ? 1 : 0;
        }
        for (unsigned e = 0; e < count; ++e) {
            passed.Append(static_cast<int>(found[e]), data_[found[e] - base_]);
        }
    }
}

void SparseWindow::DropBelow(unsigned lo) {
    if (lo <= lo_) {
        return;
    }
    lo_ = lo;
    const std::size_t length = hi_ - lo_;
    if (capacity_ > 2 * (length + kPassedRoom) + kSlack) {
        try {
            Reallocate(length + length / 2 + kSlack);
        } catch (const std::bad_alloc&) {
            // The larger storage stays valid; only its memory is not returned.
        }
    }
}

void SparseWindow::Slide() noexcept {
    // The run moves back to the front, so that growth to the right reuses the room.
    const unsigned base = VectorStartAtOrBelow(lo_);
    std::memmove(data_ + (lo_ - base), data_ + (lo_ - base_), (hi_ - lo_) * sizeof(double));
    base_ = base;
}

void SparseWindow::Close(SparseRow& map) {
    for (unsigned k = lo_; k < hi_; ++k) {
        const double value = data_[k - base_];
        if (value != 0.0) {
            map.Insert(static_cast<int>(k), value);
        }
    }
    storage_.reset();
    data_ = nullptr;
    capacity_ = 0;
    base_ = lo_ = hi_ = 0;
    active_ = false;
}

void SparseWindow::Reallocate(std::size_t capacity) {
    // Every column is written before it is read: the run is copied, new columns are zeroed.
    // Room for the columns of lo_'s vector before it, and for reaching a vector's start.
    const unsigned base = VectorStartAtOrBelow(lo_);
    const std::size_t room = capacity + (lo_ - base);
    std::unique_ptr<double[]> storage(new double[room + kColumnsPerVector - 1]);
    double* const data = FirstVectorStart(storage.get());
    if (data_ != nullptr && hi_ > lo_) {
        std::memcpy(data + (lo_ - base), data_ + (lo_ - base_), (hi_ - lo_) * sizeof(double));
    }
    storage_ = std::move(storage);
    data_ = data;
    capacity_ = room;
    base_ = base;
}

} // namespace quenmar::equation_group
