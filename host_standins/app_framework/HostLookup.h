// How the framework finds the host's objects in the system registry.
#pragma once

class AcEdCommandStack;
class AcRxClass;
class AcRxDynamicLinker;

namespace quenmar::platform::framework {

/// \returns the descriptor registered under \p name in the class dictionary "ClassDictionary";
///          nullptr when there is none.
AcRxClass* LookUpClass(const wchar_t* name);

/// \returns the object registered under "DynamicLinker" if its class derives from
///          AcRxDynamicLinker::desc(); else nullptr.
AcRxDynamicLinker* LookUpDynamicLinker();

/// \returns the object registered under "ACAD_REGISTERED_COMMANDS" if its class derives from
///          the descriptor registered as "AcEdCommandStack"; else nullptr.
AcEdCommandStack* LookUpCommandStack();

} // namespace quenmar::platform::framework
