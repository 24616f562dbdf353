// The module's exported entry points.
#include "host/EntryPoints.h"
#include "host/CVeltraApp.h"

namespace {

// Release 18 of the host's interface, in the upper 16 bits.
constexpr std::int32_t kApiVersion = 18 << 16;

} // namespace

std::int32_t acrxEntryPoint(std::int32_t code, void* packet) {
    return CVeltraApp::Instance().EntryPoint(code, packet);
}

// Every answer is the module's release. The host may ask more than once; nothing in the module
// changes between the answers.
std::int32_t acrxGetApiVersion(std::int32_t) {
    return kApiVersion;
}
