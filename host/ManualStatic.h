// Static storage for an object that the module constructs and destroys at moments of its choice.
#pragma once

#include <new>
#include <utility>

/// \brief Room for one T in static storage, constructed by Construct() and destroyed by
///        Destroy(), never by the C++ runtime.
///
/// Static initialisers and destructors run in link order and, at the process's exit, before the
/// module's end; objects whose place in the module's start and end matters live here instead.
template <typename T> class ManualStatic {
public:
    constexpr ManualStatic() = default;
    ManualStatic(const ManualStatic&) = delete;
    ManualStatic& operator=(const ManualStatic&) = delete;

    /// Constructs the object, unless it exists already.
    template <typename... Args> void Construct(Args&&... args) {
        if (!constructed_) {
            ::new (static_cast<void*>(storage_)) T(std::forward<Args>(args)...);
            constructed_ = true;
        }
    }
    /// Destroys the object, if it exists.
    void Destroy() {
        if (constructed_) {
            get()->~T();
            constructed_ = false;
        }
    }
    /// \returns the object, nullptr when it does not exist.
    T* get() { return constructed_ ? std::launder(reinterpret_cast<T*>(storage_)) : nullptr; }

private:
    alignas(T) unsigned char storage_[sizeof(T)] = {};
    bool constructed_ = false;
};
