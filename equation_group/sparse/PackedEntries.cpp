// The packed entries' byte format, growth and lookup.
#include "equation_group/sparse/PackedEntries.h"
#include "equation_group/sparse/SparseConfig.h"
#include "support/BitCount.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace quenmar::equation_group {

namespace {

// A distance of up to 32 bits with the form takes at most 5 bytes, a value at most 8.
constexpr std::size_t kLongestEntry = 5 + 8;

// How a value is kept, in the low bits of the distance.
constexpr unsigned kFormBits = 2;
enum Form : unsigned { kRaw = 0, kTwoBytes = 1, kOneByte = 2 };

// Two bytes: the sign, the exponent and the top four fraction bits; the rest is zero.
constexpr std::uint64_t kBelowTwoBytes = (std::uint64_t(1) << 48) - 1;
// One byte: a signed power of two from 2^-112 to 2^15 (biased exponents 911 to 1038), as the
// rounding remainders of values near one are.
constexpr std::uint64_t kFraction = (std::uint64_t(1) << 52) - 1;
constexpr unsigned kLowestOneByteExponent = 1023 - 112;

Form FormOf(std::uint64_t bits) noexcept {
    if ((bits & kFraction) == 0) {
        const unsigned exponent = static_cast<unsigned>(bits >> 52) & 0x7FF;
        if (exponent - kLowestOneByteExponent < 128) {
            return kOneByte;
        }
    }
    return (bits & kBelowTwoBytes) == 0 ? kTwoBytes : kRaw;
}

std::uint64_t BitsOf(double value) noexcept {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A run is looked at this many columns at a time, one bit for each.
constexpr std::size_t kChunk = 64;

// Bit b set where values[b], b < count <= 64, compares unequal to 0.0. The comparison is the
// floating-point one, so that a value the processor treats as zero counts as zero, as everywhere
// else in the windows; a NaN is unequal.
std::uint64_t NonZeroMask(const double* values, std::size_t count) noexcept {
    std::uint64_t mask = 0;
    std::size_t b = 0;
#if defined(__SSE2__) || defined(_M_X64)
    // Two columns to a compare. Sixteen to a step: the compares' halves are packed to one byte
    // a column and read as one mask; then four to a step, and one in the plain loop below.
    const __m128d zero = _mm_setzero_pd();
    for (; b + 16 <= count; b += 16) {
        __m128i quads[4];
        for (std::size_t q = 0; q < 4; ++q) {
            const __m128d low = _mm_cmpneq_pd(_mm_loadu_pd(values + b + 4 * q), zero);
            const __m128d high = _mm_cmpneq_pd(_mm_loadu_pd(values + b + 4 * q + 2), zero);
            // The low 32 bits of each column's compare, in column order.
            quads[q] = _mm_castps_si128(
                _mm_shuffle_ps(_mm_castpd_ps(low), _mm_castpd_ps(high), _MM_SHUFFLE(2, 0, 2, 0)));
        }
        const __m128i bytes = _mm_packs_epi16(_mm_packs_epi32(quads[0], quads[1]),
                                              _mm_packs_epi32(quads[2], quads[3]));
        mask |= std::uint64_t(static_cast<unsigned>(_mm_movemask_epi8(bytes))) << b;
    }
    for (; b + 4 <= count; b += 4) {
        const int low = _mm_movemask_pd(_mm_cmpneq_pd(_mm_loadu_pd(values + b), zero));
        const int high = _mm_movemask_pd(_mm_cmpneq_pd(_mm_loadu_pd(values + b + 2), zero));
        mask |= std::uint64_t(static_cast<unsigned>(low | high << 2)) << b;
    }
#endif
    for (; b < count; ++b) {
        mask |= std::uint64_t(values[b] != 0.0 ? 1 : 0) << b;
    }
    return mask;
}

} // namespace

PackedEntries::PackedEntries(PackedEntries&& other) noexcept
    : bytes_(std::move(other.bytes_)), size_(other.size_), capacity_(other.capacity_),
      index_(std::move(other.index_)), count_(other.count_), last_(other.last_) {
    other.Clear();
}

PackedEntries& PackedEntries::operator=(PackedEntries&& other) noexcept {
    if (this != &other) {
        bytes_ = std::move(other.bytes_);
        size_ = other.size_;
        capacity_ = other.capacity_;
        index_ = std::move(other.index_);
        count_ = other.count_;
        last_ = other.last_;
        other.Clear();
    }
    return *this;
}

void PackedEntries::Append(int key, double value) {
    const std::uint32_t ordinal = OrdinalOf(key);
    MakeRoom();
    const std::uint8_t* end = Encode(bytes_.get() + size_, ordinal - last_, BitsOf(value));
    size_ = static_cast<std::size_t>(end - bytes_.get());
    ++count_;
    last_ = ordinal;
}

void PackedEntries::AppendRun(int first_key, const double* values, std::size_t count) {
    const Mark before = End();
    try {
        AppendNonZero(OrdinalOf(first_key), values, count);
    } catch (...) {
        RollBack(before);
        throw;
    }
}

// The list's ends are kept in locals and written back only where it grows or takes an index
// point, and at the end.
void PackedEntries::AppendNonZero(std::uint32_t first, const double* values, std::size_t count) {
    std::uint8_t* at = bytes_.get() + size_;
    std::uint8_t* room = bytes_.get() + capacity_;
    std::uint32_t entries = count_;
    std::uint32_t last = last_;
    // Writes the entry of values[column], and the usual remainder, a power of two a few columns
    // on, in two bytes without the general encoder.
    const auto write = [&](std::size_t column) {
        const std::uint32_t ordinal = first + static_cast<std::uint32_t>(column);
        const std::uint32_t distance = ordinal - last;
        const std::uint64_t bits = BitsOf(values[column]);
        const unsigned exponent = static_cast<unsigned>(bits >> 52) & 0x7FF;
        if (distance < 32 && (bits & kFraction) == 0 && exponent - kLowestOneByteExponent < 128) {
            at[0] = static_cast<std::uint8_t>(distance << kFormBits | kOneByte);
            at[1] = static_cast<std::uint8_t>((bits >> 56 & 0x80) |
                                              (exponent - kLowestOneByteExponent));
            at += 2;
        } else {
            at = Encode(at, distance, bits);
        }
        last = ordinal;
    };
    for (std::size_t done = 0; done < count; done += kChunk) {
        std::uint64_t found = NonZeroMask(values + done, std::min(kChunk, count - done));
        if (found == 0) {
            continue;
        }
        // Where the chunk's entries fit in the room left and none of them starts a stretch, they
        // are written without looking at either for each.
        const unsigned chunk_entries = platform::SetBits(found);
        const std::uint32_t into_stretch = entries % kStride;
        if (into_stretch != 0 && into_stretch + chunk_entries <= kStride &&
            static_cast<std::size_t>(room - at) >= chunk_entries * kLongestEntry) {
            do {
                write(done + platform::LowestSetBit(found));
                found &= found - 1;
            } while (found != 0);
            entries += chunk_entries;
            continue;
        }
        do {
            if (static_cast<std::size_t>(room - at) < kLongestEntry || entries % kStride == 0) {
                size_ = static_cast<std::size_t>(at - bytes_.get());
                count_ = entries;
                last_ = last;
                MakeRoom();
                at = bytes_.get() + size_;
                room = bytes_.get() + capacity_;
            }
            write(done + platform::LowestSetBit(found));
            found &= found - 1;
            ++entries;
        } while (found != 0);
    }
    size_ = static_cast<std::size_t>(at - bytes_.get());
    count_ = entries;
    last_ = last;
}

void PackedEntries::MakeRoom() {
    if (size_ + kLongestEntry > capacity_) {
        Grow(size_ + kLongestEntry);
    }
    if (count_ % kStride == 0) {
        if (index_.size() == index_.capacity()) {
            index_.reserve(std::max(kPackedFirstIndexPoints, 2 * index_.size()));
        }
        index_.push_back(IndexPoint{last_, static_cast<std::uint32_t>(size_)});
    }
}

std::uint8_t* PackedEntries::Encode(std::uint8_t* at, std::uint32_t distance,
                                    std::uint64_t bits) noexcept {
    const Form form = FormOf(bits);
    std::uint64_t head = (std::uint64_t(distance) << kFormBits) | form;
    while (head >= 0x80) {
        *at++ = static_cast<std::uint8_t>(head | 0x80);
        head >>= 7;
    }
    *at++ = static_cast<std::uint8_t>(head);
    if (form == kOneByte) {
        const unsigned exponent = static_cast<unsigned>(bits >> 52) & 0x7FF;
        *at++ =
            static_cast<std::uint8_t>((bits >> 56 & 0x80) | (exponent - kLowestOneByteExponent));
    } else {
        const int value_bytes = form == kTwoBytes ? 2 : 8;
        const int first_bit = form == kTwoBytes ? 48 : 0;
        for (int b = 0; b < value_bytes; ++b) {
            *at++ = static_cast<std::uint8_t>(bits >> (first_bit + 8 * b));
        }
    }
    return at;
}

const std::uint8_t* PackedEntries::Decode(const std::uint8_t* at, std::uint32_t& ordinal,
                                          double& value) noexcept {
    std::uint64_t head = 0;
    for (int shift = 0;; shift += 7) {
        const std::uint8_t byte = *at++;
        head |= std::uint64_t(byte & 0x7F) << shift;
        if (byte < 0x80) {
            break;
        }
    }
    ordinal += static_cast<std::uint32_t>(head >> kFormBits);
    const unsigned form = static_cast<unsigned>(head) & ((1u << kFormBits) - 1);
    std::uint64_t bits = 0;
    if (form == kOneByte) {
        const std::uint8_t byte = *at++;
        bits = std::uint64_t(byte & 0x80) << 56 |
               std::uint64_t((byte & 0x7Fu) + kLowestOneByteExponent) << 52;
    } else {
        const int value_bytes = form == kTwoBytes ? 2 : 8;
        const int first_bit = form == kTwoBytes ? 48 : 0;
        for (int b = 0; b < value_bytes; ++b) {
            bits |= std::uint64_t(*at++) << (first_bit + 8 * b);
        }
    }
    std::memcpy(&value, &bits, sizeof value);
    return at;
}

bool PackedEntries::Find(int key, double& value) const noexcept {
    const std::uint32_t wanted = OrdinalOf(key);
    if (count_ == 0 || wanted > last_) {
        return false;
    }
    // The last stretch that starts before the key; it holds the key if anything does.
    const auto after =
        std::partition_point(index_.begin(), index_.end(),
                             [&](const IndexPoint& point) { return point.before < wanted; });
    const std::size_t stretch =
        after == index_.begin() ? 0 : std::size_t(after - index_.begin()) - 1;
    std::uint32_t ordinal = index_[stretch].before;
    const std::uint8_t* at = bytes_.get() + index_[stretch].offset;
    const std::uint32_t end =
        static_cast<std::uint32_t>(std::min<std::size_t>(count_, (stretch + 1) * kStride));
    for (std::uint32_t e = static_cast<std::uint32_t>(stretch * kStride); e < end; ++e) {
        double found;
        at = Decode(at, ordinal, found);
        if (ordinal >= wanted) {
            if (ordinal != wanted) {
                return false;
            }
            value = found;
            return true;
        }
    }
    return false;
}

void PackedEntries::RollBack(Mark mark) noexcept {
    size_ = mark.bytes;
    count_ = mark.count;
    last_ = mark.last;
    index_.resize((count_ + kStride - 1) / kStride);
}

void PackedEntries::ShrinkToFit() noexcept {
    try {
        if (capacity_ > size_) {
            std::unique_ptr<std::uint8_t[]> bytes;
            if (size_ > 0) {
                bytes.reset(new std::uint8_t[size_]);
                std::memcpy(bytes.get(), bytes_.get(), size_);
            }
            bytes_ = std::move(bytes);
            capacity_ = size_;
        }
        index_.shrink_to_fit();
    } catch (const std::bad_alloc&) {
        // The larger buffers stay valid; only their room is not returned.
    }
}

void PackedEntries::Clear() noexcept {
    bytes_.reset();
    size_ = 0;
    capacity_ = 0;
    index_ = std::vector<IndexPoint>();
    count_ = 0;
    last_ = 0;
}

void PackedEntries::Grow(std::size_t needed) {
    // Offsets in the index are 32-bit.
    if (needed > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("PackedEntries: more than 4 GiB in one list");
    }
    // A quarter more each time: the lists are many and long, so slack costs memory, but each
    // growth copies the list (by an eighth, every row's list was copied about seventeen times
    // on the 244 x 244 grid). Short lists grow by a few hundred bytes, so that they are not
    // copied every few entries.
    const std::size_t capacity = std::min<std::size_t>(
        std::max(needed, capacity_ + std::max(capacity_ / 4, kPackedLeastGrowth)),
        std::numeric_limits<std::uint32_t>::max());
    std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[capacity]);
    if (size_ > 0) {
        std::memcpy(bytes.get(), bytes_.get(), size_);
    }
    bytes_ = std::move(bytes);
    capacity_ = capacity;
}

} // namespace quenmar::equation_group
