// Replaces the program's global allocation functions, so that a test can watch or refuse the
// requests made of them. Include it in exactly one file of a test program, which defines
//
//     bool RefuseAllocation(std::size_t size);
//
// called with the size of every request: true makes the request fail as an exhausted heap does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

bool RefuseAllocation(std::size_t size);

namespace replaced_allocation {

inline void* Allocate(std::size_t size) {
    void* p = RefuseAllocation(size) ? nullptr : std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}

// Aligned blocks keep the start of their malloc block just before the aligned address.
inline void* AllocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
    if (RefuseAllocation(size)) {
        return nullptr;
    }
    const std::size_t align = static_cast<std::size_t>(alignment);
    void* const raw = std::malloc(size + align + sizeof(void*));
    if (raw == nullptr) {
        return nullptr;
    }
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(raw) + sizeof(void*);
    void** const aligned = reinterpret_cast<void**>((first + align - 1) / align * align);
    aligned[-1] = raw;
    return aligned;
}

inline void FreeAligned(void* p) noexcept {
    if (p != nullptr) {
        std::free(static_cast<void**>(p)[-1]);
    }
}

inline void* AllocateAlignedOrThrow(std::size_t size, std::align_val_t alignment) {
    void* const p = AllocateAligned(size, alignment);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}

} // namespace replaced_allocation

void* operator new(std::size_t size) {
    return replaced_allocation::Allocate(size);
}
void* operator new[](std::size_t size) {
    return replaced_allocation::Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return replaced_allocation::AllocateAlignedOrThrow(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return replaced_allocation::AllocateAlignedOrThrow(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return replaced_allocation::AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return replaced_allocation::AllocateAligned(size, alignment);
}
void operator delete(void* p, std::align_val_t) noexcept {
    replaced_allocation::FreeAligned(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    replaced_allocation::FreeAligned(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    replaced_allocation::FreeAligned(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    replaced_allocation::FreeAligned(p);
}
