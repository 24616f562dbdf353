// Linux stand-in for the start-up code that a Windows library carries: one shared-object
// constructor and one destructor, compiled into the module, hand the module's start and end to
// the module with its instance handle.
//
// C++ static initialisers run in link order, which is not the order a module of the CAD host
// needs; the module therefore keeps the objects whose lifetime matters in storage that it
// constructs and destroys itself, from the two functions called here.
#include "host_standins/module_startup/ModuleStartup.h"

#include <dlfcn.h>

namespace {

// The base address of the module that holds this code stands for the Windows instance handle.
HINSTANCE ThisModule() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&ThisModule), &info) == 0) {
        return nullptr;
    }
    return static_cast<HINSTANCE>(info.dli_fbase);
}

__attribute__((constructor)) void AttachThisModule() {
    QuenmarModuleAttach(ThisModule());
}

__attribute__((destructor)) void DetachThisModule() {
    QuenmarModuleDetach(ThisModule());
}

} // namespace
