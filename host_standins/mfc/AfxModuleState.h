// MFC's state of the current module: where resources are looked up, and the lists that static
// initialisation fills.
#pragma once

#include "host_standins/mfc/MfcExport.h"
#include "host_standins/win_types/WinTypes.h"

/// \brief A link of the runtime-class list or of the class-factory list.
struct AfxListNode {
    AfxListNode* next = nullptr;
};

/// \brief The module state that MFC keeps for the process.
struct AFX_MODULE_STATE {
    /// The module in which resources are looked up first.
    HINSTANCE currentResourceHandle = nullptr;
    /// Heads of the lists to which static initialisation adds.
    AfxListNode* runtimeClasses = nullptr;
    AfxListNode* classFactories = nullptr;
};

/// \returns the current module state. Recorded.
QUENMAR_MFC_EXPORT AFX_MODULE_STATE* AfxGetModuleState();
