// The explanations of the library's messages: the library's English text for each code, and what
// this program adds to it (its options, the equation numbers, the pivots in full precision).
#include "Explanations.h"
#include "Format.h"

#include <cstdlib>
#include <string>

namespace {

// Builds the explanation by a switch on the message code in Explain. Codes of the root finders and
// of the pivoting solver wrap the library's text in fixed wording. The other diagonal and pivot
// codes are worded anew: ParseIndexedEnglish takes the equation number out of the text, and
// DenseDiagonal or Pivot asks the MessageContext for the exact numbers. SparseDiagonal has no
// number to parse and asks the context for it. The context may be null, and each helper then falls
// back to wording that needs no such numbers.
constexpr const char* kReorderHint =
    "the solvers never exchange rows: reorder the equations so that no diagonal entry is zero "
    "or tiny";

std::string Equation(std::uint32_t i) {
    return "equation " + std::to_string(i);
}

// Without a context, or when it finds no zero diagonal, the sentence speaks of "a diagonal entry"
// and names no equation.
std::string SparseDiagonal(MessageContext* context) {
    const std::optional<std::uint32_t> i =
        context != nullptr ? context->FirstZeroDiagonal() : std::nullopt;
    const std::string which = i ? "the diagonal entry of " + Equation(*i) + " (row " +
                                      std::to_string(*i) + ", column " + std::to_string(*i) + ")"
                                : "a diagonal entry";
    return which + " is absent or exactly 0 before the solve (the message names no index); " +
           kReorderHint;
}

std::string DenseDiagonal(std::uint32_t i, MessageContext* context) {
    // This wording serves when there is no context; with one, it is replaced by the entry as read.
    // An entry of 1e-20 is quoted with its value, while 0 is reported as "absent or 0", since
    // DiagonalAsRead returns 0 for both.
    std::string value = " is below 1e-16 in magnitude before the solve, which counts as zero";
    if (context != nullptr) {
        const double diagonal = context->DiagonalAsRead(i);
        value = diagonal == 0.0 ? " is absent or 0 before the solve"
                                : " is " + FormatDouble(diagonal) +
                                      " before the solve, below "
                                      "1e-16 in magnitude, which counts as zero";
    }
    return "the diagonal entry of " + Equation(i) + " (row " + std::to_string(i) + ", column " +
           std::to_string(i) + ")" + value + "; " + kReorderHint;
}

std::string Pivot(const IndexedValue& indexed, bool dense, MessageContext* context) {
    const std::uint32_t i = indexed.index;
    // The pivot is taken from the context first, then from the library's text; if neither has it,
    // the explanation states only the 1e-16 bound.
    std::optional<double> pivot = context != nullptr ? context->PivotAt(i) : std::nullopt;
    if (!pivot) {
        pivot = indexed.value; // the library's English text carries every digit
    }
    // Explaining a replaced pivot also notifies the context, so calling Explain for such a message
    // has a side effect. PivotAt is asked before this, so the value is fetched before the context
    // learns of the replacement.
    if (dense && context != nullptr) {
        context->PivotReplaced(i);
    }
    const std::string value =
        !pivot          ? std::string("below 1e-16 in magnitude, which counts as zero")
        : *pivot == 0.0 ? std::string("0")
                        : FormatDouble(*pivot) + ", below 1e-16 in magnitude, which counts as zero";
    std::string text = "the pivot of " + Equation(i) + " (its diagonal entry ";
    // Says which eliminations had already changed the entry: for i = 4, "after equations 1 to 3
    // were eliminated".
    text += i == 1   ? "as given"
            : i == 2 ? "after equation 1 was eliminated"
                     : "after equations 1 to " + std::to_string(i - 1) + " were eliminated";
    text += ") is " + value + "; ";
    text += dense ? "the dense solver put 1e-13 in its place and went on, so x solves a changed "
                    "system (the residual check tells how far from yours); "
                  : "the sparse solver stopped; ";
    text += "the equations may be dependent or contradict each other; ";
    text += kReorderHint;
    return text;
}

} // namespace

