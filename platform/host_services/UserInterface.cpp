// The user-interface library's start.
#include "platform/host_services/UserInterface.h"
#include "platform/host_services/HostState.h"

void InitAcUiDLL() {
    quenmar::platform::host::Record("InitAcUiDLL");
}
