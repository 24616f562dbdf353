// The Windows types and loader constants that a module's start and end name. On Windows the
// system's own headers provide them instead.
#pragma once

#if defined(_WIN32)

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#else

/// Opaque: what a module instance handle points to.
struct ModuleInstance;
/// A loaded module, identified by the address at which it is mapped.
using HINSTANCE = ModuleInstance*;
using BOOL = int;
using DWORD = unsigned long;
using LPVOID = void*;

constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;

/// Why the loader calls a library's entry.
constexpr DWORD DLL_PROCESS_DETACH = 0;
constexpr DWORD DLL_PROCESS_ATTACH = 1;
constexpr DWORD DLL_THREAD_ATTACH = 2;
constexpr DWORD DLL_THREAD_DETACH = 3;

#endif
