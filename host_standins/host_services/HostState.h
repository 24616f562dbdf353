// Internal: everything the stand-in host holds, in one never-destroyed place.
#pragma once

#include "host_standins/host_services/AcApDocManager.h"
#include "host_standins/host_services/AcApDocument.h"
#include "host_standins/host_services/AcEdCommandStack.h"
#include "host_standins/host_services/AcRxClass.h"
#include "host_standins/host_services/AcRxDictionary.h"
#include "host_standins/host_services/AcRxDynamicLinker.h"
#include "host_standins/host_services/HostControl.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quenmar::platform::host {

/// The descriptors of the host's own classes; they live as long as the process.
struct BuiltInClasses {
    BuiltInClasses();

    AcRxClass object;
    AcRxClass rxClass;
    AcRxClass dictionary;
    AcRxClass dynamicLinker;
    AcRxClass commandStack;
    AcRxClass documentManager;
    AcRxClass document;
    AcRxClass documentManagerReactor;
};

struct HostState {
    HostState();

    /// Puts what the answers say under "DynamicLinker".
    void PlaceDynamicLinker();

    BuiltInClasses classes;
    AcRxDictionary registry;
    AcRxDictionary classDictionary;
    AcRxDynamicLinker dynamicLinker;
    /// What stands under "DynamicLinker" when the answers ask for an object of the wrong class.
    AcRxDictionary impostor;
    AcEdCommandStack commandStack;
    std::unique_ptr<AcApDocManager> documentManager;
    std::vector<std::unique_ptr<AcApDocument>> documents;
    std::map<std::wstring, std::unique_ptr<AcRxClass>> customClasses;
    HostAnswers answers;
};

/// \returns the host's state, built on first use.
HostState& State();

/// Records one call into the host in the process's call log.
void Record(std::string function, std::vector<std::string> arguments = {});

} // namespace quenmar::platform::host
