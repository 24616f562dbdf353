// Block reads on top of C stdio; zlib's inflate for gzip data, fed from the same blocks.
#include "InputFile.h"
#include "InputError.h"
#include "Platform.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace {

constexpr std::size_t kBlockSize = 1 << 16;

std::string Reason(int error) {
    return error != 0 ? std::strerror(error) : "unknown error";
}

} // namespace

// Holds zlib's state, and exists only for gzip input, so a null inflater_ is what marks plain
// data. It must not be copied: zlib's state points back to its z_stream, and two destructors would
// end it twice. member_ended has to outlive a single ReadInflated() call, because a member's last
// bytes are handed out before the next call looks at what follows them.
struct InputFile::Inflater {
    z_stream stream{};
    bool member_ended = false;

    Inflater() {
        // 16 + MAX_WBITS: a gzip header and trailer around the deflate data, nothing else.
        if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
            throw std::bad_alloc();
        }
    }
    ~Inflater() { inflateEnd(&stream); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
};

InputFile::InputFile(const std::string& path) {
    if (path == "-") {
        file_ = stdin;
        platform::SetBinaryMode(stdin);
    } else {
        errno = 0;
        file_ = std::fopen(path.c_str(), "rb");
        if (file_ == nullptr) {
            throw InputError("cannot open '" + path + "': " + Reason(errno));
        }
        owns_file_ = true;
    }
    // On some systems fopen() opens a directory and only the first read fails, so the check is
    // made here.
    if (platform::IsDirectory(file_)) {
        // The destructor does not run when a constructor throws, so the file is closed by hand.
        if (owns_file_) {
            std::fclose(file_);
        }
        throw InputError("cannot open '" + path + "': " + Reason(EISDIR));
    }
    raw_size_ = platform::RegularFileSize(file_);
    raw_.reserve(kBlockSize);
    // The first block is read now to look at the magic bytes. They stay in raw_ for Read(), so a
    // pipe, which cannot be rewound, works too.
    FillRaw();
    if (raw_.size() >= 2 && raw_[0] == 0x1F && raw_[1] == 0x8B) {
        inflater_ = std::make_unique<Inflater>();
    }
}

InputFile::~InputFile() {
    if (owns_file_) {
        std::fclose(file_);
    }
}

// Overwrites the whole block, so callers must have used up raw_ first. A short read is not taken
// as the end; only a read of no bytes is.
bool InputFile::FillRaw() {
    raw_.resize(kBlockSize);
    raw_position_ = 0;
    errno = 0;
    const std::size_t got = std::fread(raw_.data(), 1, kBlockSize, file_);
    raw_.resize(got);
    raw_read_ += got;
    if (got == 0) {
        if (std::ferror(file_)) {
            throw ReadError("cannot read: " + Reason(errno));
        }
        raw_at_end_ = true;
        return false;
    }
    return true;
}

std::size_t InputFile::Read(char* buffer, std::size_t size) {
    if (inflater_ != nullptr) {
        return ReadInflated(buffer, size);
    }
    if (raw_position_ == raw_.size() && (raw_at_end_ || !FillRaw())) {
        return 0;
    }
    const std::size_t count = std::min(size, raw_.size() - raw_position_);
    std::memcpy(buffer, raw_.data() + raw_position_, count);
    raw_position_ += count;
    return count;
}

std::size_t InputFile::ReadInflated(char* buffer, std::size_t size) {
    z_stream& z = inflater_->stream;
    const uInt wanted = static_cast<uInt>(std::min<std::size_t>(size, UINT_MAX));
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = wanted;
    // Loops until there is some output, since 0 would tell the caller that the text has ended. One
    // inflate() call may take in only header bytes and give nothing.
    while (z.avail_out == wanted) {
        if (raw_position_ == raw_.size() && !raw_at_end_) {
            FillRaw();
        }
        const std::size_t available = raw_.size() - raw_position_;
        if (inflater_->member_ended) {
            if (available == 0) {
                return 0; // the last member ended with the file: the normal end
            }
            // Another member follows, as after "cat a.gz b.gz"; anything else is not gzip data.
            if (raw_[raw_position_] != 0x1F) {
                throw ReadError("unexpected data after the end of the gzip stream");
            }
            inflateReset(&z);
            inflater_->member_ended = false;
        }
        if (available == 0) {
            throw ReadError("the gzip data ends early: the file is cut off");
        }
        z.next_in = raw_.data() + raw_position_;
        z.avail_in = static_cast<uInt>(available);
        const int status = inflate(&z, Z_NO_FLUSH);
        // inflate() may leave input unused when the buffer fills or a member ends. With 65536
        // bytes in raw_ and 100 left over, the position becomes 65436.
        raw_position_ = raw_.size() - z.avail_in;
        if (status == Z_STREAM_END) {
            inflater_->member_ended = true;
        } else if (status == Z_MEM_ERROR) {
            throw std::bad_alloc();
        } else if (status != Z_OK && status != Z_BUF_ERROR) {
            throw ReadError(std::string("damaged gzip data (") +
                            (z.msg != nullptr ? z.msg : "inflate failed") + ")");
        }
    }
    return wanted - z.avail_out;
}
