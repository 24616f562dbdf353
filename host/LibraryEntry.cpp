// The module's library entry.
#include "host/LibraryEntry.h"
#include "host/ExtensionModuleRecord.h"
#include "host_standins/app_framework/AcRxDbxApp.h"
#include "host_standins/host_services/UserInterface.h"
#include "host_standins/mfc/AfxModuleState.h"
#include "host_standins/mfc/CDynLinkLibrary.h"

namespace {

ExtensionModuleRecord g_extensionModule;

void StartExtensionLibrary(HINSTANCE instance) {
    // A repeated attach must not initialise the record again or create a second CDynLinkLibrary
    // for it.
    if (g_extensionModule.attached != 0) {
        return;
    }
    g_extensionModule.attached = AfxInitExtensionModule(g_extensionModule.mfcModule, instance);
    // After a failure attached stays 0, so detach skips the termination and a later attach tries
    // again.
    if (g_extensionModule.attached == 0) {
        return;
    }
    g_extensionModule.previousResource = AfxGetModuleState()->currentResourceHandle;
    g_extensionModule.moduleResource = instance;
    // MFC owns the record from here on; AfxTermExtensionModule destroys it.
    new CDynLinkLibrary(g_extensionModule.mfcModule, /*system=*/FALSE);
}

} // namespace

BOOL LibraryEntry(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        AcRxDbxApp::SetModuleInstance(instance);
        StartExtensionLibrary(instance);
        // Runs even when the extension start failed, since StartExtensionLibrary reports nothing
        // back.
        InitAcUiDLL();
    } else if (reason == DLL_PROCESS_DETACH) {
        if (g_extensionModule.attached != 0) {
            AfxTermExtensionModule(g_extensionModule.mfcModule);
            // Clearing the flag makes a second detach do nothing and lets a later attach start the
            // library anew.
            g_extensionModule.attached = 0;
        }
    }
    return TRUE;
}
