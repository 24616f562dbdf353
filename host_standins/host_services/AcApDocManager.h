// The host's document manager: the open documents and the reactors that watch them.
#pragma once

#include "host_standins/host_services/AcRxObject.h"

#include <vector>

class AcApDocManagerReactor;

/// \brief Tells its reactors about documents being opened and destroyed.
class QUENMAR_HOST_SERVICES_EXPORT AcApDocManager : public AcRxObject {
public:
    AcApDocManager();
    ~AcApDocManager() override;
    AcApDocManager(const AcApDocManager&) = delete;
    AcApDocManager& operator=(const AcApDocManager&) = delete;

    static AcRxClass* desc();
    AcRxClass* isA() const override;

    /// \brief Adds \p reactor to those notified; a reactor already added is not added twice.
    ///        Recorded.
    void addReactor(AcApDocManagerReactor* reactor);
    /// \brief Stops notifying \p reactor. Recorded.
    void removeReactor(AcApDocManagerReactor* reactor);

    /// The reactors, in the order they were added.
    const std::vector<AcApDocManagerReactor*>& reactors() const { return reactors_; }

private:
    std::vector<AcApDocManagerReactor*> reactors_;
};

/// \returns the host's document manager, or nullptr when the host has none. Recorded.
QUENMAR_HOST_SERVICES_EXPORT AcApDocManager* acDocManagerPtr();
