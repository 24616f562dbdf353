// The host's command stack: the commands that modules register.
#pragma once

#include "host_standins/host_services/AcRxObject.h"

/// A command's function.
using AcRxFunctionPtr = void (*)();

/// \brief The object that the system registry holds under "ACAD_REGISTERED_COMMANDS".
///
/// It records what it is asked; the stand-in host never runs a command.
class QUENMAR_HOST_SERVICES_EXPORT AcEdCommandStack : public AcRxObject {
public:
    AcEdCommandStack();
    ~AcEdCommandStack() override;
    AcEdCommandStack(const AcEdCommandStack&) = delete;
    AcEdCommandStack& operator=(const AcEdCommandStack&) = delete;

    static AcRxClass* desc();
    AcRxClass* isA() const override;

    /// \brief Adds a command. Recorded.
    /// \param groupName the group the command belongs to
    /// \param globalName the command's language-independent name
    /// \param localName the command's name in the user's language
    /// \param flags the command's mode flags, passed through
    /// \param function what the command runs
    /// \returns AcRxStatus::kOk.
    AcRxStatus addCommand(const wchar_t* groupName, const wchar_t* globalName,
                          const wchar_t* localName, int flags, AcRxFunctionPtr function);
    /// \brief Removes the command \p globalName of group \p groupName. Recorded.
    /// \returns AcRxStatus::kOk.
    AcRxStatus removeCommand(const wchar_t* groupName, const wchar_t* globalName);
};
