// Matrix Market: header, size line, entries, with a message for every way a file can be wrong.
#include "MatrixMarket.h"
#include "NumberParser.h"

#include <cctype>
#include <limits>
#include <new>
#include <optional>
#include <vector>

using numbers::ParseStatus;
using numbers::Quote;

namespace {

// Turns a text matrix into a stream of checked entries. The constructor reads the header, which
// fixes format, field and symmetry, and then the size line, whose checks depend on them, so the
// two steps cannot be swapped. Next then takes one data line at a time, parses it by that format
// and field, and queues a mirror image where the symmetry asks for one. Surplus entries and
// repeated positions are found only when Next is called after the last entry, so a caller must
// read until it returns false.
constexpr const char* kExpectedHeader =
    "'%%MatrixMarket matrix coordinate|array real|integer general|symmetric|skew-symmetric'";

// Splits at runs of spaces and tabs. The returned views point into the caller's text, which must
// stay alive and unchanged while they are used.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        // Blanks at the end of a line leave i equal to start here, so "1 2 " gives two fields and
        // no empty third one.
        if (i > start) {
            fields.push_back(line.substr(start, i - start));
        }
    }
    return fields;
}

bool IsBlank(std::string_view line) {
    for (const char c : line) {
        if (c != ' ' && c != '\t') {
            return false;
        }
    }
    return true;
}

// An index as the file gives it, shortened when it is absurdly long.
std::string IndexText(std::string_view digits) {
    constexpr std::size_t kMaxShown = 20;
    return digits.size() <= kMaxShown ? std::string(digits)
                                      : std::string(digits.substr(0, kMaxShown)) + "...";
}

// The name of a compression other than gzip whose magic bytes begin the file, if any.
const char* OtherCompression(std::string_view start) {
    struct Magic {
        std::string_view bytes;
        const char* name;
    };
    // The xz bytes are written as two literals because a hex escape takes every hex digit that
    // follows it: joined, the 7 would become part of the escape.
    static constexpr Magic kMagics[] = {
        {"BZh", "bzip2"},
        {"\xFD"
         "7zXZ",
         "xz"},
        {"\x28\xB5\x2F\xFD", "zstd"},
        {"PK\x03\x04", "zip"},
    };
    for (const Magic& magic : kMagics) {
        // substr cuts the length to what is there, so a line shorter than the magic bytes simply
        // compares unequal.
        if (start.substr(0, magic.bytes.size()) == magic.bytes) {
            return magic.name;
        }
    }
    return nullptr;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // tolower is undefined for negative values other than EOF, which a plain char above 0x7F
        // can be; hence the cast to unsigned char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

} // namespace

MatrixMarketReader::MatrixMarketReader(const std::string& path) : lines_(path) {
    ReadHeader();
    ReadSize();
}

