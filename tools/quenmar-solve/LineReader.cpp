// Lines cut from the blocks that InputFile hands over.
#include "LineReader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::size_t kBufferSize = 1 << 16;

std::string ShownPath(const std::string& path) {
    return path == "-" ? "<stdin>" : path;
}

} // namespace

LineReader::LineReader(const std::string& path)
    : path_(ShownPath(path)), file_(path), buffer_(new char[kBufferSize]) {
    // RawSize() is 0 for a pipe or terminal, so those never get a progress line.
    if (file_.RawSize() > kProgressBytes) {
        progress_ = std::make_unique<Progress>(stderr, "reading " + path_ + " ", " MB");
        if (!progress_->Active()) {
            progress_.reset();
        }
    }
}

LineReader::~LineReader() = default;

// Overwrites the buffer, so it is called only once position_ has reached size_.
bool LineReader::Fill() {
    position_ = 0;
    try {
        size_ = file_.Read(buffer_.get(), kBufferSize);
    } catch (const InputFile::ReadError& error) {
        // The line being read is not counted yet, hence the + 1.
        throw ErrorAt(line_number_ + 1, error.what());
    }
    ShowProgress();
    return size_ != 0;
}

void LineReader::ShowProgress() {
    if (progress_ == nullptr) {
        return;
    }
    // Whole megabytes: the total rounded up, so that 100% comes with the end of the file.
    constexpr std::uint64_t kMegabyte = 1000000;
    const std::uint64_t total = (file_.RawSize() + kMegabyte - 1) / kMegabyte;
    // Counts bytes of the file itself, so gzip input is measured against the right total. For
    // 4200000 bytes the total is 5; done stays at 4 at most until the empty read at the end makes
    // it 5.
    const std::uint64_t done =
        size_ == 0 ? total : std::min(file_.RawBytesRead() / kMegabyte, total - 1);
    progress_->Update(static_cast<int>(done), static_cast<int>(total));
    if (size_ == 0) {
        progress_.reset();
    }
}

// Puts a line together from as many blocks as it spans. A last line without a break still returns
// true; at_end_ makes the following call return false without reading again.
bool LineReader::Next(std::string& line) {
    line.clear();
    if (at_end_) {
        return false;
    }
    bool read_any = false;
    for (;;) {
        if (position_ == size_ && !Fill()) {
            at_end_ = true;
            break;
        }
        // Tells an empty line from the end of the file: "a\n" is one line, while "a\n\n" is two,
        // the second empty.
        read_any = true;
        const char* start = buffer_.get() + position_;
        const std::size_t available = size_ - position_;
        const void* found = std::memchr(start, '\n', available);
        const std::size_t length =
            found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - start)
                             : available;
        // Checked before the append, so that line never grows beyond the limit.
        if (line.size() + length > kMaxLineLength) {
            throw ErrorAt(line_number_ + 1,
                          "line longer than " + std::to_string(kMaxLineLength) + " characters");
        }
        line.append(start, length);
        position_ += length;
        if (found != nullptr) {
            ++position_;
            break;
        }
    }
    if (!read_any) {
        return false;
    }
    // Done after the loop because "\r" and "\n" may lie in different blocks. Only one "\r" is
    // removed.
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    ++line_number_;
    return true;
}

InputError LineReader::ErrorAt(std::uint64_t line, std::string_view message) const {
    return InputError(path_ + ":" + std::to_string(line) + ": " + std::string(message));
}
