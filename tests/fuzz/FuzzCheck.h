// What a harness does when the library and its reference disagree: say what differs and abort,
// which the fuzzer records as a finding and the corpus replay as a failed test.
#pragma once

#include "helpers/NaNRule.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace fuzzcheck {

/// Set QUENMAR_FUZZ_TRACE in the environment to have the harnesses narrate each call.
inline bool Tracing() {
    // The environment is read once, on the first call, so setting the variable later in the
    // process has no effect. Only its presence counts: even an empty value turns tracing on.
    static const bool on = std::getenv("QUENMAR_FUZZ_TRACE") != nullptr;
    return on;
}

// Never returns, so callers print the differing values first. stderr is unbuffered by default,
// which matters because abort need not flush open streams.
[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: library and reference disagree: %s\n", file, line, what);
    std::abort();
}

inline std::uint64_t Bits(double value) {
    std::uint64_t bits;
    // Copying the bytes avoids the undefined behaviour of reading a double through an integer
    // pointer. 1.0 gives 0x3ff0000000000000, while 0.0 and -0.0 give different results.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

/// Identical bits, or both NaN: see helpers/NaNRule.h.
inline bool SameValue(double a, double b) {
    return nanrule::SameResult(a, b);
}

// On a mismatch both forms are printed: 17 significant digits identify any finite double, and the
// hexadecimal bits also show a NaN's sign and payload.
inline void CheckValue(double library, double reference, const char* what, const char* file,
                       int line) {
    if (!SameValue(library, reference)) {
        std::fprintf(stderr,
                     "library %.17g (0x%016" PRIx64 "), reference %.17g (0x%016" PRIx64 ")\n",
                     library, Bits(library), reference, Bits(reference));
        Fail(what, file, line);
    }
}

// Stricter than CheckValue: two NaNs with different signs or payloads fail here.
inline void CheckBits(double library, double reference, const char* what, const char* file,
                      int line) {
    if (Bits(library) != Bits(reference)) {
        std::fprintf(stderr,
                     "library %.17g (0x%016" PRIx64 "), reference %.17g (0x%016" PRIx64 ")\n",
                     library, Bits(library), reference, Bits(reference));
        Fail(what, file, line);
    }
}

// Both sides widen to long long before the comparison, so an int -1 and an unsigned 0xffffffff
// count as different, where a direct == would convert -1 and call them equal.
inline void CheckInt(long long library, long long reference, const char* what, const char* file,
                     int line) {
    if (library != reference) {
        std::fprintf(stderr, "library %lld, reference %lld\n", library, reference);
        Fail(what, file, line);
    }
}

// UTF-8 whatever the C locale, so that the messages read as text in a fuzzer's log.
inline std::string Utf8(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) {
        const auto cp = static_cast<std::uint32_t>(c);
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            // Three bytes carry 4, 6 and 6 bits of the code: 0x65B9 becomes E6 96 B9.
            out += static_cast<char>(0xE0 | ((cp >> 12) & 0x0F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

inline void PrintMessages(const char* whose, const std::vector<std::wstring>& messages) {
    std::fprintf(stderr, "  %s messages (%zu):\n", whose, messages.size());
    for (const std::wstring& message : messages) {
        // The temporary string lives until the end of the full expression, so the pointer stays
        // valid throughout the fprintf call.
        std::fprintf(stderr, "    %s\n", Utf8(message).c_str());
    }
}

// Equality is decided by nanrule::SameTexts; on failure both lists are printed whole, in order, so
// that the first difference can be seen in context.
inline void CheckMessages(const std::vector<std::wstring>& library,
                          const std::vector<std::wstring>& reference, const char* file, int line) {
    if (!nanrule::SameTexts(library, reference)) {
        PrintMessages("library", library);
        PrintMessages("reference", reference);
        Fail("messages", file, line);
    }
}

inline void CheckSequence(const std::vector<double>& library, const std::vector<double>& reference,
                          const char* what, const char* file, int line) {
    bool same = library.size() == reference.size();
    // Unequal lengths leave same false and skip the loop, which keeps reference[i] in range. The
    // first differing pair also ends it, so a later match cannot overwrite the result.
    for (std::size_t i = 0; same && i < library.size(); ++i) {
        same = SameValue(library[i], reference[i]);
    }
    if (!same) {
        std::fprintf(stderr, "library %zu values, reference %zu values\n", library.size(),
                     reference.size());
        for (std::size_t i = 0; i < library.size() || i < reference.size(); ++i) {
            // The shorter list is padded with 0.0 to keep the columns aligned: with 3 values
            // against 2, row [2] shows 0 for the reference. The sizes printed above tell padding
            // from a real zero.
            std::fprintf(stderr, "  [%zu] %.17g %.17g\n", i, i < library.size() ? library[i] : 0.0,
                         i < reference.size() ? reference[i] : 0.0);
        }
        Fail(what, file, line);
    }
}

} // namespace fuzzcheck

// The do-while makes the macro one statement, usable before an else. The condition is evaluated
// once, and not dropped under NDEBUG as an assert would be.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            ::fuzzcheck::Fail(#condition, __FILE__, __LINE__);                                     \
        }                                                                                          \
    } while (false)
// The arguments are evaluated only while tracing, so they must not read fuzzer input or change
// state, or a traced run would differ from an untraced one.
#define FUZZ_TRACE(...)                                                                            \
    do {                                                                                           \
        if (::fuzzcheck::Tracing()) {                                                              \
            std::fprintf(stderr, __VA_ARGS__);                                                     \
        }                                                                                          \
    } while (false)
// In the comparison macros the library's value comes first, since the failure output labels the
// sides by position. Each argument is evaluated once, so it may be a call with side effects, but
// the order of the two is unspecified: check an output parameter in a later statement.
#define FUZZ_CHECK_BITS(library, reference)                                                        \
    ::fuzzcheck::CheckBits((library), (reference), #library " vs " #reference, __FILE__, __LINE__)
#define FUZZ_CHECK_VALUE(library, reference)                                                       \
    ::fuzzcheck::CheckValue((library), (reference), #library " vs " #reference, __FILE__, __LINE__)
#define FUZZ_CHECK_INT(library, reference)                                                         \
    ::fuzzcheck::CheckInt((library), (reference), #library " vs " #reference, __FILE__, __LINE__)
#define FUZZ_CHECK_MESSAGES(library, reference)                                                    \
    ::fuzzcheck::CheckMessages((library), (reference), __FILE__, __LINE__)
// Takes two vectors of double; an equal pair of empty ones passes.
#define FUZZ_CHECK_SEQUENCE(library, reference)                                                    \
    ::fuzzcheck::CheckSequence((library), (reference), #library " vs " #reference, __FILE__,       \
                               __LINE__)
