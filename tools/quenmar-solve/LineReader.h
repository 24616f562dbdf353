// Reads a text file line by line, with line numbers and a bound on the length of a line.
#pragma once

#include "InputError.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

/// \brief A text file read one line at a time.
///
/// Lines end with "\n" or "\r\n"; the last one needs no line break. A line longer than
/// kMaxLineLength is an error, so that no input makes the reader hold more than that.
class LineReader {
public:
    static constexpr std::size_t kMaxLineLength = 65536;

    /// \brief Opens \p path for reading.
    /// \throws InputError "cannot open 'path': reason" when it cannot be opened.
    explicit LineReader(const std::string& path);

    /// \brief Reads the next line, without its line break.
    /// \returns false at the end of the file.
    /// \throws InputError on a read error or a line that is too long.
    bool Next(std::string& line);

    /// The number of the line read last (1 for the first); 0 before the first.
    std::uint64_t LineNumber() const { return line_number_; }

    const std::string& Path() const { return path_; }

    /// \returns "path:line: message" as an InputError, for the caller to throw.
    InputError ErrorAt(std::uint64_t line, std::string_view message) const;

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    std::string path_;
    std::unique_ptr<std::FILE, FileCloser> file_;
    std::uint64_t line_number_ = 0;
    bool at_end_ = false;
};
