// Solving single equations: derive from a solver, supply f, call ClacValue.
#include <QuenmarEquations.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// x^2 - 2 = 0 by bisection: search outward from 0 in steps of 1, at most 10 steps each way,
// then halve up to 100 times until |f| <= 1e-12.
class SquareRootOfTwo : public CalcEquationErFenFa {
public:
    SquareRootOfTwo() : CalcEquationErFenFa(0.0, 1.0, 10, 100, 1e-12) {}
    double CalcFunValue(double x) override { return x * x - 2.0; }
};

// cos x - x = 0 by the secant method from 0 and 1.
class CosineFixedPoint : public CalcEquationXuanQueFa {
public:
    CosineFixedPoint() : CalcEquationXuanQueFa(0.0, 1.0, 50, 1e-12) {}
    double CalcFunValue(double x) override { return std::cos(x) - x; }
};

// ln x = -1, where f raises the error flag outside its domain.
class Logarithm : public CalcEquationXuanQueFa {
public:
    Logarithm() : CalcEquationXuanQueFa(3.0, 4.0, 50, 1e-12) {}
    double CalcFunValue(double x) override {
        if (x <= 0.0) {
            SetError();
            return 0.0;
        }
        return std::log(x) + 1.0;
    }
};

void PrintMessage(const wchar_t* text) {
#ifdef _WIN32
    // The C runtime converts %ls to the ANSI code page, which lacks the Chinese characters in most
    // locales and then prints nothing; the text is converted to UTF-8 here instead.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(size > 0 ? static_cast<std::size_t>(size) : 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    std::printf("  library says: %s\n", utf8.c_str());
#else
    std::printf("  library says: %ls\n", text);
#endif
}

void Report(const char* what, CalcEquation& equation) {
    double x = 0.0;
    if (equation.ClacValue(x)) {
        std::printf("%-36s x = %.17g\n", what, x);
    } else {
        std::printf("%-36s failed\n", what);
    }
}

} // namespace

int main() {
#ifdef _WIN32
    // PrintMessage writes UTF-8; a console shows it as such only when told so.
    SetConsoleOutputCP(CP_UTF8);
#else
    // The messages are Chinese; %ls needs a UTF-8 character type to print them.
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
        std::setlocale(LC_CTYPE, "");
    }
#endif
    // Show the library's diagnostics on standard output, next to the results. Without a sink
    // they go to the platform's debug output (standard error on Linux).
    SetDebugOutputSink(&PrintMessage);

    SquareRootOfTwo root2;
    CosineFixedPoint cosine;
    Logarithm logarithm;
    Report("x^2 - 2 = 0 (bisection)", root2);
    Report("cos x - x = 0 (secant)", cosine);
    Report("ln x + 1 = 0 (secant from 3, 4)", logarithm);

    logarithm.ReSetError();
    logarithm.InitData(0.2, 0.5, 50, 1e-12);
    Report("ln x + 1 = 0 (secant from 0.2, 0.5)", logarithm);
    return 0;
}
