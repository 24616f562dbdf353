// Loading and unloading a module file with the Windows loader, as the host does.
#include "LoadedModule.h"

#include <stdexcept>
#include <string>

namespace {

std::wstring Widened(const std::string& utf8) {
    if (utf8.empty()) {
        return {};
    }
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

} // namespace

LoadedModule::LoadedModule(const std::string& path) {
    // Its instance handle is the address at which the file is mapped.
    instance_ = LoadLibraryW(Widened(path).c_str());
    if (instance_ == nullptr) {
        throw std::runtime_error("cannot load " + path + ": error " +
                                 std::to_string(GetLastError()));
    }
    handle_ = instance_;
}

void* LoadedModule::Symbol(const char* name) const {
    if (handle_ == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

void LoadedModule::Unload() {
    if (handle_ != nullptr) {
        FreeLibrary(static_cast<HMODULE>(handle_));
        handle_ = nullptr;
        instance_ = nullptr;
    }
}
