// The module's application object.
#include "host/CVeltraApp.h"
#include "support/WorkerPool.h"

#include <type_traits>

namespace {

// Constant-initialised: no constructor code runs for it, and none to destroy it.
CVeltraApp g_theApp;

static_assert(std::is_trivially_destructible_v<CVeltraApp>);
static_assert(
    [] {
        CVeltraApp probe;
        static_cast<void>(probe);
        return true;
    }(),
    "the application object must be constant-initialisable");

} // namespace

CVeltraApp& CVeltraApp::Instance() {
    return g_theApp;
}

AcRxAppResult CVeltraApp::OnInitApp(void* packet) {
    return AcRxArxApp::OnInitApp(packet);
}

// The solvers' worker threads end here, where the host's thread may wait for them: once the
// host frees the file, its static destructors run under the loader lock, which ending threads
// need (see support/WorkerPool.h).
AcRxAppResult CVeltraApp::OnUnloadApp(void* packet) {
    quenmar::platform::StopWorkerThreads();
    return AcRxArxApp::OnUnloadApp(packet);
}

void CVeltraApp::RegisterServerComponents() {}
