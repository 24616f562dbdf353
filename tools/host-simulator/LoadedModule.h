// A module file loaded the way the CAD host loads one, and its two entry points.
#pragma once

#include "host/EntryPoints.h"
#include "host_standins/win_types/WinTypes.h"

#include <cstdint>
#include <string>

/// \brief Owns one loaded module: loads it on construction and unloads it on destruction.
///
/// Loading runs the module's start, unloading its end. Linux: the dynamic loader; Windows:
/// LoadLibraryW, GetProcAddress and FreeLibrary.
class LoadedModule {
public:
    /// \brief Loads \p path (UTF-8); on Linux with every symbol resolved at once and kept local to
    ///        the module.
    /// \throws std::runtime_error with the loader's message when the file cannot be loaded.
    explicit LoadedModule(const std::string& path);
    ~LoadedModule();
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    /// \returns the module's instance handle: the address at which it is mapped.
    HINSTANCE Instance() const { return instance_; }
    /// \returns the module's exported \p name, nullptr when it has none.
    void* Symbol(const char* name) const;
    /// \brief Calls the module's acrxEntryPoint.
    /// \throws std::runtime_error when the module does not export it.
    std::int32_t EntryPoint(std::int32_t code, void* packet) const;
    /// \brief Calls the module's acrxGetApiVersion.
    /// \throws std::runtime_error when the module does not export it.
    std::int32_t ApiVersion(std::int32_t hostVersion) const;

    /// Unloads the module now; the destructor then does nothing.
    void Unload();

private:
    void* handle_ = nullptr;
    HINSTANCE instance_ = nullptr;
};
