// Matrix Market: header, size line, entries, with a message for every way a file can be wrong.
#include "MatrixMarket.h"
#include "NumberParser.h"

#include <cctype>
#include <limits>
#include <vector>

using numbers::ParseStatus;
using numbers::Quote;

namespace {

constexpr const char* kExpectedHeader = "'%%MatrixMarket matrix coordinate|array real general'";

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

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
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
    if (!lines_.Next(line)) {
        throw ErrorAt(1, std::string("empty file; expected the header ") + kExpectedHeader);
    }
    const std::vector<std::string_view> fields = Fields(line);
    if (fields.empty() || fields[0] != "%%MatrixMarket") {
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
    if (Lower(fields[3]) != "real") {
        throw ErrorAt(1, "unsupported field " + Quote(fields[3]) + "; only 'real' is read");
    }
    if (Lower(fields[4]) != "general") {
        throw ErrorAt(1, "unsupported symmetry " + Quote(fields[4]) + "; only 'general' is read");
    }
}

void MatrixMarketReader::ReadSize() {
    std::string line;
    if (!NextDataLine(line)) {
        throw ErrorAt(lines_.LineNumber(), "the file ends before the size line");
    }
    size_line_ = lines_.LineNumber();
    const std::vector<std::string_view> fields = Fields(line);
    const bool coordinate = format_ == Format::Coordinate;
    const char* expected = coordinate ? "malformed size line; expected 'rows columns entries'"
                                      : "malformed size line; expected 'rows columns'";
    if (fields.size() != (coordinate ? 3u : 2u)) {
        throw ErrorAt(size_line_, expected);
    }
    std::uint64_t numbers[3] = {0, 0, 0};
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const ParseStatus status = numbers::ParseUnsigned(fields[k], numbers[k]);
        if (status == ParseStatus::OutOfRange) {
            throw ErrorAt(size_line_, "size " + Quote(fields[k]) + " out of range");
        }
        if (status != ParseStatus::Ok) {
            throw ErrorAt(size_line_, std::string(expected) + ", found " + Quote(line));
        }
    }
    if (numbers[0] == 0 || numbers[1] == 0) {
        throw ErrorAt(size_line_, "a matrix needs at least one row and one column");
    }
    constexpr std::uint64_t kMaxDimension = std::numeric_limits<std::uint32_t>::max();
    if (numbers[0] > kMaxDimension || numbers[1] > kMaxDimension) {
        throw ErrorAt(size_line_, "size out of range; at most " + std::to_string(kMaxDimension) +
                                      " rows and columns");
    }
    rows_ = static_cast<std::uint32_t>(numbers[0]);
    columns_ = static_cast<std::uint32_t>(numbers[1]);
    const std::uint64_t places = numbers[0] * numbers[1]; // both below 2^32: no overflow
    declared_ = coordinate ? numbers[2] : places;
    if (declared_ > places) {
        throw ErrorAt(size_line_, std::to_string(declared_) + " entries declared for a " +
                                      SizeText() + " matrix");
    }
}

bool MatrixMarketReader::NextDataLine(std::string& line) {
    while (lines_.Next(line)) {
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

std::uint32_t MatrixMarketReader::ParseIndex(std::string_view text, const char* what) const {
    std::uint64_t index = 0;
    const ParseStatus status = numbers::ParseUnsigned(text, index);
    if (status == ParseStatus::Malformed) {
        throw ErrorAt(lines_.LineNumber(), std::string("malformed entry; ") + what + " " +
                                               Quote(text) + " is not a whole number");
    }
    // Out of range for 64 bits is outside the matrix as well; report it as such.
    if (status == ParseStatus::OutOfRange || index > std::numeric_limits<std::uint32_t>::max()) {
        index = std::numeric_limits<std::uint32_t>::max();
    }
    return static_cast<std::uint32_t>(index);
}

bool MatrixMarketReader::Next(MatrixEntry& entry) {
    std::string line;
    if (read_ == declared_) {
        if (NextDataLine(line)) {
            throw ErrorAt(lines_.LineNumber(),
                          "more entries than the " + std::to_string(declared_) +
                              " declared on line " + std::to_string(size_line_));
        }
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
        entry.row = static_cast<std::uint32_t>(read_ % rows_ + 1);
        entry.column = static_cast<std::uint32_t>(read_ / rows_ + 1);
        entry.value = ParseValue(fields[0]);
        ++read_;
        return true;
    }
    if (fields.size() != 3) {
        throw ErrorAt(lines_.LineNumber(), "malformed entry; expected 'row column value'");
    }
    const std::uint32_t row = ParseIndex(fields[0], "row");
    const std::uint32_t column = ParseIndex(fields[1], "column");
    const double value = ParseValue(fields[2]);
    if (row == 0 || row > rows_ || column == 0 || column > columns_) {
        throw ErrorAt(lines_.LineNumber(), "entry (" + IndexText(fields[0]) + ", " +
                                               IndexText(fields[1]) + ") lies outside the " +
                                               SizeText() + " matrix");
    }
    const std::uint64_t key = (static_cast<std::uint64_t>(row) << 32) | column;
    const auto [place, inserted] = seen_.emplace(key, lines_.LineNumber());
    if (!inserted) {
        throw ErrorAt(lines_.LineNumber(),
                      "entry (" + std::to_string(row) + ", " + std::to_string(column) +
                          ") given twice, first on line " + std::to_string(place->second));
    }
    entry = MatrixEntry{row, column, value};
    ++read_;
    return true;
}
