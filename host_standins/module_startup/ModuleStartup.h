// The start and end of a module as the loader runs them. The module defines both functions.
#pragma once

#include "host_standins/win_types/WinTypes.h"

/// \brief Runs once when the module has been mapped into the process, before anything else in
///        it is called.
/// \param instance the module's instance handle: the address at which the module is mapped
void QuenmarModuleAttach(HINSTANCE instance);

/// \brief Runs once when the module is about to be unmapped, or at the process's exit.
void QuenmarModuleDetach(HINSTANCE instance);
