// Static storage for a stand-in's state that is built on first use and never torn down.
#pragma once

#include <new>
#include <utility>

namespace quenmar::platform {

/// \brief Holds a T that is constructed in place and whose destructor never runs.
///
/// A module may be unloaded during the process's exit, after the static destructors of the
/// libraries it calls have run; the stand-ins' state must outlive every module, so it is never
/// destroyed. Whatever it owns stays reachable from static storage until the process ends.
template <typename T> class NeverDestroyed {
public:
    template <typename... Args> explicit NeverDestroyed(Args&&... args) {
        ::new (static_cast<void*>(storage_)) T(std::forward<Args>(args)...);
    }
    NeverDestroyed(const NeverDestroyed&) = delete;
    NeverDestroyed& operator=(const NeverDestroyed&) = delete;

    T& get() { return *std::launder(reinterpret_cast<T*>(storage_)); }

private:
    alignas(T) unsigned char storage_[sizeof(T)];
};

} // namespace quenmar::platform
