// A dictionary of the host: objects under text keys. The system registry is one.
#pragma once

#include "host_standins/host_services/AcRxObject.h"

#include <map>
#include <string>

/// \brief Maps keys to objects that the dictionary does not own.
class QUENMAR_HOST_SERVICES_EXPORT AcRxDictionary : public AcRxObject {
public:
    AcRxDictionary();
    ~AcRxDictionary() override;
    AcRxDictionary(const AcRxDictionary&) = delete;
    AcRxDictionary& operator=(const AcRxDictionary&) = delete;

    static AcRxClass* desc();
    AcRxClass* isA() const override;

    /// \returns the object under \p key, nullptr when there is none. Recorded.
    AcRxObject* at(const wchar_t* key) const;

    /// Puts \p object under \p key, or removes the key when \p object is nullptr. The host's own
    /// bookkeeping: not recorded.
    void atPut(const std::wstring& key, AcRxObject* object);
    /// \returns the object under \p key, nullptr when there is none. Not recorded.
    AcRxObject* lookUp(const std::wstring& key) const;

private:
    std::map<std::wstring, AcRxObject*> entries_;
};
