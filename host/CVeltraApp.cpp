// The module's application object.
#include "host/CVeltraApp.h"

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

AcRxAppResult CVeltraApp::OnUnloadApp(void* packet) {
    return AcRxArxApp::OnUnloadApp(packet);
}

void CVeltraApp::RegisterServerComponents() {}
