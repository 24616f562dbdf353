// Per-document data: one record of T for each document of the host, kept by a document-manager
// reactor.
#pragma once

#include "host_standins/app_framework/HostLookup.h"
#include "host_standins/host_services/AcApDocManager.h"
#include "host_standins/host_services/AcApDocManagerReactor.h"

#include <cstddef>
#include <map>

class AcApDocument;

/// \brief Keeps one T per document, and forgets a document's record when the host is about to
///        destroy the document.
///
/// It registers itself with the host's document manager on construction and removes itself on
/// destruction, each only when acDocManagerPtr() yields a manager.
template <typename T> class AcApDataManager : public AcApDocManagerReactor {
public:
    AcApDataManager() {
        if (AcApDocManager* manager = acDocManagerPtr()) {
            manager->addReactor(this);
        }
    }
    ~AcApDataManager() override {
        if (AcApDocManager* manager = acDocManagerPtr()) {
            manager->removeReactor(this);
        }
    }
    AcApDataManager(const AcApDataManager&) = delete;
    AcApDataManager& operator=(const AcApDataManager&) = delete;

    /// \returns the descriptor registered as "AcApDocManagerReactor" in the host's class
    ///          dictionary, looked up on the first call and kept.
    AcRxClass* isA() const override {
        static AcRxClass* const cls =
            quenmar::platform::framework::LookUpClass(L"AcApDocManagerReactor");
        return cls;
    }

    /// Erases the record of \p document, if it has one.
    void documentToBeDestroyed(AcApDocument* document) override { m_dataMap.erase(document); }

    /// \returns the record of \p document, created empty if it had none.
    T& docData(AcApDocument* document) { return m_dataMap[document]; }
    /// \returns how many documents have a record.
    std::size_t size() const { return m_dataMap.size(); }

private:
    std::map<AcApDocument*, T> m_dataMap;
};
