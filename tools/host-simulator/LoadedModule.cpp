// Calling a loaded module's entry points; loading and unloading are the platform loader's
// (LoadedModuleDl.cpp, LoadedModuleWindows.cpp).
#include "LoadedModule.h"

#include <stdexcept>

// Also unloads when an exception skips the explicit Unload. After an explicit one this is a second
// call, which Unload must tolerate.
LoadedModule::~LoadedModule() {
    Unload();
}

std::int32_t LoadedModule::EntryPoint(std::int32_t code, void* packet) const {
    // Looked up anew on each call; a missing export becomes an exception, so no null pointer is
    // called.
    auto entry = reinterpret_cast<AcrxEntryPointFunction>(Symbol("acrxEntryPoint"));
    if (entry == nullptr) {
        throw std::runtime_error("the module exports no acrxEntryPoint");
    }
    return entry(code, packet);
}

std::int32_t LoadedModule::ApiVersion(std::int32_t hostVersion) const {
    auto version = reinterpret_cast<AcrxGetApiVersionFunction>(Symbol("acrxGetApiVersion"));
    if (version == nullptr) {
        throw std::runtime_error("the module exports no acrxGetApiVersion");
    }
    return version(hostVersion);
}
