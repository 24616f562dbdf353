// muparser behind Expression; the floating-point exception flags tell a division by zero or a
// domain error that the value alone would hide.
#include "Expression.h"
#include "InputError.h"

#include <muParser.h>

#include <cfenv>
#include <cmath>
#include <limits>

namespace {

double Power(double base, double exponent) {
    return std::pow(base, exponent);
}

// The nearest doubles to pi and e. muparser's own _pi is built from a literal of 13 digits.
constexpr double kPi = 3.141592653589793;
constexpr double kE = 2.718281828459045;

} // namespace

struct Expression::Parser {
    double x = 0.0;
    mu::Parser parser;
};

Expression::Expression(const std::string& text) : parser_(std::make_unique<Parser>()) {
    try {
        parser_->parser.DefineVar("x", &parser_->x);
        for (const char* name : {"pi", "_pi"}) {
            parser_->parser.DefineConst(name, kPi);
        }
        for (const char* name : {"e", "_e"}) {
            parser_->parser.DefineConst(name, kE);
        }
        // As in Python and Fortran; the same as ^.
        parser_->parser.DefineOprt("**", Power, mu::prPOW, mu::oaRIGHT);
        parser_->parser.SetExpr(text);
        // muparser parses on the first evaluation; its value here is not used.
        parser_->parser.Eval();
    } catch (const mu::Parser::exception_type& error) {
        throw InputError("EXPR: " + error.GetMsg());
    }
    const int results = parser_->parser.GetNumResults();
    if (results != 1) {
        throw InputError("EXPR: expected one expression, found " + std::to_string(results) +
                         " separated by commas");
    }
}

Expression::~Expression() = default;

bool Expression::Evaluate(double x, double& value) {
    parser_->x = x;
    const char* reason = nullptr;
    std::string muparser_message;
    double result = 0.0;
    // The arithmetic happens inside the muparser library, behind a call the compiler cannot see
    // through, so the flags read after it belong to this evaluation.
    std::feclearexcept(FE_DIVBYZERO | FE_INVALID);
    try {
        result = parser_->parser.Eval();
    } catch (const mu::Parser::exception_type& error) {
        muparser_message = error.GetMsg();
    }
    const int raised = std::fetestexcept(FE_DIVBYZERO | FE_INVALID);
    if (!muparser_message.empty()) {
        reason = muparser_message.c_str();
    } else if ((raised & FE_DIVBYZERO) != 0) {
        reason = "division by zero";
    } else if ((raised & FE_INVALID) != 0 || std::isnan(result)) {
        reason = "domain error";
    } else if (std::isinf(result)) {
        reason = "the value is infinite";
    }
    if (reason == nullptr) {
        value = result;
        return true;
    }
    if (!first_failure_) {
        first_failure_ = Failure{x, reason};
    }
    return false;
}

double Expression::Value(double x) {
    std::optional<Failure> kept = std::move(first_failure_);
    first_failure_.reset();
    double value = 0.0;
    if (!Evaluate(x, value)) {
        value = std::numeric_limits<double>::quiet_NaN();
    }
    first_failure_ = std::move(kept);
    return value;
}
