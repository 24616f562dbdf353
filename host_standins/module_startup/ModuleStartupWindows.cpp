// The module's DllMain: the Windows loader calls it at process attach and detach with the
// module's instance handle, and it hands both to the module.
//
// The C++ runtime's start-up code has run the static initialisers before DllMain is called; the
// module keeps the objects whose place in its start and end matters in storage that it
// constructs and destroys itself, from the two functions called here.
#include "host_standins/module_startup/ModuleStartup.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        QuenmarModuleAttach(instance);
    } else if (reason == DLL_PROCESS_DETACH) {
        QuenmarModuleDetach(instance);
    }
    return TRUE;
}
