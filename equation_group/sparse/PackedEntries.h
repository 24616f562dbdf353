// Library-internal: a compact, append-only list of (key, value) entries in increasing key order.
#pragma once

#include "support/Prefetch.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace quenmar::equation_group {

/// \brief Entries appended in increasing key order, kept in a few bytes each.
///
/// Each entry is the distance from the previous key as a variable-length number (one byte for a
/// distance below 32) and its value in one of three forms: one byte for a signed power of two
/// from 2^-112 to 2^15 (as rounding remainders of values near one are), two bytes where the low
/// 48 bits of the double are zero (sign, exponent and the top four fraction bits), else the eight
/// bytes as they are. The form is kept in the distance's low bits, so every bit pattern (signed
/// zeros, NaN payloads, subnormals, infinities) comes back exactly. A key every kStride entries
/// and where its entry starts make a lookup a binary search and a short scan.
///
/// Appending has the strong guarantee: where memory runs out the list stays as it was.
class PackedEntries {
public:
    static constexpr std::size_t kStride = 64;

    /// Where the list ends; RollBack() returns to it.
    struct Mark {
        std::size_t bytes = 0;
        std::uint32_t count = 0;
        std::uint32_t last = 0;
    };

    PackedEntries() noexcept = default;
    PackedEntries(const PackedEntries&) = delete;
    PackedEntries& operator=(const PackedEntries&) = delete;
    PackedEntries(PackedEntries&& other) noexcept;
    PackedEntries& operator=(PackedEntries&& other) noexcept;
    ~PackedEntries() = default;

    std::size_t Size() const noexcept { return count_; }
    bool Empty() const noexcept { return count_ == 0; }

    /// \brief Adds an entry; \p key must be above every key already in the list.
    void Append(int key, double value);

    /// \brief Adds an entry under key \p first_key + e for each values[e], e < \p count, that
    ///        compares unequal to 0.0 (a NaN is an entry; a zero of either sign is not), as
    ///        Append() would one by one. \p first_key must be above every key already in the
    ///        list, and the keys must stay within int. Where memory runs out the list stays as
    ///        it was.
    void AppendRun(int first_key, const double* values, std::size_t count);

    /// \returns true, with \p value set, when the list holds \p key.
    bool Find(int key, double& value) const noexcept;

    /// Calls \p visit(key, value) for every entry, in increasing key order.
    template <typename Visit> void ForEach(Visit&& visit) const {
        std::uint32_t ordinal = 0;
        const std::uint8_t* at = bytes_.get();
        for (std::uint32_t e = 0; e < count_; ++e) {
            double value;
            at = Decode(at, ordinal, value);
            visit(KeyOf(ordinal), value);
        }
    }

    Mark End() const noexcept { return Mark{size_, count_, last_}; }

    /// \brief Drops the entries appended since \p mark was taken.
    void RollBack(Mark mark) noexcept;

    /// \brief Asks the processor to bring the list's end into its cache, so that an append a
    ///        little later does not wait for it.
    void PrefetchEnd() const noexcept {
        if (capacity_ > size_) {
            platform::Prefetch(bytes_.get() + size_);
        }
    }

    /// \brief Gives back the room kept for growth, where memory allows.
    void ShrinkToFit() noexcept;

    void Clear() noexcept;

    /// Bytes the entries take, without room kept for growth and the index.
    std::size_t Bytes() const noexcept { return size_; }

private:
    // Entry number kStride * (place in index_): where it starts, and the key before it.
    struct IndexPoint {
        std::uint32_t before; // ordinal of the previous key, 0 for the first entry
        std::uint32_t offset;
    };

    // Keys as unsigned numbers in the same order, so that distances are never negative.
    static std::uint32_t OrdinalOf(int key) noexcept {
        return static_cast<std::uint32_t>(key) ^ 0x80000000u;
    }
    static int KeyOf(std::uint32_t ordinal) noexcept {
        return static_cast<int>(ordinal ^ 0x80000000u);
    }

    // Reads the entry at \p at that follows key \p ordinal, advances \p ordinal to its key.
    static const std::uint8_t* Decode(const std::uint8_t* at, std::uint32_t& ordinal,
                                      double& value) noexcept;
    // Writes the entry \p distance after the previous key at \p at, \returns where it ends.
    static std::uint8_t* Encode(std::uint8_t* at, std::uint32_t distance,
                                std::uint64_t bits) noexcept;
    void AppendNonZero(std::uint32_t first, const double* values, std::size_t count);
    // Room for one more entry, and its index point where it starts a stretch.
    void MakeRoom();
    void Grow(std::size_t needed);

    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::vector<IndexPoint> index_;
    std::uint32_t count_ = 0;
    std::uint32_t last_ = 0; // ordinal of the last key
};

} // namespace quenmar::equation_group
