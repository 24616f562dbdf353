// The start and end of an MFC extension library.
#pragma once

#include "host_standins/mfc/AfxModuleState.h"
#include "host_standins/mfc/MfcExport.h"
#include "host_standins/win_types/WinTypes.h"

/// \brief What MFC keeps about one extension library. Zero until AfxInitExtensionModule().
struct AFX_EXTENSION_MODULE {
    BOOL initialized = FALSE;
    HINSTANCE module = nullptr;
    HINSTANCE resource = nullptr;
    /// What the library's static initialisation added to the module state's lists.
    AfxListNode* runtimeClasses = nullptr;
    AfxListNode* classFactories = nullptr;
};

/// \brief The raw entry hook of an extension library; the loader runs it before the library's
///        static initialisation at process attach, and after everything else at detach.
///
/// At process attach it saves the heads of the current module state's runtime-class and
/// class-factory lists and empties both, so that AfxInitExtensionModule() can take over what
/// static initialisation adds. Any other \p reason does nothing. Recorded.
/// \returns TRUE.
QUENMAR_MFC_EXPORT BOOL AfxExtensionRawEntry(HINSTANCE module, DWORD reason);

/// \brief Starts \p state as the extension library \p module. Recorded.
///
/// On success \p state takes over the list entries added since the raw entry hook ran, the
/// module state's lists get their saved heads back, and \p state names \p module as its module
/// and resource handle. A test can make it fail (MfcControl); \p state is then left as it was.
/// \returns TRUE on success, FALSE on failure.
QUENMAR_MFC_EXPORT BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HINSTANCE module);

/// \brief Ends the extension library \p state: destroys its CDynLinkLibrary objects and clears
///        \p state. Recorded.
QUENMAR_MFC_EXPORT void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state);
