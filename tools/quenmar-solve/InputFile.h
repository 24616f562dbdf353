// A file or standard input as a stream of bytes, gzip-compressed or not.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

/// \brief Reads a file, or standard input for the path "-", in blocks.
///
/// Data that begins with the gzip magic bytes (1f 8b) is inflated on the way, whatever the
/// file's name; several gzip members one after another read as one text, as gzip -d gives them.
class InputFile {
public:
    /// A failed read, a damaged or cut-off gzip stream: the reason, without path or line.
    class ReadError : public std::runtime_error {
    public:
        explicit ReadError(const std::string& reason) : std::runtime_error(reason) {}
    };

    /// \brief Opens \p path, or takes standard input when \p path is "-".
    /// \throws InputError "cannot open 'path': reason", also for a directory.
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    /// \brief Reads up to \p size bytes of the (inflated) text into \p buffer.
    /// \returns the number of bytes read; 0 only at the end.
    /// \throws ReadError when the file cannot be read or its gzip data is damaged.
    std::size_t Read(char* buffer, std::size_t size);

    /// Bytes of the file itself read so far (compressed bytes for gzip data).
    std::uint64_t RawBytesRead() const { return raw_read_; }
    /// The file's size when it is a regular file, else 0.
    std::uint64_t RawSize() const { return raw_size_; }
    bool Compressed() const { return inflater_ != nullptr; }

private:
    struct Inflater;
    // Fills raw_ from the file; false at its end.
    bool FillRaw();
    std::size_t ReadInflated(char* buffer, std::size_t size);

    std::FILE* file_ = nullptr;
    bool owns_file_ = false;
    std::uint64_t raw_read_ = 0;
    std::uint64_t raw_size_ = 0;
    // Bytes read from the file and not yet handed on (or not yet inflated).
    std::vector<unsigned char> raw_;
    std::size_t raw_position_ = 0;
    bool raw_at_end_ = false;
    std::unique_ptr<Inflater> inflater_;
};
