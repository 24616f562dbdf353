// Receives the document manager's notifications.
#pragma once

#include "host_standins/host_services/AcRxObject.h"

class AcApDocument;

/// \brief Base of every document-manager reactor; each notification does nothing unless
///        overridden.
class QUENMAR_HOST_SERVICES_EXPORT AcApDocManagerReactor : public AcRxObject {
public:
    ~AcApDocManagerReactor() override;

    static AcRxClass* desc();
    AcRxClass* isA() const override;

    /// The host has opened \p document.
    virtual void documentCreated(AcApDocument* document);
    /// The host is about to destroy \p document; the address is still valid during the call.
    virtual void documentToBeDestroyed(AcApDocument* document);

protected:
    AcApDocManagerReactor() = default;
    AcApDocManagerReactor(const AcApDocManagerReactor&) = default;
    AcApDocManagerReactor& operator=(const AcApDocManagerReactor&) = default;
};
