// Line reading on top of C stdio, whose errno tells why a file could not be opened or read.
#include "LineReader.h"

#include <cerrno>
#include <cstring>

namespace {

std::string Reason(int error) {
    return error != 0 ? std::strerror(error) : "unknown error";
}

} // namespace

LineReader::LineReader(const std::string& path) : path_(path) {
    errno = 0;
    file_.reset(std::fopen(path.c_str(), "rb"));
    if (file_ == nullptr) {
        throw InputError("cannot open '" + path + "': " + Reason(errno));
    }
}

bool LineReader::Next(std::string& line) {
    line.clear();
    if (at_end_) {
        return false;
    }
    errno = 0;
    bool read_any = false;
    for (;;) {
        const int c = std::getc(file_.get());
        if (c == EOF) {
            if (std::ferror(file_.get())) {
                throw ErrorAt(line_number_ + 1, "cannot read: " + Reason(errno));
            }
            at_end_ = true;
            break;
        }
        read_any = true;
        if (c == '\n') {
            break;
        }
        if (line.size() == kMaxLineLength) {
            throw ErrorAt(line_number_ + 1,
                          "line longer than " + std::to_string(kMaxLineLength) + " characters");
        }
        line += static_cast<char>(c);
    }
    if (!read_any) {
        return false;
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    ++line_number_;
    return true;
}

InputError LineReader::ErrorAt(std::uint64_t line, std::string_view message) const {
    return InputError(path_ + ":" + std::to_string(line) + ": " + std::string(message));
}
