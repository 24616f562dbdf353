// Where the library's messages go: a sink of one's own instead of the platform's debug output.
#include <QuenmarEquations.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::wstring> messages;

// Each message arrives whole, without a line break, in one call.
void Collect(const wchar_t* text) {
    messages.emplace_back(text);
}

void CollectOneFailure() {
    DebugOutputSink previous = SetDebugOutputSink(&Collect);
    CCalcEquGroupYueDangXiaoQuFa system(2); // no diagonal entries: the solve fails at once
    int solved = system.CalcValue();        // 0; messages holds why
    SetDebugOutputSink(previous);           // nullptr: back to the default
    std::printf("solved: %d, messages: %zu\n", solved, messages.size());
}

// The messages are Chinese; wchar_t is UTF-32 on Linux and UTF-16 on Windows.
std::string Utf8(const std::wstring& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned long c = static_cast<unsigned long>(text[i]);
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<unsigned long>(text[++i]) - 0xDC00);
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The reason without reading a text: each message's code, and the code of the last one.
void Coded(MessageCode code, const char* legacy, const char* english, void*) {
    std::printf("%s: %s (%s)\n", DescribeMessage(code)->name, english, legacy);
}

void TellTheReason() {
    SetMessageSinkUtf8(&Coded, nullptr);
    CCalcEquGroupYueDangXiaoQuFa2 system(2); // A11 is 0.0: the pre-check refuses the solve
    ClearLastMessageCode();
    if (!system.CalcValue() && LastMessageCode() == QE_MESSAGE_NOT_SOLVED_ZERO_DIAGONAL) {
        std::printf("not solved: a zero diagonal entry\n");
    }
    SetMessageSinkUtf8(nullptr, nullptr);
}

} // namespace

int main() {
    CollectOneFailure();
    for (const std::wstring& message : messages) {
        std::printf("%s\n", Utf8(message).c_str());
    }
    TellTheReason();
    return 0;
}
