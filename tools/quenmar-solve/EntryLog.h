// The positions of a coordinate file's entries, kept compactly to find one given twice.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

/// \brief Records each entry's position and line in the order of the file, then finds the
/// first position given twice.
///
/// A hash set of the positions costs several times the matrix; this log keeps 8 bytes per entry
/// while positions and entry numbers fit in 32 bits (every matrix the solvers take), 16 bytes
/// otherwise, plus one pair per place where the file's lines and its entries fall out of step
/// (a comment or a blank line between entries). The search sorts once, at the end.
class EntryLog {
public:
    /// A position found twice: the line of its second appearance, and that of its first.
    struct Repeat {
        std::uint64_t position;
        std::uint64_t first_line;
        std::uint64_t line;
    };

    /// \param places the number of positions; each recorded one is below it.
    /// \param expected the number of entries the file declares: room for as many (up to 2^22, so
    /// that a size line that
    ///        overstates costs little) is
    ///        made at the first Add(), so that a full log does not hold twice its size.
    explicit EntryLog(std::uint64_t places = 0, std::uint64_t expected = 0);

    /// \brief Records the next entry.
    /// \throws std::bad_alloc when the log cannot grow.
    void Add(std::uint64_t position, std::uint64_t line);

    /// \returns the position given twice whose second appearance comes first in the file, if
    /// any. Sorts the log; nothing may be added afterwards.
    std::optional<Repeat> FirstRepeat();

    std::uint64_t Count() const { return count_; }

private:
    std::uint64_t LineOf(std::uint64_t ordinal) const;

    bool packed_;
    std::uint64_t expected_;
    std::uint64_t count_ = 0;
    // position << 32 | ordinal, while both fit in 32 bits.
    std::vector<std::uint64_t> packed_keys_;
    // (position, ordinal) otherwise.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> wide_keys_;
    // (first ordinal, line - ordinal) from that entry on.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> line_steps_;
};
