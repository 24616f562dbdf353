// The application base of the framework that a module compiles in: the handlers of the host's
// messages, their dispatch, and the custom-class table.
#pragma once

#include "host_standins/app_framework/AppMessage.h"
#include "host_standins/win_types/WinTypes.h"

#include <cstdint>

/// \brief Base of a module's one application object.
///
/// The handlers occupy the virtual slots in this order: codes 1 to 15, code 0, then the
/// server-component registration hook. Each handler that this class does not describe otherwise
/// does nothing and yields kAcRxAppOk. The object is meant to live in static storage, complete
/// when the file is loaded: the constructor is constexpr and nothing runs to destroy it.
class AcRxDbxApp {
public:
    /// \brief Passes the host's message to the handler of \p code.
    /// \param code the message code; only 0 to 15 have a handler (the test is unsigned, so
    ///             negative codes have none)
    /// \param packet the host's opaque packet, handed on unchanged
    /// \returns the handler's result; kAcRxAppOk for a code without a handler.
    AcRxAppResult EntryPoint(std::int32_t code, void* packet);

    /// Records the module's instance handle; the library entry calls it at process attach.
    static void SetModuleInstance(HINSTANCE instance);
    /// \returns the handle recorded with SetModuleInstance().
    static HINSTANCE ModuleInstance();

    /// \returns the instance handle stored at init; nullptr before.
    HINSTANCE GetInstance() const { return m_hInstance; }
    bool IsUnlocked() const { return m_bUnlocked; }
    bool IsMdiAware() const { return m_bMdiAware; }

    /// \brief Code 1, the application is initialised.
    ///
    /// Stores the recorded instance handle; asks the host's dynamic linker (when the registry
    /// has one of the right class) to unlock the application identified by \p packet if the
    /// unlocked flag is set, then to register it as MDI-aware if that flag is set; calls
    /// RegisterServerComponents(); initialises each custom class of the class table, and
    /// rebuilds the class hierarchy if any was.
    virtual AcRxAppResult OnInitApp(void* packet);
    /// \brief Code 2, the application is about to be unloaded: unregisters the custom classes,
    ///        derived ones before their parents.
    virtual AcRxAppResult OnUnloadApp(void* packet);
    /// Code 3, a drawing has been loaded.
    virtual AcRxAppResult OnLoadDrawing(void* packet);
    /// Code 4, a drawing is unloaded.
    virtual AcRxAppResult OnUnloadDrawing(void* packet);
    /// Code 5, one of the application's AutoLISP functions is invoked.
    virtual AcRxAppResult OnInvokeFunction(void* packet);
    /// Codes 6 to 15: the host's other messages, one slot each.
    virtual AcRxAppResult OnMessage6(void* packet);
    virtual AcRxAppResult OnMessage7(void* packet);
    virtual AcRxAppResult OnMessage8(void* packet);
    virtual AcRxAppResult OnMessage9(void* packet);
    virtual AcRxAppResult OnMessage10(void* packet);
    virtual AcRxAppResult OnMessage11(void* packet);
    virtual AcRxAppResult OnMessage12(void* packet);
    virtual AcRxAppResult OnMessage13(void* packet);
    virtual AcRxAppResult OnMessage14(void* packet);
    virtual AcRxAppResult OnMessage15(void* packet);
    /// Code 0, the null message.
    virtual AcRxAppResult OnNullMessage(void* packet);
    /// The server-component registration hook, called during init.
    virtual void RegisterServerComponents() = 0;

protected:
    /// \param unlocked ask the host at init to let the application be unloaded on request
    /// \param mdiAware declare at init that the application works with several documents
    constexpr explicit AcRxDbxApp(bool unlocked = true, bool mdiAware = true)
        : m_hInstance(nullptr), m_bUnlocked(unlocked), m_bMdiAware(mdiAware) {}
    // Not virtual, so that the application object needs no destruction.
    ~AcRxDbxApp() = default;
    AcRxDbxApp(const AcRxDbxApp&) = delete;
    AcRxDbxApp& operator=(const AcRxDbxApp&) = delete;

private:
    HINSTANCE m_hInstance;
    bool m_bUnlocked;
    bool m_bMdiAware;
};
