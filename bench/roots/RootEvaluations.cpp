// The classic root-finding problems for compare_brentq.py: how many evaluations of f the
// bracketed interpolation solver needs for each, and f itself on request, so that scipy's
// solvers meet exactly the same functions.
//
//   bench_root_evaluations list               name, a and b of every problem, one a line
//   bench_root_evaluations solve XTOL...      name, xtol, evaluations and root for each
//   bench_root_evaluations serve              reads "index x" lines, answers f(x)
//
// Numbers go both ways as C99 hexadecimal floats, so that no digit is lost.
#include "equation/ClassicRootProblems.h"

#include <QuenmarEquations.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

class ProblemEquation : public CalcEquationQuJianChaZhiFa {
public:
    ProblemEquation(const RootProblem& problem, double x_eps)
        : CalcEquationQuJianChaZhiFa(problem.a, problem.b, 10000, x_eps, 0.0), f_(problem.f) {}
    double CalcFunValue(double x) override { return f_(x); }

private:
    const std::function<double(double)>& f_;
};

void Quiet(const wchar_t*) {}

int List(const std::vector<RootProblem>& problems) {
    for (const RootProblem& p : problems) {
        std::printf("%s\t%a\t%a\n", p.name.c_str(), p.a, p.b);
    }
    return 0;
}

int Solve(const std::vector<RootProblem>& problems, int count, char** tolerances) {
    SetDebugOutputSink(&Quiet);
    for (int k = 0; k < count; ++k) {
        const double x_eps = std::strtod(tolerances[k], nullptr);
        for (const RootProblem& p : problems) {
            ProblemEquation equation(p, x_eps);
            double x = 0.0;
            const int result = equation.ClacValue(x);
            std::printf("%s\t%a\t%lld\t%a\t%d\n", p.name.c_str(), x_eps, equation.GetFunCallNum(),
                        x, result);
        }
    }
    return 0;
}

int Serve(const std::vector<RootProblem>& problems) {
    char line[256];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        char* end = nullptr;
        const unsigned long index = std::strtoul(line, &end, 10);
        const double x = std::strtod(end, nullptr);
        if (index >= problems.size()) {
            return 2;
        }
        std::printf("%a\n", problems[index].f(x));
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<RootProblem> problems = ClassicRootProblems();
    if (argc >= 2 && std::strcmp(argv[1], "list") == 0) {
        return List(problems);
    }
    if (argc >= 3 && std::strcmp(argv[1], "solve") == 0) {
        return Solve(problems, argc - 2, argv + 2);
    }
    if (argc == 2 && std::strcmp(argv[1], "serve") == 0) {
        return Serve(problems);
    }
    std::fprintf(stderr, "usage: bench_root_evaluations list | solve XTOL... | serve\n");
    return 2;
}
