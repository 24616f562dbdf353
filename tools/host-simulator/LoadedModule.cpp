// Loading and unloading a module file: the Linux dynamic loader stands in for the host's.
#include "LoadedModule.h"

#include <dlfcn.h>

#include <stdexcept>

namespace {

std::string LoaderError() {
    const char* message = dlerror();
    return message != nullptr ? message : "unknown error";
}

} // namespace

LoadedModule::LoadedModule(const std::string& path) {
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        throw std::runtime_error("cannot load " + path + ": " + LoaderError());
    }
    // The link map names the address at which the file is mapped.
    Dl_info info{};
    void* entry = Symbol("acrxEntryPoint");
    if (entry != nullptr && dladdr(entry, &info) != 0) {
        instance_ = static_cast<HINSTANCE>(info.dli_fbase);
    }
}

LoadedModule::~LoadedModule() {
    Unload();
}

void* LoadedModule::Symbol(const char* name) const {
    return handle_ != nullptr ? dlsym(handle_, name) : nullptr;
}

std::int32_t LoadedModule::EntryPoint(std::int32_t code, void* packet) const {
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

void LoadedModule::Unload() {
    if (handle_ != nullptr) {
        dlclose(handle_);
        handle_ = nullptr;
        instance_ = nullptr;
    }
}
