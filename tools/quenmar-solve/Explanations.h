// English for the library's messages, which are fixed Chinese texts.
#pragma once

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

/// \brief One English line for the library message \p message (UTF-8): what it says, the
/// numbers it carries decoded, and a hint where one helps.
/// \param context the solve under way, or null.
/// \param bracketed the message comes from CalcEquationQuJianChaZhiFa, which writes three of the
///        bisection solver's texts.
/// \returns the explanation, or an empty string for a text that is not one of the library's.
std::string Explain(std::string_view message, MessageContext* context, bool bracketed = false);

/// \brief The equation number i of a message that prints it twice without a separator
/// ("A148148" gives 148).
/// \returns nothing when \p digits is not some number written twice.
std::optional<std::uint32_t> DecodeRepeatedIndex(std::string_view digits);
