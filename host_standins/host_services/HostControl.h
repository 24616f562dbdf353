// What a test or the host simulator sets and does in the stand-in host.
#pragma once

#include "host_standins/host_services/HostServicesExport.h"

#include <cstddef>

class AcApDocument;

/// What the system registry holds under "DynamicLinker".
enum class LinkerAnswer {
    kRegistered, ///< the dynamic linker
    kMissing,    ///< nothing
    kWrongClass, ///< an object of another class
};

/// \brief The host's answers that a test may change.
struct HostAnswers {
    /// false: acDocManagerPtr() yields nullptr, as after the host has given up its document
    /// manager.
    bool documentManager = true;
    LinkerAnswer dynamicLinker = LinkerAnswer::kRegistered;
    /// What acedGetFunCode() answers.
    int functionCode = 0;
};

/// \brief Drives the stand-in host: its answers, its documents. Nothing here is recorded.
class QUENMAR_HOST_SERVICES_EXPORT HostControl {
public:
    /// Default answers, no documents, no reactors, no custom classes. The call log is not cleared.
    static void Reset();

    static HostAnswers Answers();
    /// \brief Changes the host's answers.
    ///
    /// Taking the document manager away destroys it with its documents and reactor list (without
    /// notifying anyone); giving it back creates a new, empty one.
    static void SetAnswers(const HostAnswers& answers);

    /// \brief Opens a document and notifies the reactors.
    /// \returns the document, owned by the host; nullptr without a document manager.
    static AcApDocument* OpenDocument();
    /// \brief Notifies the reactors that \p document is about to be destroyed, then destroys it.
    static void CloseDocument(AcApDocument* document);

    /// \returns how many reactors the document manager notifies; 0 without one.
    static std::size_t ReactorCount();
};
