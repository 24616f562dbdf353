// The C++ side of the Python package's tests: solves what standard input describes with the
// library's classes, entered one element at a time, and prints the results as hexadecimal
// floating point, so that the tests compare bits.
//
//   dense n            then n rows of n coefficients and the constant term
//   pivoting n         the same, for the solver with partial pivoting
//   sparse n count     then count triples "i j value" (the library's numbering)
//   bisect start step count max_iter eps k c0 .. c(k-1)    f(x) = (c0 x + c1) x + ...
//   secant x0 x1 max_iter eps k c0 .. c(k-1)
//   bracketed a b max_eval x_eps f_eps k c0 .. c(k-1)
//   bracketed-search start step count max_eval x_eps f_eps k c0 .. c(k-1)
//
// Prints "ok" and the values (x_1..x_n or the root), or "fail" and the last message's code.
#include <QuenmarEquations.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace {

double ReadDouble(std::istream& in) {
    std::string text;
    in >> text;
    return std::strtod(text.c_str(), nullptr); // takes the hexadecimal form too
}

void PrintValues(const std::vector<double>& values) {
    std::printf("ok");
    for (const double value : values) {
        std::printf(" %a", value);
    }
    std::printf("\n");
}

void PrintFailure() {
    std::printf("fail %d\n", static_cast<int>(LastMessageCode()));
}

// Either dense-matrix solver: the same calls.
template <class Solver> int SolveDense(std::istream& in) {
    unsigned n = 0;
    in >> n;
    Solver system(n);
    for (unsigned i = 1; i <= n; ++i) {
        for (unsigned j = 1; j <= n; ++j) {
            system.SetParam(i, j, ReadDouble(in));
        }
        system.SetParam(i, 0, ReadDouble(in));
    }
    if (!system.CalcValue()) {
        PrintFailure();
        return 0;
    }
    std::vector<double> x(n);
    for (unsigned i = 1; i <= n; ++i) {
        system.GetX(i, x[i - 1]);
    }
    PrintValues(x);
    return 0;
}

int SolveSparse(std::istream& in) {
    unsigned n = 0;
    std::size_t count = 0;
    in >> n >> count;
    CCalcEquGroupYueDangXiaoQuFa system(n);
    for (std::size_t k = 0; k < count; ++k) {
        unsigned i = 0;
        unsigned j = 0;
        in >> i >> j;
        system.SetParam(i, j, ReadDouble(in));
    }
    if (!system.CalcValue()) {
        PrintFailure();
        return 0;
    }
    std::vector<double> x(n);
    for (unsigned i = 1; i <= n; ++i) {
        if (!system.GetX(i, x[i - 1])) {
            PrintFailure();
            return 0;
        }
    }
    PrintValues(x);
    return 0;
}

std::vector<double> ReadPolynomial(std::istream& in) {
    std::size_t k = 0;
    in >> k;
    std::vector<double> coefficients(k);
    for (double& c : coefficients) {
        c = ReadDouble(in);
    }
    return coefficients;
}

double Horner(const std::vector<double>& coefficients, double x) {
    double value = 0.0;
    for (const double c : coefficients) {
        value = value * x + c;
    }
    return value;
}

class Bisection : public CalcEquationErFenFa {
public:
    Bisection(double start, double step, int count, int max_iter, double eps,
              std::vector<double> coefficients)
        : CalcEquationErFenFa(start, step, count, max_iter, eps),
          coefficients_(std::move(coefficients)) {}
    double CalcFunValue(double x) override { return Horner(coefficients_, x); }

private:
    std::vector<double> coefficients_;
};

class Secant : public CalcEquationXuanQueFa {
public:
    Secant(double x0, double x1, int max_iter, double eps, std::vector<double> coefficients)
        : CalcEquationXuanQueFa(x0, x1, max_iter, eps), coefficients_(std::move(coefficients)) {}
    double CalcFunValue(double x) override { return Horner(coefficients_, x); }

private:
    std::vector<double> coefficients_;
};

class Bracketed : public CalcEquationQuJianChaZhiFa {
public:
    Bracketed(double a, double b, int max_eval, double x_eps, double f_eps,
              std::vector<double> coefficients)
        : CalcEquationQuJianChaZhiFa(a, b, max_eval, x_eps, f_eps),
          coefficients_(std::move(coefficients)) {}
    Bracketed(double start, double step, int count, int max_eval, double x_eps, double f_eps,
              std::vector<double> coefficients)
        : CalcEquationQuJianChaZhiFa(start, step, count, max_eval, x_eps, f_eps),
          coefficients_(std::move(coefficients)) {}
    double CalcFunValue(double x) override { return Horner(coefficients_, x); }

private:
    std::vector<double> coefficients_;
};

template <class Solver> int SolveRoot(Solver&& solver) {
    double x = 0.0;
    if (!solver.ClacValue(x)) {
        PrintFailure();
        return 0;
    }
    PrintValues({x});
    return 0;
}

} // namespace

int main() {
    SetMessageSink([](MessageCode, const wchar_t*, const wchar_t*, void*) {}, nullptr, nullptr,
                   nullptr);
    std::string kind;
    std::cin >> kind;
    if (kind == "dense") {
        return SolveDense<CCalcEquGroupYueDangXiaoQuFa2>(std::cin);
    }
    if (kind == "pivoting") {
        return SolveDense<CCalcEquGroupLieZhuYuanFa>(std::cin);
    }
    if (kind == "sparse") {
        return SolveSparse(std::cin);
    }
    if (kind == "bisect") {
        const double start = ReadDouble(std::cin);
        const double step = ReadDouble(std::cin);
        int count = 0;
        int max_iter = 0;
        std::cin >> count >> max_iter;
        const double eps = ReadDouble(std::cin);
        return SolveRoot(Bisection(start, step, count, max_iter, eps, ReadPolynomial(std::cin)));
    }
    if (kind == "secant") {
        const double x0 = ReadDouble(std::cin);
        const double x1 = ReadDouble(std::cin);
        int max_iter = 0;
        std::cin >> max_iter;
        const double eps = ReadDouble(std::cin);
        return SolveRoot(Secant(x0, x1, max_iter, eps, ReadPolynomial(std::cin)));
    }
    if (kind == "bracketed") {
        const double a = ReadDouble(std::cin);
        const double b = ReadDouble(std::cin);
        int max_eval = 0;
        std::cin >> max_eval;
        const double x_eps = ReadDouble(std::cin);
        const double f_eps = ReadDouble(std::cin);
        return SolveRoot(Bracketed(a, b, max_eval, x_eps, f_eps, ReadPolynomial(std::cin)));
    }
    if (kind == "bracketed-search") {
        const double start = ReadDouble(std::cin);
        const double step = ReadDouble(std::cin);
        int count = 0;
        int max_eval = 0;
        std::cin >> count >> max_eval;
        const double x_eps = ReadDouble(std::cin);
        const double f_eps = ReadDouble(std::cin);
        return SolveRoot(
            Bracketed(start, step, count, max_eval, x_eps, f_eps, ReadPolynomial(std::cin)));
    }
    std::fprintf(stderr, "unknown problem \"%s\"\n", kind.c_str());
    return 2;
}
