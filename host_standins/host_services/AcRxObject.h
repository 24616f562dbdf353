// Root of the host's object model: every object the host hands out or accepts is an AcRxObject.
#pragma once

#include "host_standins/host_services/HostServicesExport.h"

class AcRxClass;

/// Result of the host's object operations.
enum class AcRxStatus { kOk = 0, kNotApplicable = 1 };

/// How one object orders against another.
enum class AcRxOrdering { kLessThan = -1, kEqual = 0, kGreaterThan = 1, kNotOrderable = 2 };

/// \brief An object of the host, with a runtime class descriptor.
///
/// Derived classes override isA() to name their own descriptor. The other operations are the
/// host's and are recorded in the call log.
class QUENMAR_HOST_SERVICES_EXPORT AcRxObject {
public:
    virtual ~AcRxObject();

    /// \returns the descriptor of AcRxObject itself.
    static AcRxClass* desc();

    /// \returns the descriptor of the object's class.
    virtual AcRxClass* isA() const;
    /// \returns a copy owned by the caller, or nullptr when the class cannot be copied (the root
    ///          class cannot).
    virtual AcRxObject* clone() const;
    /// \returns AcRxStatus::kNotApplicable: the root class has nothing to copy.
    virtual AcRxStatus copyFrom(const AcRxObject* other);
    /// \returns true when \p other is this very object.
    virtual bool isEqualTo(const AcRxObject* other) const;
    /// \returns AcRxOrdering::kNotOrderable: objects of the root class have no order.
    virtual AcRxOrdering comparedTo(const AcRxObject* other) const;

    /// \returns true when the object's class is \p cls or derives from it.
    bool isKindOf(const AcRxClass* cls) const;

protected:
    AcRxObject() = default;
    AcRxObject(const AcRxObject&) = default;
    AcRxObject& operator=(const AcRxObject&) = default;
};
