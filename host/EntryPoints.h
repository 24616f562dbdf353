// The two functions that the CAD host looks up in the module file.
#pragma once

#include "support/QuenmarExport.h"

#include <cstdint>

extern "C" {

/// \brief Passes one application message of the host to the application object.
/// \param code the message code; codes 0 to 15 have a handler, any other yields 0
/// \param packet the host's opaque packet for the message
/// \returns 0 for every message.
QUENMAR_EXPORT std::int32_t acrxEntryPoint(std::int32_t code, void* packet);

/// \brief Tells the host which release of its interface the module was built for.
/// \param hostVersion the host's own release; not consulted
/// \returns 0x120000: release 18 in the upper 16 bits, 0 in the lower.
QUENMAR_EXPORT std::int32_t acrxGetApiVersion(std::int32_t hostVersion);

} // extern "C"

/// The types under which a host finds the two functions in a loaded module.
using AcrxEntryPointFunction = std::int32_t (*)(std::int32_t, void*);
using AcrxGetApiVersionFunction = std::int32_t (*)(std::int32_t);