void MatrixMarketReader::ReadHeader() {
    std::string line;
    // Read with lines_.Next and not NextDataLine, which would skip the header as a comment because
    // it begins with '%'. It also means that nothing, not even a blank line, may stand before the
    // header.
    if (!lines_.Next(line)) {
        throw ErrorAt(1, std::string("empty file; expected the header ") + kExpectedHeader);
    }
    const std::vector<std::string_view> fields = Fields(line);
    // The first word must match exactly, while the other four go through Lower and match in either
    // case.
    if (fields.empty() || fields[0] != "%%MatrixMarket") {
        // Asked only once the first word has failed to match, to give a more useful message than
        // "not a Matrix Market file".
        if (const char* method = OtherCompression(line)) {
            throw ErrorAt(1, std::string("compressed with ") + method +
                                 ", which is not read (gzip is); decompress it first");
        }
        throw ErrorAt(1, std::string("not a Matrix Market file; expected the header ") +
                             kExpectedHeader);
    }
    if (fields.size() != 5) {
        throw ErrorAt(1, std::string("malformed header; expected ") + kExpectedHeader);
    }
    if (Lower(fields[1]) != "matrix") {
        throw ErrorAt(1, "unsupported object " + Quote(fields[1]) + "; only 'matrix' is read");
    }
    const std::string format = Lower(fields[2]);
    if (format == "coordinate") {
        format_ = Format::Coordinate;
    } else if (format == "array") {
        format_ = Format::Array;
    } else {
        throw ErrorAt(1, "unsupported format " + Quote(fields[2]) +
                             "; expected 'coordinate' or 'array'");
    }
    const std::string field = Lower(fields[3]);
    if (field == "real") {
        field_ = Field::Real;
    } else if (field == "integer") {
        field_ = Field::Integer;
    } else if (field == "pattern") {
        throw ErrorAt(1, "a 'pattern' matrix gives the places of its entries but no values; a "
                         "linear system needs values (field 'real' or 'integer')");
    } else if (field == "complex") {
        throw ErrorAt(1, "'complex' values are not read: the solvers work on real numbers "
                         "(field 'real' or 'integer')");
    } else {
        throw ErrorAt(1,
                      "unsupported field " + Quote(fields[3]) + "; expected 'real' or 'integer'");
    }
    const std::string symmetry = Lower(fields[4]);
    if (symmetry == "general") {
        symmetry_ = Symmetry::General;
    } else if (symmetry == "symmetric") {
        symmetry_ = Symmetry::Symmetric;
    } else if (symmetry == "skew-symmetric") {
        symmetry_ = Symmetry::SkewSymmetric;
    } else if (symmetry == "hermitian") {
        throw ErrorAt(1, "a 'hermitian' matrix is complex; the solvers work on real numbers "
                         "(symmetry 'general', 'symmetric' or 'skew-symmetric')");
    } else {
        throw ErrorAt(1, "unsupported symmetry " + Quote(fields[4]) +
                             "; expected 'general', 'symmetric' or 'skew-symmetric'");
    }
}

