// English for the library's messages: the library's own English text for each message code,
// with what this program knows beyond it.
#pragma once

#include <QuenmarEquations.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// \brief What an explanation may ask about the linear solve under way, beyond the message's
/// own text.
class MessageContext {
public:
    virtual ~MessageContext() = default;
    /// The pivot that equation \p i met at its own elimination step, in full precision, if it
    /// can be told.
    virtual std::optional<double> PivotAt(std::uint32_t i) = 0;
    /// The diagonal entry of equation \p i as read (0 when absent).
    virtual double DiagonalAsRead(std::uint32_t i) = 0;
    /// The first equation whose diagonal entry, as read, is absent or exactly 0.
    virtual std::optional<std::uint32_t> FirstZeroDiagonal() = 0;
    /// Told when the dense solver reports that it replaced the pivot of equation \p i.
    virtual void PivotReplaced(std::uint32_t i) = 0;
};

/// \brief One English line for the library message \p code: the library's English text
/// \p english (as its message sink gives it, numbers in full), what it means for this program's
/// options, and from \p context the equation numbers and the pivots.
/// \param context the solve under way, or null.
/// \returns the explanation, or \p english itself for a code this program adds nothing to.
std::string Explain(MessageCode code, std::string_view english, MessageContext* context);

/// \brief The index i and the value of an English text that names "A[i][i]" and, where it has
/// one, "= value" ("the pivot A[2][2] = 0 became zero ..." gives 2 and 0).
struct IndexedValue {
    std::uint32_t index;
    std::optional<double> value;
};
std::optional<IndexedValue> ParseIndexedEnglish(std::string_view english);
