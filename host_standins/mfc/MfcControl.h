// What a test or the host simulator sets in the stand-in MFC.
#pragma once

#include "host_standins/mfc/MfcExport.h"
#include "host_standins/win_types/WinTypes.h"

#include <cstddef>

/// \brief Drives the stand-in MFC. Nothing here is recorded.
class QUENMAR_MFC_EXPORT MfcControl {
public:
    /// Initialisation succeeds again; the module state is emptied and its resource handle set to
    /// hostResources(); records left by a library that was never ended are destroyed.
    static void Reset();
    /// \param fails true: every AfxInitExtensionModule() from now on fails.
    static void SetExtensionInitFails(bool fails);
    /// \returns how many CDynLinkLibrary objects exist for \p module.
    static std::size_t LibraryCount(HINSTANCE module);
    /// \returns the resource handle current before any extension library starts: the host's.
    static HINSTANCE hostResources();
};
