// Decodes a fuzzer's bytes into the values a harness needs. Reading past the end yields zeros,
// so every input, however short, decodes into something.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Empty() const { return position_ >= size_; }

    std::uint8_t Byte() { return Empty() ? 0 : data_[position_++]; }

    std::uint32_t U32() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            value = (value << 8) | Byte();
        }
        return value;
    }

    /// Any bit pattern, NaN payloads and subnormals included.
    double RawDouble() {
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) {
            bits = (bits << 8) | Byte();
        }
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    /// An integer in [lo, hi], from one byte (the range must hold at most 256 values).
    int Int(int lo, int hi) { return lo + static_cast<int>(Byte() % (hi - lo + 1)); }

    /// A double that is, by the first byte's choice, a value at some threshold of the library,
    /// a small dyadic number (so that polynomials and grids meet exact zeros), or raw bits.
    double Value() {
        const std::uint8_t selector = Byte();
        if (selector < 80) {
            return kSpecial[selector % kSpecialCount];
        }
        if (selector < 176) {
            const int numerator = static_cast<std::int8_t>(Byte());
            return static_cast<double>(numerator) / static_cast<double>(1 << (selector % 5));
        }
        return RawDouble();
    }

private:
    static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    static constexpr double kInf = std::numeric_limits<double>::infinity();
    static constexpr double kSpecial[] = {
        0.0,
        -0.0,
        1.0,
        -1.0,
        2.0,
        0.5,
        3.0,
        1e-16,
        -1e-16,
        9.9e-17,
        -9.9e-17,
        5e-17,
        1e-13,
        -1e-13,
        1e-9,
        1e-20,
        std::numeric_limits<double>::min(),
        std::numeric_limits<double>::denorm_min(),
        -std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::max(),
        -std::numeric_limits<double>::max(),
        kInf,
        -kInf,
        kNaN,
        -kNaN,
        2147483647.0,
        2147483648.0,
        -2147483648.0,
        -2147483649.0,
        2147483647.5,
        -2147483648.5,
        0.29,
        1.23456,
        -1.23456,
        1.0000000000000002,
        1e300,
        1e-300,
        1e13,
        0.1,
        -0.2,
    };
    static constexpr std::size_t kSpecialCount = sizeof kSpecial / sizeof kSpecial[0];

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};
