// The record through which MFC finds an extension library's resources.
#pragma once

#include "host_standins/mfc/AfxExtensionModule.h"
#include "host_standins/mfc/MfcExport.h"
#include "host_standins/win_types/WinTypes.h"

/// \brief Links an extension library into MFC's chain of resource modules.
///
/// Create it with new: MFC owns it from its construction on, and AfxTermExtensionModule()
/// destroys it together with its library's other records.
class QUENMAR_MFC_EXPORT CDynLinkLibrary {
public:
    /// \param state the started extension library
    /// \param system TRUE for a library of the system, FALSE for an application's. Recorded.
    explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL system = FALSE);
    /// Recorded.
    virtual ~CDynLinkLibrary();
    CDynLinkLibrary(const CDynLinkLibrary&) = delete;
    CDynLinkLibrary& operator=(const CDynLinkLibrary&) = delete;

    HINSTANCE module() const { return module_; }
    HINSTANCE resource() const { return resource_; }
    BOOL system() const { return system_; }

private:
    HINSTANCE module_;
    HINSTANCE resource_;
    BOOL system_;
};
