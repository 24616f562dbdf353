// Locale-independent number parsing with std::from_chars.
#include "NumberParser.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <system_error>

namespace numbers {

namespace {

// from_chars takes no plus sign; a sign must be followed by the number itself.
std::string_view WithoutPlus(std::string_view text) {
    // "+5" becomes "5", but "+-5" and a lone "+" keep their plus, so from_chars rejects them.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    return text;
}

bool AllDigits(std::string_view text) {
    // Without this an empty text would pass the loop and count as a number.
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

} // namespace

ParseStatus ParseDouble(std::string_view text, double& value) {
    text = WithoutPlus(text);
    if (text.empty()) {
        return ParseStatus::Malformed;
    }
    double parsed = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, parsed, std::chars_format::general);
    // The whole text must have been consumed: "1e999" is out of range, while "1e999x" is
    // malformed.
    if (ec == std::errc::result_out_of_range && ptr == end) {
        return ParseStatus::OutOfRange;
    }
    if (ec != std::errc() || ptr != end) {
        return ParseStatus::Malformed;
    }
    // from_chars accepts "inf" and "nan" as successful parses, so they have to be caught here.
    if (!std::isfinite(parsed)) {
        return ParseStatus::NotFinite;
    }
    value = parsed;
    return ParseStatus::Ok;
}

ParseStatus ParseExactInteger(std::string_view text, double& value) {
    std::string_view digits = text;
    // One sign at most is removed, so "+-5" still holds a '-' and fails the digit test below.
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
        digits.remove_prefix(1);
    }
    if (!AllDigits(digits)) {
        return ParseStatus::Malformed;
    }
    const bool negative = text[0] == '-';
    // Leading zeros would spoil the comparison with the printed digits further down and count
    // towards the 15. The last digit stays, so "000" becomes "0".
    while (digits.size() > 1 && digits[0] == '0') {
        digits.remove_prefix(1);
    }
    double parsed = 0.0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed,
                                           std::chars_format::fixed);
    if (ec != std::errc() || ptr != digits.data() + digits.size() || !std::isfinite(parsed)) {
        return ParseStatus::OutOfRange;
    }
    // Up to 15 digits every integer is a double; beyond, the nearest double must print back as
    // the same digits (printf's %.0f, as to_chars writes it, is exact).
    if (digits.size() > 15) {
        // Room enough for any finite double, whose integer part has at most 309 digits.
        char exact[400];
        const auto [end, error] =
            std::to_chars(exact, exact + sizeof exact, parsed, std::chars_format::fixed, 0);
        if (error != std::errc() ||
            std::string_view(exact, static_cast<std::size_t>(end - exact)) != digits) {
            return ParseStatus::OutOfRange;
        }
    }
    // Every failure has returned by now, so value is written only on success.
    value = negative ? -parsed : parsed;
    return ParseStatus::Ok;
}

ParseStatus ParseUnsigned(std::string_view text, std::uint64_t& value) {
    if (!AllDigits(text)) {
        return ParseStatus::Malformed;
    }
    std::uint64_t parsed = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed, 10);
    // The text is known to be digits only, so this means a number above 2^64 - 1, such as
    // 18446744073709551616.
    if (ec == std::errc::result_out_of_range) {
        return ParseStatus::OutOfRange;
    }
    if (ec != std::errc() || ptr != text.data() + text.size()) {
        return ParseStatus::Malformed;
    }
    value = parsed;
    return ParseStatus::Ok;
}

ParseStatus ParseInt(std::string_view text, int& value) {
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    std::uint64_t magnitude = 0;
    // A second sign, or a sign with nothing after it, is malformed because ParseUnsigned takes
    // digits only.
    const ParseStatus status = ParseUnsigned(text, magnitude);
    if (status != ParseStatus::Ok) {
        return status;
    }
    // The negative side reaches one further: with a 32-bit int, -2147483648 is accepted and
    // 2147483648 is out of range.
    const std::uint64_t limit =
        negative ? static_cast<std::uint64_t>(INT_MAX) + 1 : static_cast<std::uint64_t>(INT_MAX);
    if (magnitude > limit) {
        return ParseStatus::OutOfRange;
    }
    // -2147483648 has no positive counterpart in int, so negate in 64 bits.
    const long long signed_value =
        negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    value = static_cast<int>(signed_value);
    return ParseStatus::Ok;
}

std::string Quote(std::string_view text) {
    constexpr std::size_t kMaxShown = 40;
    std::string out = "'";
    for (std::size_t i = 0; i < text.size() && i < kMaxShown; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
    }
    // The limit counts bytes of the input: 41 characters are shown as the first 40 and the dots.
    if (text.size() > kMaxShown) {
        out += "...";
    }
    out += "'";
    return out;
}

} // namespace numbers
