// Library-internal: storage blocks that windows give back, kept for the next windows of the same
// elimination.
#pragma once

#include <array>
#include <cstddef>
#include <memory>

namespace quenmar::equation_group {

/// \brief A few blocks of doubles that closed or moved windows gave up, handed to the next
///        window that needs one of about their size instead of going back to the allocator.
///
/// A block comes back with whatever it held: its taker writes every place it reads. The pool
/// holds at most kBlocks blocks and frees the rest, and Release() frees them all (the
/// elimination does so when it ends). While Shared() is set, as while several threads update
/// windows, the pool neither hands out nor keeps a block: Take() allocates and Give() frees.
class WindowStoragePool {
public:
    static constexpr std::size_t kBlocks = 64;

    WindowStoragePool() noexcept = default;
    WindowStoragePool(const WindowStoragePool&) = delete;
    WindowStoragePool& operator=(const WindowStoragePool&) = delete;
    ~WindowStoragePool() = default;

    /// \returns a block of at least \p size doubles, and its size in \p got: a kept one of at
    ///          most twice that size where there is one, else a new one of \p size.
    std::unique_ptr<double[]> Take(std::size_t size, std::size_t& got);

    /// \brief Keeps \p block of \p size doubles for a later Take(), or frees it.
    void Give(std::unique_ptr<double[]> block, std::size_t size) noexcept;

    void SetShared(bool shared) noexcept { shared_ = shared; }
    bool Shared() const noexcept { return shared_; }

    /// Blocks kept.
    std::size_t Kept() const noexcept { return kept_; }

    /// \brief Frees every kept block.
    void Release() noexcept;

private:
    struct Block {
        std::unique_ptr<double[]> storage;
        std::size_t size = 0;
    };

    std::array<Block, kBlocks> blocks_;
    std::size_t kept_ = 0;
    bool shared_ = false;
};

} // namespace quenmar::equation_group
