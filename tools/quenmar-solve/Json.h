// A small JSON writer for this program's --json output.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// \brief Builds one JSON text, compact, into a string.
///
/// Values are added in document order; commas and colons are placed by the writer. Strings are
/// UTF-8: valid sequences are kept as they are, invalid bytes become U+FFFD, and the characters
/// JSON requires to be escaped are escaped. A double that is not finite is written as null, since
/// JSON has no such numbers.
/// \warning The writer trusts its caller to nest correctly (a Key() before each value in an
///          object, every Begin matched by its End).
class JsonWriter {
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    /// The name of the next value in the current object.
    void Key(std::string_view name);
    void String(std::string_view text);
    void Number(double value);
    void Integer(long long value);
    void Null();

    /// \returns the text written so far.
    const std::string& Text() const { return text_; }

private:
    void BeforeValue();
    void AppendString(std::string_view text);

    std::string text_;
    // One entry per open object or array: true until its first member has been written.
    std::vector<bool> first_;
    bool after_key_ = false;
};
