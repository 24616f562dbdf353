// What the module keeps about its start as an MFC extension library.
#pragma once

#include "host_standins/mfc/AfxExtensionModule.h"

/// \brief The module's extension-library record; all zero until the library entry runs.
struct ExtensionModuleRecord {
    /// Non-zero once AfxInitExtensionModule() has succeeded, until AfxTermExtensionModule().
    int attached = 0;
    /// The resource handle that was current when the initialisation succeeded.
    HINSTANCE previousResource = nullptr;
    /// The module's own instance, as its resource handle.
    HINSTANCE moduleResource = nullptr;
    AFX_EXTENSION_MODULE mfcModule;
};
