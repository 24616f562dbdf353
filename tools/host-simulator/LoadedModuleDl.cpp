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

void* LoadedModule::Symbol(const char* name) const {
    return handle_ != nullptr ? dlsym(handle_, name) : nullptr;
}

void LoadedModule::Unload() {
    if (handle_ != nullptr) {
        dlclose(handle_);
        handle_ = nullptr;
        instance_ = nullptr;
    }
}
