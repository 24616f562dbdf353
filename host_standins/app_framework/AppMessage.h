// The message codes that the host sends through a module's acrxEntryPoint, and their result.
#pragma once

#include <cstdint>

/// \brief The codes an application's handlers answer; 6 to 15 are the host's other messages.
namespace AcRxAppMessage {
constexpr std::int32_t kNull = 0;
constexpr std::int32_t kInitApp = 1;
constexpr std::int32_t kUnloadApp = 2;
constexpr std::int32_t kLoadDrawing = 3;
constexpr std::int32_t kUnloadDrawing = 4;
constexpr std::int32_t kInvokeFunction = 5;
/// The highest code that has a handler.
constexpr std::int32_t kLast = 15;
} // namespace AcRxAppMessage

/// A handler's result: 0 is success.
using AcRxAppResult = std::int32_t;
constexpr AcRxAppResult kAcRxAppOk = 0;
