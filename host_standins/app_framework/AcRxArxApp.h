// The application base for modules that run inside the host's editor: AutoLISP functions and
// commands on top of what AcRxDbxApp does.
#pragma once

#include "host_standins/app_framework/AcRxDbxApp.h"

/// \brief Base of an application that registers commands and AutoLISP functions.
///
/// Its handlers walk the module's command table and AutoLISP function table; with empty tables
/// they call nothing but what AcRxDbxApp calls.
class AcRxArxApp : public AcRxDbxApp {
public:
    /// AcRxDbxApp's init, then adds each command of the command table to the host's command
    /// stack.
    AcRxAppResult OnInitApp(void* packet) override;
    /// AcRxDbxApp's unload, then removes each command of the command table.
    AcRxAppResult OnUnloadApp(void* packet) override;
    /// Defines each function of the AutoLISP table for the drawing, and registers those that
    /// ask for it.
    AcRxAppResult OnLoadDrawing(void* packet) override;
    /// Undefines each function of the AutoLISP table.
    AcRxAppResult OnUnloadDrawing(void* packet) override;
    /// Asks the host for the invoked function's code once and calls the table's function at
    /// that position, if there is one.
    AcRxAppResult OnInvokeFunction(void* packet) override;

protected:
    constexpr explicit AcRxArxApp(bool unlocked = true, bool mdiAware = true)
        : AcRxDbxApp(unlocked, mdiAware) {}
    ~AcRxArxApp() = default;
};
