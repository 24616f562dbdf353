// JSON text: structure, numbers, and strings escaped as RFC 8259 asks.
#include "Json.h"
#include "Format.h"
#include "Utf8.h"

#include <cmath>
#include <cstdio>

namespace {

// Length of the valid UTF-8 sequence that starts at text[i], or 0 when none does (overlong forms,
// surrogates and values beyond U+10FFFF included).
std::size_t ValidSequenceLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    // The bounds for the second byte; some lead bytes narrow them below.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 are left out because they could only start overlong forms of ASCII characters.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After E0, a second byte below A0 would encode a value under U+0800, which is overlong.
        // After ED, one above 9F would give a surrogate: ED A0 80 is U+D800.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // F0 needs at least 90 to reach U+10000, and F4 at most 8F to stay within U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (i + length > text.size()) {
        return 0;
    }
    // Only the second byte has a narrowed range; the rest are plain continuation bytes.
    if (byte(i + 1) < low || byte(i + 1) > high) {
        return 0;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) {
            return 0;
        }
    }
    return length;
}

} // namespace

// Writes the comma that separates members. For {"a":1,"b":2}, Key("a") finds the flag true and
// clears it, the value 1 returns early because of after_key_, and Key("b") finds the flag false
// and writes the comma. At the top level first_ is empty and nothing is written.
void JsonWriter::BeforeValue() {
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back()) {
            text_ += ',';
        }
        first_.back() = false;
    }
}

void JsonWriter::BeginObject() {
    // Must come before the push, so that the object counts as a member of its parent and not of
    // itself.
    BeforeValue();
    text_ += '{';
    first_.push_back(true);
}

void JsonWriter::EndObject() {
    text_ += '}';
    first_.pop_back();
}

void JsonWriter::BeginArray() {
    BeforeValue();
    text_ += '[';
    first_.push_back(true);
}

void JsonWriter::EndArray() {
    text_ += ']';
    first_.pop_back();
}

void JsonWriter::Key(std::string_view name) {
    BeforeValue();
    AppendString(name);
    text_ += ':';
    after_key_ = true;
}

void JsonWriter::String(std::string_view text) {
    BeforeValue();
    AppendString(text);
}

void JsonWriter::Number(double value) {
    BeforeValue();
    text_ += std::isfinite(value) ? FormatDouble(value) : "null";
}

void JsonWriter::Integer(long long value) {
    BeforeValue();
    text_ += std::to_string(value);
}

void JsonWriter::Null() {
    BeforeValue();
    text_ += "null";
}

void JsonWriter::AppendString(std::string_view text) {
    text_ += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        // Unsigned, because plain char may be signed and bytes from 0x80 up would then compare as
        // negative.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = ValidSequenceLength(text, i);
            if (length == 0) {
                utf8::AppendUtf8(text_, 0xFFFD);
                // Steps over one byte only, so that a valid character right after a broken
                // sequence is kept: E2 82 41 gives two U+FFFD and then "A".
                ++i;
            } else {
                text_.append(text, i, length);
                i += length;
            }
            continue;
        }
        switch (c) {
        case '"':
            text_ += "\\\"";
            break;
        case '\\':
            text_ += "\\\\";
            break;
        case '\n':
            text_ += "\\n";
            break;
        case '\r':
            text_ += "\\r";
            break;
        case '\t':
            text_ += "\\t";
            break;
        default:
            if (c < 0x20 || c == 0x7F) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                text_ += escape;
            } else {
                text_ += static_cast<char>(c);
            }
        }
        ++i;
    }
    text_ += '"';
}
