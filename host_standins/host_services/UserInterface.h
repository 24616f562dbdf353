// The start of the host's user-interface library.
#pragma once

#include "host_standins/host_services/HostServicesExport.h"

/// \brief Starts the host's user-interface library for the calling module. Recorded.
QUENMAR_HOST_SERVICES_EXPORT void InitAcUiDLL();
