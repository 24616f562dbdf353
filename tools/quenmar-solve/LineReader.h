// Reads a text file line by line, with line numbers and a bound on the length of a line.
#pragma once

#include "InputError.h"
#include "InputFile.h"
#include "Progress.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

/// \brief A text file (or standard input, "-"), gzip-compressed or not, read one line at a time.
///
/// Lines end with "\n" or "\r\n"; the last one needs no line break. A line longer than
/// kMaxLineLength is an error, so that no input makes the reader hold more than that. While a
/// file larger than kProgressBytes is read, a progress line is drawn on standard error when that
/// is a terminal.
class LineReader {
public:
    static constexpr std::size_t kMaxLineLength = 65536;
    static constexpr std::uint64_t kProgressBytes = 4000000;

    /// \brief Opens \p path for reading; "-" is standard input.
    /// \throws InputError "cannot open 'path': reason" when it cannot be opened.
    explicit LineReader(const std::string& path);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    /// \brief Reads the next line, without its line break.
    /// \returns false at the end of the file.
    /// \throws InputError on a read error, damaged gzip data or a line that is too long.
    bool Next(std::string& line);

    /// The number of the line read last (1 for the first); 0 before the first.
    std::uint64_t LineNumber() const { return line_number_; }

    /// The path as given; "-" is shown as "<stdin>".
    const std::string& Path() const { return path_; }

    /// \returns "path:line: message" as an InputError, for the caller to throw.
    InputError ErrorAt(std::uint64_t line, std::string_view message) const;

private:
    // Refills the buffer; false at the end of the file.
    bool Fill();
    void ShowProgress();

    std::string path_;
    InputFile file_;
    std::unique_ptr<char[]> buffer_;
    std::size_t size_ = 0;
    std::size_t position_ = 0;
    std::uint64_t line_number_ = 0;
    bool at_end_ = false;
    std::unique_ptr<Progress> progress_;
};
