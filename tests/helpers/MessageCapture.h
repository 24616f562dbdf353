// Captures the library's diagnostic messages for the lifetime of the object.
#pragma once

#include "helpers/SolverClasses.h"

#include <string>
#include <vector>

// The sink gets only the text, so messages go to one static list shared by all instances;
// constructing another capture empties it.
class MessageCapture {
public:
    MessageCapture() {
        Store().clear();
        previous_ = SetDebugOutputSink(&Record);
    }
    // Puts back the sink that was active before, so nested captures must end in reverse order.
    ~MessageCapture() { SetDebugOutputSink(previous_); }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    const std::vector<std::wstring>& Messages() const { return Store(); }
    void Clear() { Store().clear(); }

private:
    static std::vector<std::wstring>& Store() {
        static std::vector<std::wstring> messages;
        return messages;
    }
    static void Record(const wchar_t* text) { Store().emplace_back(text); }

    DebugOutputSink previous_ = nullptr;
};
