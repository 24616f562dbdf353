// The stand-in host's state: built-in classes, the registry and what it holds.
#include "host_standins/host_services/HostState.h"
#include "host_standins/call_log/CallLog.h"
#include "host_standins/call_log/NeverDestroyed.h"

namespace quenmar::platform::host {

// Builds the host's object graph: a flat class tree under AcRxObject, a class dictionary, and a
// registry pointing at sibling members of the same HostState. State() creates that single instance
// on first use, and its address stays fixed, which those internal pointers rely on. Record()
// forwards to the process's call log.
BuiltInClasses::BuiltInClasses()
    : object(L"AcRxObject", nullptr), rxClass(L"AcRxClass", &object),
      dictionary(L"AcRxDictionary", &object), dynamicLinker(L"AcRxDynamicLinker", &object),
      commandStack(L"AcEdCommandStack", &object), documentManager(L"AcApDocManager", &object),
      document(L"AcApDocument", &object),
      documentManagerReactor(L"AcApDocManagerReactor", &object) {}

// Runs while State() initialises its static, so nothing here may call State() or a desc();
// re-entering that initialisation is undefined behaviour.
HostState::HostState() : documentManager(std::make_unique<AcApDocManager>()) {
    for (AcRxClass* cls : {&classes.object, &classes.rxClass, &classes.dictionary,
                           &classes.dynamicLinker, &classes.commandStack, &classes.documentManager,
                           &classes.document, &classes.documentManagerReactor}) {
        // Keyed by their own names, built-in classes can serve as parents in newAcRxClass(), and
        // their names count as taken.
        classDictionary.atPut(cls->name(), cls);
    }
    registry.atPut(L"ClassDictionary", &classDictionary);
    registry.atPut(L"ACAD_REGISTERED_COMMANDS", &commandStack);
    PlaceDynamicLinker();
}

void HostState::PlaceDynamicLinker() {
    AcRxObject* entry = nullptr;
    switch (answers.dynamicLinker) {
    case LinkerAnswer::kRegistered:
        entry = &dynamicLinker;
        break;
    case LinkerAnswer::kWrongClass:
        // A dictionary's isA() does not lead to AcRxDynamicLinker, so a type check on this entry
        // fails.
        entry = &impostor;
        break;
    case LinkerAnswer::kMissing:
        // The entry stays null, which makes atPut() remove the key.
        break;
    }
    registry.atPut(L"DynamicLinker", entry);
}

HostState& State() {
    static NeverDestroyed<HostState> state;
    return state.get();
}

void Record(std::string function, std::vector<std::string> arguments) {
    CallLog::Instance().Record(std::move(function), std::move(arguments));
}

} // namespace quenmar::platform::host