void MatrixMarketReader::ReadSize() {
    std::string line;
    if (!NextDataLine(line)) {
        throw ErrorAt(lines_.LineNumber(), "the file ends before the size line");
    }
    // Kept because later messages about the number of entries point back to this line.
    size_line_ = lines_.LineNumber();
    const std::vector<std::string_view> fields = Fields(line);
    const bool coordinate = format_ == Format::Coordinate;
    const char* expected = coordinate ? "malformed size line; expected 'rows columns entries'"
                                      : "malformed size line; expected 'rows columns'";
    if (fields.size() != (coordinate ? 3u : 2u)) {
        throw ErrorAt(size_line_, expected);
    }
    // An array file has two numbers only, so numbers[2] stays 0 there and is not used.
    std::uint64_t numbers[3] = {0, 0, 0};
    for (std::size_t k = 0; k < fields.size(); ++k) {
        // ParseUnsigned takes digits alone, so "-3", "+3" and "3.0" are all malformed sizes.
        const ParseStatus status = numbers::ParseUnsigned(fields[k], numbers[k]);
        if (status == ParseStatus::OutOfRange) {
            throw ErrorAt(size_line_, "size " + Quote(fields[k]) + " out of range");
        }
        if (status != ParseStatus::Ok) {
            throw ErrorAt(size_line_, std::string(expected) + ", found " + Quote(line));
        }
    }
    // CheckRepeats divides by columns_, so a zero must not get past this point.
    if (numbers[0] == 0 || numbers[1] == 0) {
        throw ErrorAt(size_line_, "a matrix needs at least one row and one column");
    }
    constexpr std::uint64_t kMaxDimension = std::numeric_limits<std::uint32_t>::max();
    // Checked before the casts below, which would wrap silently: 4294967297 rows would become 1.
    if (numbers[0] > kMaxDimension || numbers[1] > kMaxDimension) {
        throw ErrorAt(size_line_, "size out of range; at most " + std::to_string(kMaxDimension) +
                                      " rows and columns");
    }
    // Both members are set before the symmetry check because its message calls SizeText, which
    // reads them.
    rows_ = static_cast<std::uint32_t>(numbers[0]);
    columns_ = static_cast<std::uint32_t>(numbers[1]);
    if (symmetry_ != Symmetry::General && rows_ != columns_) {
        throw ErrorAt(size_line_,
                      std::string("a ") +
                          (symmetry_ == Symmetry::Symmetric ? "symmetric" : "skew-symmetric") +
                          " matrix is square; the size line gives " + SizeText());
    }
    const std::uint64_t places = numbers[0] * numbers[1]; // both below 2^32: no overflow
    // The places a file of this symmetry stores: all, the lower triangle, or the strict one.
    const std::uint64_t n = rows_;
    // For a 4 x 4 matrix this gives 16 places when general, 4 * 5 / 2 = 10 when symmetric and 4 *
    // 3 / 2 = 6 when skew-symmetric. The largest n, 2^32 - 1, still keeps n * (n + 1) below 2^64.
    const std::uint64_t stored = symmetry_ == Symmetry::General     ? places
                                 : symmetry_ == Symmetry::Symmetric ? n * (n + 1) / 2
                                                                    : n * (n - 1) / 2;
    // From here on both formats are counted alike: Next reads declared_ lines whether the file
    // stated the number or the shape implies it. Zero is accepted and gives a matrix without
    // entries.
    declared_ = coordinate ? numbers[2] : stored;
    if (declared_ > stored) {
        throw ErrorAt(size_line_, std::to_string(declared_) + " entries declared for a " +
                                      SizeText() + " matrix" +
                                      (symmetry_ == Symmetry::General
                                           ? ""
                                           : " that stores " + std::to_string(stored) + " places"));
    }
    if (coordinate) {
        // Positions are numbered over the full matrix, even for a symmetric file, hence places and
        // not stored as the first argument.
        positions_ = EntryLog(places, declared_);
    }
    if (format_ == Format::Array && symmetry_ == Symmetry::SkewSymmetric) {
        array_row_ = 2; // the diagonal of a skew-symmetric array is not stored
    }
}

bool MatrixMarketReader::NextDataLine(std::string& line) {
    while (lines_.Next(line)) {
        // IsBlank comes first because it is true for an empty line, which keeps line[0] from being
        // read there. Only a '%' in the first column marks a comment; after a leading blank it is
        // data.
        if (!IsBlank(line) && line[0] != '%') {
            return true;
        }
    }
    return false;
}

std::string MatrixMarketReader::SizeText() const {
    return std::to_string(rows_) + " x " + std::to_string(columns_);
}

double MatrixMarketReader::ParseValue(std::string_view text) const {
    double value = 0.0;
    // An integer file is held to exact values: "3.0" is malformed, and "9007199254740993" (2^53 +
    // 1) is refused because the nearest double is 9007199254740992.
    if (field_ == Field::Integer) {
        switch (numbers::ParseExactInteger(text, value)) {
        case ParseStatus::Ok:
            return value;
        case ParseStatus::OutOfRange:
        case ParseStatus::NotFinite:
            throw ErrorAt(lines_.LineNumber(), "integer " + Quote(text) +
                                                   " has no exact double; write it as a real "
                                                   "value if rounding it is meant");
        case ParseStatus::Malformed:
            break;
        }
        throw ErrorAt(lines_.LineNumber(), "malformed entry; value " + Quote(text) +
                                               " is not a whole number, as the field "
                                               "'integer' asks");
    }
    switch (numbers::ParseDouble(text, value)) {
    case ParseStatus::Ok:
        return value;
    case ParseStatus::OutOfRange:
        throw ErrorAt(lines_.LineNumber(), "value " + Quote(text) + " out of range");
    case ParseStatus::NotFinite:
        throw ErrorAt(lines_.LineNumber(), "value " + Quote(text) + " is not a finite number");
    case ParseStatus::Malformed:
        break;
    }
    throw ErrorAt(lines_.LineNumber(),
                  "malformed entry; value " + Quote(text) + " is not a number");
}

