// Internal: the stand-in MFC's state, built on first use and never destroyed.
#pragma once

#include "host_standins/mfc/AfxModuleState.h"
#include "host_standins/mfc/CDynLinkLibrary.h"

#include <memory>
#include <string>
#include <vector>

namespace quenmar::platform::mfc {

struct MfcState {
    MfcState();

    AFX_MODULE_STATE moduleState;
    /// The list heads that the raw entry hook saved at process attach.
    AfxListNode* savedRuntimeClasses = nullptr;
    AfxListNode* savedClassFactories = nullptr;
    bool initFails = false;
    std::vector<std::unique_ptr<CDynLinkLibrary>> libraries;
};

MfcState& State();

/// Records one call into MFC in the process's call log.
void Record(std::string function, std::vector<std::string> arguments = {});

} // namespace quenmar::platform::mfc
