// The host's global object services: the system registry and custom class descriptors.
#pragma once

#include "host_standins/host_services/HostServicesExport.h"

class AcRxClass;
class AcRxDictionary;

/// \brief The system registry. It holds "DynamicLinker", "ACAD_REGISTERED_COMMANDS" and the class
///        dictionary "ClassDictionary", which maps class names to their descriptors. Recorded.
QUENMAR_HOST_SERVICES_EXPORT AcRxDictionary* acrxSysRegistry();

/// \brief Creates the descriptor of a custom class and enters it in "ClassDictionary". Recorded.
/// \param name the class's name
/// \param parentName the name of a class already in the dictionary
/// \returns the new descriptor, owned by the host; nullptr when the name is taken or the parent
///          unknown.
QUENMAR_HOST_SERVICES_EXPORT AcRxClass* newAcRxClass(const wchar_t* name,
                                                     const wchar_t* parentName);

/// \brief Removes a custom class's descriptor from "ClassDictionary" and destroys it. Recorded.
/// \warning Descriptors of classes derived from it lose their parent: delete those first.
QUENMAR_HOST_SERVICES_EXPORT void deleteAcRxClass(AcRxClass* cls);

/// \brief Rebuilds the class hierarchy after classes were added. Recorded.
QUENMAR_HOST_SERVICES_EXPORT void acrxBuildClassHierarchy();
