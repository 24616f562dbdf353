// What tests and the simulator change in the stand-in host.
#include "host_standins/host_services/HostControl.h"
#include "host_standins/host_services/AcApDocManagerReactor.h"
#include "host_standins/host_services/HostState.h"

#include <algorithm>

using quenmar::platform::host::State;

// Changes the one HostState that the host's functions read. Whenever the answers are replaced,
// PlaceDynamicLinker() must follow, because the registry entry is derived from them. Opening and
// closing documents calls the reactors synchronously, in the order they were added.
void HostControl::Reset() {
    auto& state = State();
    // The names leave the dictionary before the descriptors are destroyed; otherwise it would keep
    // dangling pointers.
    for (auto& [name, cls] : state.customClasses) {
        state.classDictionary.atPut(name, nullptr);
    }
    state.customClasses.clear();
    // Documents go without notification, and the new manager starts with no reactors.
    state.documents.clear();
    state.documentManager = std::make_unique<AcApDocManager>();
    state.answers = HostAnswers{};
    state.PlaceDynamicLinker();
}

HostAnswers HostControl::Answers() {
    return State().answers;
}

void HostControl::SetAnswers(const HostAnswers& answers) {
    auto& state = State();
    state.answers = answers;
    if (!answers.documentManager) {
        state.documents.clear();
        state.documentManager.reset();
    } else if (state.documentManager == nullptr) {
        // An existing manager is kept, so changing only functionCode preserves its reactors and
        // the open documents.
        state.documentManager = std::make_unique<AcApDocManager>();
    }
    state.PlaceDynamicLinker();
}

AcApDocument* HostControl::OpenDocument() {
    auto& state = State();
    if (state.documentManager == nullptr) {
        return nullptr;
    }
    state.documents.push_back(std::make_unique<AcApDocument>());
    AcApDocument* document = state.documents.back().get();
    // A reactor may remove itself while it is notified.
    const auto reactors = state.documentManager->reactors();
    // The list is fixed before the first call: if the first reactor removes the second, the second
    // is still called this time and must stay alive until then. One added meanwhile waits for the
    // next event.
    for (AcApDocManagerReactor* reactor : reactors) {
        reactor->documentCreated(document);
    }
    return document;
}

void HostControl::CloseDocument(AcApDocument* document) {
    auto& state = State();
    const auto found =
        std::find_if(state.documents.begin(), state.documents.end(),
                     [document](const auto& open) { return open.get() == document; });
    // A null, unknown or already closed document is ignored without notifying anyone.
    if (found == state.documents.end() || state.documentManager == nullptr) {
        return;
    }
    const auto reactors = state.documentManager->reactors();
    for (AcApDocManagerReactor* reactor : reactors) {
        reactor->documentToBeDestroyed(document);
    }
    state.documents.erase(found);
}

std::size_t HostControl::ReactorCount() {
    const auto& state = State();
    return state.documentManager != nullptr ? state.documentManager->reactors().size() : 0;
}
