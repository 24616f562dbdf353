// A runtime class descriptor of the host: a name and a parent.
#pragma once

#include "host_standins/host_services/AcRxObject.h"

#include <string>

/// \brief Describes one class of the host's object model.
///
/// The host owns every descriptor. Built-in descriptors live as long as the process; custom ones
/// are created with newAcRxClass() and destroyed with deleteAcRxClass().
class QUENMAR_HOST_SERVICES_EXPORT AcRxClass : public AcRxObject {
public:
    /// \param name the class's name, also its key in the class dictionary
    /// \param parent the parent class's descriptor; nullptr only for the root class
    AcRxClass(std::wstring name, AcRxClass* parent);
    ~AcRxClass() override;
    AcRxClass(const AcRxClass&) = delete;
    AcRxClass& operator=(const AcRxClass&) = delete;

    static AcRxClass* desc();
    AcRxClass* isA() const override;

    const wchar_t* name() const { return name_.c_str(); }
    AcRxClass* myParent() const { return parent_; }
    /// \returns true when this class is \p other or derives from it.
    bool isDerivedFrom(const AcRxClass* other) const;

    /// Forgets the parent; the host calls it when the parent's descriptor is deleted first.
    void orphan() { parent_ = nullptr; }

private:
    std::wstring name_;
    AcRxClass* parent_;
};
