// The user-interface library's start.
#include "host_standins/host_services/UserInterface.h"
#include "host_standins/host_services/HostState.h"

void InitAcUiDLL() {
    quenmar::platform::host::Record("InitAcUiDLL");
}