// Accepts only a diagonal entry, with both indices present and equal: "A[2][2] = 0" gives index 2
// and value 0, while "A[2][3]" gives nothing. Only the first "A[" in the text is examined.
std::optional<IndexedValue> ParseIndexedEnglish(std::string_view english) {
    const std::size_t open = english.find("A[");
    if (open == std::string_view::npos) {
        return std::nullopt;
    }
    std::uint64_t first = 0;
    std::size_t at = open + 2;
    const auto digits = [&](std::uint64_t& into) {
        const std::size_t start = at;
        // The bound on into ends the loop at the first digit that takes the number past 32 bits,
        // so the 64-bit sum cannot overflow. 4294967296 is read in full and then refused by the
        // return below.
        while (at < english.size() && english[at] >= '0' && english[at] <= '9' &&
               into <= 0xFFFFFFFFu) {
            into = into * 10 + static_cast<std::uint64_t>(english[at] - '0');
            ++at;
        }
        return at > start && into <= 0xFFFFFFFFu;
    };
    std::uint64_t second = 0;
    // at never exceeds the length of the text, so substr cannot throw; on a text that is cut short
    // it yields a shorter view, which fails the comparison.
    if (!digits(first) || english.substr(at, 2) != "][") {
        return std::nullopt;
    }
    at += 2;
    if (!digits(second) || english.substr(at, 1) != "]" || first != second) {
        return std::nullopt;
    }
    IndexedValue indexed{static_cast<std::uint32_t>(first), std::nullopt};
    ++at;
    // The value is optional: a text without " = " or without a number after it still returns the
    // index.
    if (english.substr(at, 3) == " = ") {
        // strtod needs a terminated string, which a string_view does not promise, hence the copy.
        // It stops at the first character that is not part of the number, so " = 0 became zero"
        // gives 0.
        const std::string rest(english.substr(at + 3));
        char* end = nullptr;
        const double value = std::strtod(rest.c_str(), &end);
        // An end pointer that has not moved means no number was read; without this test the 0
        // strtod returns would pass for a real pivot.
        if (end != rest.c_str()) {
            indexed.value = value;
        }
    }
    return indexed;
}

std::string Explain(MessageCode code, std::string_view english, MessageContext* context) {
    const std::string text(english);
    switch (code) {
    // With --start 0, --step 1 and --count 10 the points searched run from -10 to 10.
    case QE_MESSAGE_BISECTION_NO_BRACKET:
        return "bisection: " + text +
               ": f has neither a zero nor a change of sign at start + k*step for k = "
               "-count..count (or f could not be evaluated there); try another --start, --step or "
               "a larger --count";
    case QE_MESSAGE_BISECTION_FUNCTION_FAILED:
        return "bisection: " + text +
               ": f could not be evaluated at a midpoint (a domain error, a division by zero or a "
               "value that is not finite), so the halving stopped";
    case QE_MESSAGE_BISECTION_ITERATION_LIMIT:
        return "bisection: " + text +
               ": --iter midpoints were tried and |f(mid)| is still above --eps; allow more with "
               "--iter, or a larger --eps";
    case QE_MESSAGE_SECANT_ZERO_DIVISOR:
        return "secant: " + text +
               ", so the secant through the two latest points has no usable zero: f is flat "
               "there, or the method has reached the root to rounding before x changed by at "
               "most --eps (the summary tells which); choose start points where f differs more, "
               "or allow a looser --eps";
    case QE_MESSAGE_SECANT_FUNCTION_FAILED:
        return "secant: " + text +
               ": f could not be evaluated at a point the method reached (a domain error, a "
               "division by zero or a value that is not finite)";
    case QE_MESSAGE_BRACKETED_NO_BRACKET:
        return "bracketed interpolation: " + text +
               ": f has the same sign at both ends of --bracket, or the search found neither a "
               "zero nor a change of sign at start + k*step for k = -count..count (or f could not "
               "be evaluated there); try other ends, another --start or --step, or a larger "
               "--count";
    case QE_MESSAGE_BRACKETED_FUNCTION_FAILED:
        return "bracketed interpolation: " + text +
               ": f could not be evaluated at a point of the interval (a domain error, a "
               "division by zero or a value that is not finite), so the solve stopped";
    case QE_MESSAGE_BRACKETED_EVALUATION_LIMIT:
        return "bracketed interpolation: " + text +
               ": --iter evaluations of f were made and the interval is still wider than --eps "
               "+ 4 DBL_EPSILON |x|; allow more with --iter, or a larger --eps";
    case QE_MESSAGE_SPARSE_DIAGONAL_ZERO:
        return SparseDiagonal(context);
    case QE_MESSAGE_DENSE_DIAGONAL_ZERO:
    case QE_MESSAGE_SPARSE_ZERO_PIVOT:
    case QE_MESSAGE_DENSE_PIVOT_REPLACED: {
        const std::optional<IndexedValue> indexed = ParseIndexedEnglish(english);
        // Without an index there is no equation to name, so the library's own text goes out
        // unchanged.
        if (!indexed) {
            return text;
        }
        if (code == QE_MESSAGE_DENSE_DIAGONAL_ZERO) {
            return DenseDiagonal(indexed->index, context);
        }
        // The sparse and the dense pivot message share one helper; the flag selects what the
        // solver did next and whether the context is told.
        return Pivot(*indexed, code == QE_MESSAGE_DENSE_PIVOT_REPLACED, context);
    }
    case QE_MESSAGE_PIVOTING_ZERO_PIVOT:
        return "the pivoting solver: " + text +
               " (no row exchange gives that column a nonzero pivot): the equations are "
               "dependent or contradict each other, or an unknown appears in none of them";
    // A code not listed above still yields a message, the library's text as it came.
    default:
        return text;
    }
}
