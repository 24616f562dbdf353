// The module's application object.
#pragma once

#include "host_standins/app_framework/AcRxArxApp.h"

/// \brief Answers the host's application messages for the module.
///
/// There is exactly one, CVeltraApp::Instance(), complete when the file is loaded and never
/// destroyed. It registers nothing: its tables are empty, and init and unload do no more than
/// the framework does, except that unload ends the solvers' worker threads.
class CVeltraApp : public AcRxArxApp {
public:
    constexpr CVeltraApp() : AcRxArxApp(/*unlocked=*/true, /*mdiAware=*/true) {}

    /// \returns the module's one application object.
    static CVeltraApp& Instance();

    AcRxAppResult OnInitApp(void* packet) override;
    AcRxAppResult OnUnloadApp(void* packet) override;
    /// Registers no server components.
    void RegisterServerComponents() override;
};
