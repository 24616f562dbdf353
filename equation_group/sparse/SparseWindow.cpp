// The window's storage: growth to the right, return of the columns passed on the left.
#include "equation_group/sparse/SparseWindow.h"
#include "equation_group/sparse/ColumnAlignment.h"
#include "equation_group/sparse/SparseConfig.h"
#include "equation_group/sparse/SparseRow.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace quenmar::equation_group {

void SparseWindow::Open(unsigned lo, unsigned hi) {
    // A new window grows as the pivots reach on, by up to a block's columns before it gives up
    // the passed ones: a short one starts with room for them, which spares it the first copies.
    // (Room beyond a long run would stay unused on the large grids.)
    const std::size_t length = hi - lo;
    lo_ = lo;
    hi_ = lo;
    Reallocate(std::max(length, kWindowPassedRoom) + kWindowGrowthRoom);
    active_ = true;
    ExtendTo(hi);
}

void SparseWindow::ExtendTo(unsigned hi) {
    if (hi <= hi_) {
        return;
    }
    if (hi - base_ > capacity_) {
        const std::size_t length = hi - lo_;
        // A slide copies the whole run: it is worth it only where at least a block's growth
        // then fits behind the run.
        if (length + kMaxBlockPivots + kWindowGrowthRoom <= capacity_) {
            Slide();
        } else {
            Reallocate(RoomFor(length));
        }
    }
    // The storage beyond Hi() is zero already.
    hi_ = hi;
}

void SparseWindow::SpillBelow(unsigned lo, PackedEntries& passed) {
    lo = std::min(lo, hi_);
    if (lo <= lo_) {
        return;
    }
    // Either every entry is appended or none.
    passed.AppendRun(static_cast<int>(lo_), data_ + (lo_ - base_), lo - lo_);
    DropBelow(lo);
}

void SparseWindow::DropBelow(unsigned lo) {
    if (lo <= lo_) {
        return;
    }
    lo_ = lo;
    const std::size_t length = hi_ - lo_;
    if (capacity_ > std::max(2 * (length + kWindowPassedRoom) + kWindowGrowthRoom,
                             RoomFor(length) + kWindowPassedRoom)) {
        try {
            Reallocate(RoomFor(length));
        } catch (const std::bad_alloc&) {
            // The larger storage stays valid; only its memory is not returned.
        }
    } else if (hi_ - base_ + kWindowPassedRoom > capacity_ &&
               2 * (length + kWindowGrowthRoom) <= capacity_) {
        // A block's growth would not fit behind the run, which is short now that it has given
        // up its passed columns: it moves to the front now rather than longer in the next
        // block.
        Slide();
    }
}

std::size_t SparseWindow::RoomFor(std::size_t length) noexcept {
    // Half the run again, and at least a few blocks' growth.
    return length + std::max(length / 2, kWindowBlocksRoom) + kWindowGrowthRoom;
}

void SparseWindow::Slide() noexcept {
    // The run moves back to the front, so that growth to the right reuses the room; the columns
    // passed and the run's old place are zeroed, as the rest of the storage beyond Hi() is.
    const std::size_t length = hi_ - lo_;
    const std::size_t offset = lo_ - base_;
    const unsigned base = VectorStartAtOrBelow(lo_);
    const std::size_t start = lo_ - base;
    std::memmove(data_ + start, data_ + offset, length * sizeof(double));
    std::fill(data_ + start + length, data_ + offset + length, 0.0);
    base_ = base;
}

void SparseWindow::Close(SparseRow& map) {
    std::size_t entries = 0;
    for (unsigned k = lo_; k < hi_; ++k) {
        entries += data_[k - base_] != 0.0 ? 1 : 0;
    }
    // The table grows once for all of them, not once for each doubling. It may still be rebuilt
    // at a key beyond its slots; where memory runs out, the map and the window stay as they were.
    map.Reserve(entries);
    unsigned k = lo_;
    try {
        for (; k < hi_; ++k) {
            const double value = data_[k - base_];
            if (value != 0.0) {
                map.Insert(static_cast<int>(k), value);
            }
        }
    } catch (...) {
        for (unsigned undo = lo_; undo < k; ++undo) {
            if (data_[undo - base_] != 0.0) {
                map.Erase(static_cast<int>(undo));
            }
        }
        throw;
    }
    storage_.reset();
    data_ = nullptr;
    capacity_ = 0;
    base_ = lo_ = hi_ = 0;
    active_ = false;
}

void SparseWindow::Reallocate(std::size_t capacity) {
    // The run is copied and the rest is zeroed: every column beyond Hi() reads 0.0 when the
    // window grows into it.
    // It starts at the vector that holds column Lo(), whose place in it every window shares.
    const unsigned base = VectorStartAtOrBelow(lo_);
    const std::size_t start = lo_ - base;
    const std::size_t room = capacity + start;
    std::unique_ptr<double[]> storage(new double[room + kColumnsPerVector - 1]);
    double* const data = FirstVectorStart(storage.get());
    const std::size_t length = data_ != nullptr ? hi_ - lo_ : 0;
    std::fill(data, data + start, 0.0);
    if (length > 0) {
        std::memcpy(data + start, data_ + (lo_ - base_), length * sizeof(double));
    }
    std::fill(data + start + length, data + room, 0.0);
    storage_ = std::move(storage);
    data_ = data;
    capacity_ = room;
    base_ = base;
}

} // namespace quenmar::equation_group
