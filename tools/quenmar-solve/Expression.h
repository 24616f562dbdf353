// f(x) given as text, evaluated with muparser.
#pragma once

#include <memory>
#include <optional>
#include <string>

/// \brief A function of x written as an expression ("x^2 - 2", "cos(x) - x", "ln(x) + 1").
///
/// The syntax is muparser's: + - * / ^ (or **), parentheses, functions such as sin, cos, tan,
/// exp, ln, log10, sqrt, abs, and the constants pi and e (also _pi and _e), each the double
/// nearest to it.
///
/// An evaluation fails where the result is NaN or infinite, or where a division by zero or a
/// domain error occurred on the way (even when the final value is finite, as in atan(1/x) at 0),
/// or where muparser reports an error.
class Expression {
public:
    /// Where and why an evaluation failed.
    struct Failure {
        double x;
        std::string reason;
    };

    /// \brief Parses \p text as a function of x.
    /// \throws InputError "EXPR: reason" for a syntax error, an unknown name, or more than one
    ///         expression.
    explicit Expression(const std::string& text);
    ~Expression();
    Expression(const Expression&) = delete;
    Expression& operator=(const Expression&) = delete;

    /// \brief Evaluates f at \p x.
    /// \param value receives f(x) on success.
    /// \returns false when f cannot be evaluated at \p x; the first such failure is kept.
    bool Evaluate(double x, double& value);

    /// \brief f at \p x as the expression gives it, NaN where it fails; not counted as a
    /// failure, not kept.
    double Value(double x);

    /// The first failed evaluation, if any.
    const std::optional<Failure>& FirstFailure() const { return first_failure_; }

private:
    struct Parser;
    std::unique_ptr<Parser> parser_;
    std::optional<Failure> first_failure_;
};
