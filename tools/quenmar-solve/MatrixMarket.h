// Reader for matrices in the Matrix Market exchange format.
#pragma once

#include "LineReader.h"

#include <cstdint>
#include <string>
#include <unordered_map>

/// One stored value of a matrix: row and column count from 1.
struct MatrixEntry {
    std::uint32_t row;
    std::uint32_t column;
    double value;
};

/// \brief Reads a real, general matrix in Matrix Market form, coordinate or array.
///
/// The constructor reads the header ("%%MatrixMarket matrix coordinate|array real general"),
/// the comments and the size line; Next() then gives the entries one by one, as the file holds
/// them, so the matrix itself is never held here. Lines beginning with '%' and blank lines are
/// skipped wherever they stand after the header.
///
/// Every fault is an InputError "path:line: what is wrong": a malformed header, size line or
/// entry; an index outside the matrix; an entry given twice; fewer or more entries than the
/// size line declares; a value that is not a finite double.
class MatrixMarketReader {
public:
    enum class Format { Coordinate, Array };

    /// \brief Opens \p path and reads everything up to the first entry.
    /// \throws InputError when the file cannot be opened or its header or size line is bad.
    explicit MatrixMarketReader(const std::string& path);

    Format GetFormat() const { return format_; }
    /// Number of rows, at least 1.
    std::uint32_t Rows() const { return rows_; }
    /// Number of columns, at least 1.
    std::uint32_t Columns() const { return columns_; }
    /// The line that holds the size, for messages about the size.
    std::uint64_t SizeLine() const { return size_line_; }
    const std::string& Path() const { return lines_.Path(); }

    /// \brief Reads the next entry. Array files give every element in column-major order.
    /// \param entry receives it.
    /// \returns false once all declared entries have been read and the rest of the file holds
    ///          nothing else.
    /// \throws InputError for a bad entry, a missing one, or one too many.
    bool Next(MatrixEntry& entry);

    /// \returns "path:line: message" as an InputError.
    InputError ErrorAt(std::uint64_t line, std::string_view message) const {
        return lines_.ErrorAt(line, message);
    }

private:
    void ReadHeader();
    void ReadSize();
    // The next line that is neither blank nor a comment; false at the end of the file.
    bool NextDataLine(std::string& line);
    double ParseValue(std::string_view text) const;
    std::uint32_t ParseIndex(std::string_view text, const char* what) const;
    std::string SizeText() const;

    LineReader lines_;
    Format format_ = Format::Coordinate;
    std::uint32_t rows_ = 0;
    std::uint32_t columns_ = 0;
    std::uint64_t declared_ = 0; // entries in the file: nnz, or rows x columns for an array
    std::uint64_t read_ = 0;
    std::uint64_t size_line_ = 0;
    // Coordinate files: where each position was first given, to reject a second entry for it.
    std::unordered_map<std::uint64_t, std::uint64_t> seen_;
};
