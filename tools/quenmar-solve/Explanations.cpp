// The table of the library's messages, and the decoding of the three that carry numbers.
#include "Explanations.h"
#include "Format.h"

namespace {

constexpr const char* kReorderHint =
    "the solvers never exchange rows: reorder the equations so that no diagonal entry is zero "
    "or tiny";

struct FixedText {
    const char* message;
    const char* english;
};

// Every fixed text the library writes, with what it means to a user of this program.
constexpr FixedText kFixedTexts[] = {
    {"方程没有找到有根区间",
     "bisection: no interval holding a root was found: f has neither a zero nor a change of "
     "sign at start + k*step for k = -count..count (or f could not be evaluated there); try "
     "another --start, --step or a larger --count"},
    {"在求解时,数学函数发生异常",
     "bisection: f could not be evaluated at a midpoint (a domain error, a division by zero or a "
     "value that is not finite), so the halving stopped"},
    {"完成指定的递归次数扔不能求解",
     "bisection: --iter midpoints were tried and |f(mid)| is still above --eps; allow more "
     "with --iter, or a larger --eps"},
    {"除数为零,失败退出!",
     "secant: f at the two latest points differs by at most 1e-13, so the secant through them "
     "has no usable zero (a division by zero): f is flat there, or the method has reached the "
     "root to rounding before x changed by at most --eps (the summary tells which); choose start "
     "points where f differs more, or allow a looser --eps"},
    {"数学函数出现异常!",
     "secant: f could not be evaluated at a point the method reached (a domain error, a "
     "division by zero or a value that is not finite)"},
    {"EQS:i的值不能小于等于零", "an equation number 0 was given; equations count from 1"},
    {"EQS:i,j的值不合理", "an equation or unknown number lies beyond the size of the system"},
    {"EQS:数据有问题", "the data has a problem, so the solve did not start (the message before "
                       "says why)"},
    {"EQS:DebugOutInfo", "the dump of the coefficients follows"},
};

// The bisection solver's texts as the bracketed interpolation solver writes them.
constexpr FixedText kBracketedTexts[] = {
    {"方程没有找到有根区间",
     "bracketed interpolation: no interval holding a root: f has the same sign at both ends of "
     "--bracket, or the search found neither a zero nor a change of sign at start + k*step for k "
     "= -count..count (or f could not be evaluated there); try other ends, another --start or "
     "--step, or a larger --count"},
    {"在求解时,数学函数发生异常",
     "bracketed interpolation: f could not be evaluated at a point of the interval (a domain "
     "error, a division by zero or a value that is not finite), so the solve stopped"},
    {"完成指定的递归次数扔不能求解",
     "bracketed interpolation: --iter evaluations of f were made and the interval is still wider "
     "than --eps + 4 DBL_EPSILON |x|; allow more with --iter, or a larger --eps"},
};

constexpr std::string_view kIndexedPrefix = "EQS:A";
constexpr std::string_view kDiagonalZero = "不能为零";
constexpr std::string_view kPivotTail = "   不能为零，方程组中有可能有等价方程,解方程失败!";
constexpr std::string_view kDensePivot = " value:";
constexpr std::string_view kSparsePivot = " : value:";

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string Equation(std::uint32_t i) {
    return "equation " + std::to_string(i);
}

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

std::string Pivot(std::uint32_t i, bool dense, std::string_view printed, MessageContext* context) {
    const std::optional<double> pivot = context != nullptr ? context->PivotAt(i) : std::nullopt;
    if (dense && context != nullptr) {
        context->PivotReplaced(i);
    }
    const std::string value =
        !pivot ? "below 1e-16 in magnitude (printed as " + std::string(printed) +
                     "), which counts as zero"
        : *pivot == 0.0 ? std::string("0")
                        : FormatDouble(*pivot) + ", below 1e-16 in magnitude, which counts as zero";
    std::string text = "the pivot of " + Equation(i) + " (its diagonal entry ";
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

std::optional<std::uint32_t> DecodeRepeatedIndex(std::string_view digits) {
    if (digits.empty() || digits.size() % 2 != 0 || digits.size() > 20) {
        return std::nullopt;
    }
    const std::string_view half = digits.substr(0, digits.size() / 2);
    if (half != digits.substr(digits.size() / 2) || half[0] == '0') {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : half) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > 0xFFFFFFFFu) {
            return std::nullopt;
        }
    }
    return static_cast<std::uint32_t>(value);
}

std::string Explain(std::string_view message, MessageContext* context, bool bracketed) {
    if (bracketed) {
        for (const FixedText& fixed : kBracketedTexts) {
            if (message == fixed.message) {
                return fixed.english;
            }
        }
    }
    for (const FixedText& fixed : kFixedTexts) {
        if (message == fixed.message) {
            return fixed.english;
        }
    }
    if (message == "EQS:Aii不能为零") {
        return SparseDiagonal(context);
    }
    if (!StartsWith(message, kIndexedPrefix)) {
        return "";
    }
    std::string_view rest = message.substr(kIndexedPrefix.size());
    std::size_t length = 0;
    while (length < rest.size() && rest[length] >= '0' && rest[length] <= '9') {
        ++length;
    }
    const std::optional<std::uint32_t> i = DecodeRepeatedIndex(rest.substr(0, length));
    if (!i) {
        return "";
    }
    rest.remove_prefix(length);
    if (rest == kDiagonalZero) {
        return DenseDiagonal(*i, context);
    }
    if (!EndsWith(rest, kPivotTail)) {
        return "";
    }
    rest.remove_suffix(kPivotTail.size());
    if (StartsWith(rest, kSparsePivot)) {
        return Pivot(*i, false, rest.substr(kSparsePivot.size()), context);
    }
    if (StartsWith(rest, kDensePivot)) {
        return Pivot(*i, true, rest.substr(kDensePivot.size()), context);
    }
    return "";
}
