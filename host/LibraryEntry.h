// The module's library entry, which the loader calls at process attach and detach.
#pragma once

#include "host_standins/win_types/WinTypes.h"

/// \brief At process attach, records the module's instance handle for the application object,
///        starts the module as an MFC extension library unless it is started already, and starts
///        the host's user-interface library; at process detach, ends the extension library if it
///        was started. Thread attach and detach do nothing.
/// \returns TRUE in every case: a failed extension start does not stop the loading.
BOOL LibraryEntry(HINSTANCE instance, DWORD reason, LPVOID reserved);
