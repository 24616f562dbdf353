// Reader for matrices in the Matrix Market exchange format.
#pragma once

#include "EntryLog.h"
#include "LineReader.h"

#include <cstdint>
#include <string>

/// One value of a matrix: row and column count from 1.
struct MatrixEntry {
    std::uint32_t row;
    std::uint32_t column;
    double value;
};

/// \brief Reads a matrix in Matrix Market form: coordinate or array; real or integer values;
/// general, symmetric or skew-symmetric.
///
/// The constructor reads the header ("%%MatrixMarket matrix coordinate real general"), the
/// comments and the size line; Next() then gives the entries one by one, as the file holds
/// them, so the matrix itself is never held here. A symmetric or skew-symmetric file stores the
/// lower triangle only; Next() gives each entry below the diagonal twice, as (i, j) and then
/// mirrored as (j, i), negated for a skew-symmetric matrix. Lines beginning with '%' and blank
/// lines are skipped wherever they stand after the header. Integer values are read as doubles.
///
/// Every fault is an InputError "path:line: what is wrong": a malformed header, size line or
/// entry; a field (complex, pattern) or symmetry (hermitian) that gives no real system; an index
/// outside the matrix or above the diagonal of a symmetric one; an entry given twice; fewer or
/// more entries than the size line declares; a value that is not a finite double, or an integer
/// that no double holds exactly.
class MatrixMarketReader {
public:
    enum class Format { Coordinate, Array };
    enum class Field { Real, Integer };
    enum class Symmetry { General, Symmetric, SkewSymmetric };

    /// \brief Opens \p path ("-" for standard input) and reads everything up to the first entry.
    /// \throws InputError when the file cannot be opened or its header or size line is bad.
    explicit MatrixMarketReader(const std::string& path);

    Format GetFormat() const { return format_; }
    Field GetField() const { return field_; }
    Symmetry GetSymmetry() const { return symmetry_; }
    /// Number of rows, at least 1.
    std::uint32_t Rows() const { return rows_; }
    /// Number of columns, at least 1.
    std::uint32_t Columns() const { return columns_; }
    /// The number of entries the file stores: as declared, or every stored place of an array.
    std::uint64_t StoredEntries() const { return declared_; }
    /// The line that holds the size, for messages about the size.
    std::uint64_t SizeLine() const { return size_line_; }
    /// The number of the line read last.
    std::uint64_t LineNumber() const { return lines_.LineNumber(); }
    const std::string& Path() const { return lines_.Path(); }

    /// \brief Reads the next entry. Array files give their elements in column-major order.
    /// \param entry receives it.
    /// \returns false once all declared entries have been read and the rest of the file holds
    ///          nothing else.
    /// \throws InputError for a bad entry, a missing one, one too many, or (at the end) one
    ///         given twice.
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
    void NextArrayPlace(std::uint32_t& row, std::uint32_t& column);
    void CheckCoordinateEntry(std::uint32_t row, std::uint32_t column, double value,
                              std::string_view row_text, std::string_view column_text) const;
    void CheckRepeats();

    LineReader lines_;
    Format format_ = Format::Coordinate;
    Field field_ = Field::Real;
    Symmetry symmetry_ = Symmetry::General;
    std::uint32_t rows_ = 0;
    std::uint32_t columns_ = 0;
    std::uint64_t declared_ = 0; // entries stored in the file
    std::uint64_t read_ = 0;
    std::uint64_t size_line_ = 0;
    // Array files: the place of the next value.
    std::uint32_t array_row_ = 1;
    std::uint32_t array_column_ = 1;
    // The mirror image of the entry given last, still to be handed out.
    bool mirror_pending_ = false;
    MatrixEntry mirror_{};
    // Coordinate files: every stored position, to find one given twice.
    EntryLog positions_;
};
