// The host's dynamic linker: loads and unloads application modules.
#pragma once

#include "host_standins/host_services/AcRxObject.h"

/// \brief The object that the system registry holds under "DynamicLinker".
class QUENMAR_HOST_SERVICES_EXPORT AcRxDynamicLinker : public AcRxObject {
public:
    AcRxDynamicLinker();
    ~AcRxDynamicLinker() override;
    AcRxDynamicLinker(const AcRxDynamicLinker&) = delete;
    AcRxDynamicLinker& operator=(const AcRxDynamicLinker&) = delete;

    /// \returns the descriptor of the dynamic linker's class. Recorded.
    static AcRxClass* desc();
    AcRxClass* isA() const override;

    /// \brief Lets the application identified by \p appId be unloaded on request. Recorded.
    /// \param appId the packet that the host sent with the application's init message
    /// \returns true.
    bool unlockApplication(void* appId);
    /// \brief Declares that the application identified by \p appId works with several open
    ///        documents. Recorded.
    /// \returns true.
    bool registerAppMDIAware(void* appId);
};
