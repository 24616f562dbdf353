// Dictionaries of the host, the system registry among them.
#include "host_standins/host_services/AcRxDictionary.h"
#include "host_standins/call_log/CallLog.h"
#include "host_standins/host_services/HostState.h"

using quenmar::platform::CallLog;
using quenmar::platform::host::Record;
using quenmar::platform::host::State;

// Maps text keys to borrowed pointers. Modules read through at(), which records the call and
// forwards to lookUp(); the host uses lookUp() and atPut() directly, so its own bookkeeping stays
// out of the log.
AcRxDictionary::AcRxDictionary() = default;
AcRxDictionary::~AcRxDictionary() = default;

AcRxClass* AcRxDictionary::desc() {
    Record("AcRxDictionary::desc");
    return &State().classes.dictionary;
}

AcRxClass* AcRxDictionary::isA() const {
    return &State().classes.dictionary;
}

AcRxObject* AcRxDictionary::at(const wchar_t* key) const {
    Record("AcRxDictionary::at", {CallLog::Text(key)});
    // The null test must come first, since lookUp() would build a std::wstring from the pointer.
    return key != nullptr ? lookUp(key) : nullptr;
}

void AcRxDictionary::atPut(const std::wstring& key, AcRxObject* object) {
    // Null is never stored, so a null from lookUp() means the key is absent.
    if (object == nullptr) {
        entries_.erase(key);
    } else {
        entries_[key] = object;
    }
}

AcRxObject* AcRxDictionary::lookUp(const std::wstring& key) const {
    const auto found = entries_.find(key);
    return found != entries_.end() ? found->second : nullptr;
}
