// The host's AutoLISP function interface.
#pragma once

#include "host_standins/host_services/HostServicesExport.h"

/// A function that AutoLISP may call; its result is the host's status code for the call.
using AcedLispFunction = int (*)();

/// \brief Defines the AutoLISP function \p name for the current drawing under \p code. Recorded.
/// \returns 1.
QUENMAR_HOST_SERVICES_EXPORT int acedDefun(const wchar_t* name, int code);

/// \brief Undefines the AutoLISP function \p name defined under \p code. Recorded.
/// \returns 1.
QUENMAR_HOST_SERVICES_EXPORT int acedUndef(const wchar_t* name, int code);

/// \brief Registers \p function as the one that AutoLISP calls directly for \p code. Recorded.
/// \returns 1.
QUENMAR_HOST_SERVICES_EXPORT int acedRegFunc(AcedLispFunction function, int code);

/// \returns the code of the AutoLISP function being invoked (HostControl sets it). Recorded.
QUENMAR_HOST_SERVICES_EXPORT int acedGetFunCode();
