// Sort the (position, ordinal) keys; equal positions then sit side by side, earliest first.
#include "EntryLog.h"

#include <algorithm>

namespace {

constexpr std::uint64_t kLow32 = 0xFFFFFFFFu;

} // namespace

EntryLog::EntryLog(std::uint64_t places, std::uint64_t expected)
    : packed_(places <= kLow32 + 1), expected_(expected) {}

void EntryLog::Add(std::uint64_t position, std::uint64_t line) {
    const std::uint64_t ordinal = count_;
    if (ordinal == 0) {
        constexpr std::uint64_t kMostReserved = std::uint64_t{1} << 22;
        const std::size_t room = static_cast<std::size_t>(std::min(expected_, kMostReserved));
        if (packed_) {
            packed_keys_.reserve(room);
        } else {
            wide_keys_.reserve(room);
        }
    }
    if (packed_ && ordinal > kLow32) {
        // More entries than positions: the caller reports that before; keep going correctly.
        for (const std::uint64_t key : packed_keys_) {
            wide_keys_.emplace_back(key >> 32, key & kLow32);
        }
        packed_keys_ = {};
        packed_ = false;
    }
    if (packed_) {
        packed_keys_.push_back(position << 32 | ordinal);
    } else {
        wide_keys_.emplace_back(position, ordinal);
    }
    const std::uint64_t offset = line - ordinal;
    if (line_steps_.empty() || line_steps_.back().second != offset) {
        line_steps_.emplace_back(ordinal, offset);
    }
    ++count_;
}

std::uint64_t EntryLog::LineOf(std::uint64_t ordinal) const {
    // The last step that starts at or before the ordinal.
    const auto step = std::upper_bound(
        line_steps_.begin(), line_steps_.end(), ordinal,
        [](std::uint64_t value, const std::pair<std::uint64_t, std::uint64_t>& element) {
            return value < element.first;
        });
    return ordinal + std::prev(step)->second;
}

std::optional<EntryLog::Repeat> EntryLog::FirstRepeat() {
    std::optional<std::pair<std::uint64_t, std::uint64_t>> best; // (ordinal, first ordinal)
    std::uint64_t best_position = 0;
    const auto consider = [&](std::uint64_t position, std::uint64_t first, std::uint64_t second) {
        if (!best || second < best->first) {
            best = std::make_pair(second, first);
            best_position = position;
        }
    };
    if (packed_) {
        std::sort(packed_keys_.begin(), packed_keys_.end());
        for (std::size_t k = 1; k < packed_keys_.size(); ++k) {
            const std::uint64_t position = packed_keys_[k] >> 32;
            // Within a run of equal positions the ordinals ascend: the run's first is the first
            // appearance, its second the first repeat.
            if (position == packed_keys_[k - 1] >> 32 &&
                (k < 2 || packed_keys_[k - 2] >> 32 != position)) {
                consider(position, packed_keys_[k - 1] & kLow32, packed_keys_[k] & kLow32);
            }
        }
    } else {
        std::sort(wide_keys_.begin(), wide_keys_.end());
        for (std::size_t k = 1; k < wide_keys_.size(); ++k) {
            const std::uint64_t position = wide_keys_[k].first;
            if (position == wide_keys_[k - 1].first &&
                (k < 2 || wide_keys_[k - 2].first != position)) {
                consider(position, wide_keys_[k - 1].second, wide_keys_[k].second);
            }
        }
    }
    if (!best) {
        return std::nullopt;
    }
    return Repeat{best_position, LineOf(best->second), LineOf(best->first)};
}
