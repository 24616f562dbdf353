// One open drawing of the host.
#pragma once

#include "host_standins/host_services/AcRxObject.h"

/// \brief A document; modules know it by its address only.
class QUENMAR_HOST_SERVICES_EXPORT AcApDocument : public AcRxObject {
public:
    AcApDocument();
    ~AcApDocument() override;
    AcApDocument(const AcApDocument&) = delete;
    AcApDocument& operator=(const AcApDocument&) = delete;

    static AcRxClass* desc();
    AcRxClass* isA() const override;
};
