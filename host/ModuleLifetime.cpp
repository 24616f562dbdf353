// The module's start and end: the three steps at process attach, and the same in reverse at
// detach.
#include "host/LibraryEntry.h"
#include "host/ModuleStatics.h"
#include "host_standins/mfc/AfxExtensionModule.h"
#include "host_standins/module_startup/ModuleStartup.h"

void QuenmarModuleAttach(HINSTANCE instance) {
    // MFC's raw hook sets the lists aside that static initialisation fills, for the extension
    // library's start to take over.
    AfxExtensionRawEntry(instance, DLL_PROCESS_ATTACH);
    ConstructModuleStatics();
    LibraryEntry(instance, DLL_PROCESS_ATTACH, nullptr);
}

void QuenmarModuleDetach(HINSTANCE instance) {
    LibraryEntry(instance, DLL_PROCESS_DETACH, nullptr);
    DestroyModuleStatics();
    AfxExtensionRawEntry(instance, DLL_PROCESS_DETACH);
}
