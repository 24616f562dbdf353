// The windows' block pool: best fit within twice the size asked for, freed when full.
#include "equation_group/sparse/WindowStoragePool.h"

#include <utility>

namespace quenmar::equation_group {

std::unique_ptr<double[]> WindowStoragePool::Take(std::size_t size, std::size_t& got) {
    if (!shared_) {
        // A block much larger than asked for would keep memory that the window's run does not
        // follow.
        std::size_t best = kept_;
        for (std::size_t b = 0; b < kept_; ++b) {
            const std::size_t have = blocks_[b].size;
            if (have >= size && have / 2 <= size && (best == kept_ || have < blocks_[best].size)) {
                best = b;
            }
        }
        if (best < kept_) {
            Block taken = std::move(blocks_[best]);
            blocks_[best] = std::move(blocks_[--kept_]);
            got = taken.size;
            return std::move(taken.storage);
        }
    }
    std::unique_ptr<double[]> block(new double[size]);
    got = size;
    return block;
}

void WindowStoragePool::Give(std::unique_ptr<double[]> block, std::size_t size) noexcept {
    if (shared_ || block == nullptr || kept_ == kBlocks) {
        return; // freed here
    }
    blocks_[kept_].storage = std::move(block);
    blocks_[kept_].size = size;
    ++kept_;
}

void WindowStoragePool::Release() noexcept {
    for (std::size_t b = 0; b < kept_; ++b) {
        blocks_[b] = Block();
    }
    kept_ = 0;
}

} // namespace quenmar::equation_group