// Turns the text into a number without judging it against the matrix size, which
// CheckCoordinateEntry does afterwards. Only text that is not a whole number is an error here.
std::uint32_t MatrixMarketReader::ParseIndex(std::string_view text, const char* what) const {
    std::uint64_t index = 0;
    // A negative index is a whole number outside the matrix, and is reported as such.
    const bool negative = text.size() > 1 && text[0] == '-';
    const ParseStatus status = numbers::ParseUnsigned(negative ? text.substr(1) : text, index);
    if (status == ParseStatus::Malformed) {
        throw ErrorAt(lines_.LineNumber(), std::string("malformed entry; ") + what + " " +
                                               Quote(text) + " is not a whole number");
    }
    // Indices count from 1, so 0 stands for every negative index, and CheckCoordinateEntry rejects
    // it. Tested before the range, so a negative index too long for 64 bits ends here too.
    if (negative) {
        return 0;
    }
    // Out of range for 64 bits is outside the matrix as well; report it as such.
    if (status == ParseStatus::OutOfRange || index > std::numeric_limits<std::uint32_t>::max()) {
        index = std::numeric_limits<std::uint32_t>::max();
    }
    return static_cast<std::uint32_t>(index);
}

// Hands out the current place and then moves to the next. With three rows, a symmetric file gives
// (1,1), (2,1), (3,1), (2,2), (3,2), (3,3), and a skew-symmetric one (2,1), (3,1), (3,2).
void MatrixMarketReader::NextArrayPlace(std::uint32_t& row, std::uint32_t& column) {
    row = array_row_;
    column = array_column_;
    if (array_row_ < rows_) {
        ++array_row_;
        return;
    }
    // Down each column; a symmetric array's column j starts at row j, a skew one's at j + 1.
    ++array_column_;
    array_row_ = symmetry_ == Symmetry::General     ? 1
                 : symmetry_ == Symmetry::Symmetric ? array_column_
                                                    : array_column_ + 1;
}

void MatrixMarketReader::CheckCoordinateEntry(std::uint32_t row, std::uint32_t column, double value,
                                              std::string_view row_text,
                                              std::string_view column_text) const {
    // The message quotes the file's own text, since ParseIndex may have replaced a negative or
    // huge index by another number.
    if (row == 0 || row > rows_ || column == 0 || column > columns_) {
        throw ErrorAt(lines_.LineNumber(), "entry (" + IndexText(row_text) + ", " +
                                               IndexText(column_text) + ") lies outside the " +
                                               SizeText() + " matrix");
    }
    if (symmetry_ == Symmetry::General) {
        return;
    }
    const char* name = symmetry_ == Symmetry::Symmetric ? "symmetric" : "skew-symmetric";
    // Refusing the upper triangle also keeps an element from being given once as (i, j) and again
    // as (j, i), which the position log would see as two different places.
    if (row < column) {
        throw ErrorAt(lines_.LineNumber(),
                      "entry (" + std::to_string(row) + ", " + std::to_string(column) +
                          ") lies above the diagonal; a " + name +
                          " file stores the lower triangle only (row >= column)");
    }
    // A skew-symmetric matrix equals its negated transpose, so each diagonal element is its own
    // negative and must be zero. An explicit zero is let through.
    if (symmetry_ == Symmetry::SkewSymmetric && row == column && value != 0.0) {
        throw ErrorAt(lines_.LineNumber(), "entry (" + std::to_string(row) + ", " +
                                               std::to_string(column) +
                                               ") on the diagonal of a skew-symmetric matrix "
                                               "must be absent or zero");
    }
}

void MatrixMarketReader::CheckRepeats() {
    // Array places come from NextArrayPlace, which visits each one once, so there is nothing to
    // look for.
    if (format_ != Format::Coordinate) {
        return;
    }
    const std::optional<EntryLog::Repeat> repeat = positions_.FirstRepeat();
    positions_ = EntryLog(); // its memory is not needed any more
    if (repeat) {
        // Undoes the numbering made in Next: with 3 columns, entry (3, 2) is logged as 2 * 3 + 1 =
        // 7, and 7 / 3 + 1 = 3 and 7 % 3 + 1 = 2 give it back.
        const std::uint64_t row = repeat->position / columns_ + 1;
        const std::uint64_t column = repeat->position % columns_ + 1;
        throw ErrorAt(repeat->line, "entry (" + std::to_string(row) + ", " +
                                        std::to_string(column) + ") given twice, first on line " +
                                        std::to_string(repeat->first_line));
    }
}

bool MatrixMarketReader::Next(MatrixEntry& entry) {
    // Comes before the count is tested, because the last entry of the file may still owe its
    // mirror image when read_ already equals declared_.
    if (mirror_pending_) {
        mirror_pending_ = false;
        entry = mirror_;
        return true;
    }
    std::string line;
    // All declared entries are in. Comments and blank lines may still follow, but another data
    // line is an error, and it is reported ahead of any repeat.
    if (read_ == declared_) {
        if (NextDataLine(line)) {
            throw ErrorAt(lines_.LineNumber(),
                          "more entries than the " + std::to_string(declared_) +
                              " declared on line " + std::to_string(size_line_));
        }
        CheckRepeats();
        return false;
    }
    if (!NextDataLine(line)) {
        throw ErrorAt(lines_.LineNumber(), "the file ends after " + std::to_string(read_) +
                                               " of the " + std::to_string(declared_) +
                                               " entries declared on line " +
                                               std::to_string(size_line_));
    }
    const std::vector<std::string_view> fields = Fields(line);
    if (format_ == Format::Array) {
        if (fields.size() != 1) {
            throw ErrorAt(lines_.LineNumber(), "malformed entry; expected one value per line");
        }
        NextArrayPlace(entry.row, entry.column);
        entry.value = ParseValue(fields[0]);
    } else {
        if (fields.size() != 3) {
            throw ErrorAt(lines_.LineNumber(), "malformed entry; expected 'row column value'");
        }
        const std::uint32_t row = ParseIndex(fields[0], "row");
        const std::uint32_t column = ParseIndex(fields[1], "column");
        const double value = ParseValue(fields[2]);
        // Must precede the position log: row - 1 and column - 1 below would wrap for a zero index,
        // and a column beyond the matrix would share its number with a place in another row.
        CheckCoordinateEntry(row, column, value, fields[0], fields[1]);
        try {
            // Widened before multiplying, since the product can exceed 32 bits. Only the stored
            // place is logged, not its mirror image.
            positions_.Add(static_cast<std::uint64_t>(row - 1) * columns_ + (column - 1),
                           lines_.LineNumber());
        } catch (const std::bad_alloc&) {
            // Turned into an error with a line number, so that running out of memory here is
            // reported like a fault in the file.
            throw ErrorAt(lines_.LineNumber(),
                          "not enough memory for the list of positions that finds an entry "
                          "given twice, after " +
                              std::to_string(positions_.Count()) + " entries");
        }
        entry = MatrixEntry{row, column, value};
    }
    // Counts lines of the file, not entries handed out: a mirror image leaves read_ alone, so a
    // symmetric file may give nearly twice declared_ entries.
    ++read_;
    // A diagonal entry is its own mirror image and would otherwise be given twice. Below the
    // diagonal, (3, 1) with value 5 is followed by (1, 3) with 5, or with -5 when skew-symmetric.
    if (symmetry_ != Symmetry::General && entry.row != entry.column) {
        const double mirrored = symmetry_ == Symmetry::Symmetric ? entry.value : -entry.value;
        mirror_ = MatrixEntry{entry.column, entry.row, mirrored};
        mirror_pending_ = true;
    }
    return true;
}
