// quenmar-solve: the library's solvers from the command line.
#include "Demo.h"
#include "InputError.h"
#include "LinearCommand.h"
#include "MessageLog.h"
#include "NumberParser.h"
#include "Outcome.h"
#include "RootCommand.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <new>
#include <string>

#ifndef QUENMAR_SOLVE_VERSION
#error "QUENMAR_SOLVE_VERSION must be defined by the build"
#endif

namespace {

using numbers::ParseStatus;
using numbers::Quote;

// Numbers on the command line are read as in files: decimal only (CLI11 would take "010" as
// octal 8 and "1e999" as infinity), finite, and within range.
double ToDouble(const std::string& option, const std::string& text) {
    double value = 0.0;
    switch (numbers::ParseDouble(text, value)) {
    case ParseStatus::Ok:
        return value;
    case ParseStatus::OutOfRange:
        throw InputError(option + ": " + Quote(text) + " out of range");
    case ParseStatus::NotFinite:
        throw InputError(option + ": " + Quote(text) + " is not a finite number");
    case ParseStatus::Malformed:
        break;
    }
    throw InputError(option + ": " + Quote(text) + " is not a number");
}

int ToInt(const std::string& option, const std::string& text) {
    int value = 0;
    switch (numbers::ParseInt(text, value)) {
    case ParseStatus::Ok:
        return value;
    case ParseStatus::OutOfRange:
        throw InputError(option + ": " + Quote(text) + " out of range (-2147483648 to 2147483647)");
    case ParseStatus::NotFinite:
    case ParseStatus::Malformed:
        break;
    }
    throw InputError(option + ": " + Quote(text) + " is not a whole number");
}

// Strings from CLI11, converted once parsing has succeeded.
struct RootArguments {
    std::string start, step, count, x0, x1, iter, eps;
};

RootOptions ToRootOptions(RootOptions options, const RootArguments& arguments) {
    if (options.method == RootOptions::Method::Bisection) {
        options.start = ToDouble("--start", arguments.start);
        options.step = ToDouble("--step", arguments.step);
        options.count = ToInt("--count", arguments.count);
    } else {
        options.x0 = ToDouble("--x0", arguments.x0);
        options.x1 = ToDouble("--x1", arguments.x1);
    }
    options.iter = ToInt("--iter", arguments.iter);
    options.eps = ToDouble("--eps", arguments.eps);
    return options;
}

struct MethodOption {
    CLI::Option* method;
    const char* name;
    std::string* value;
    const char* help;
};

// CLI11 messages may span lines; this program's errors are one line each.
std::string OneLine(std::string text) {
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    for (char& c : text) {
        if (c == '\n') {
            c = ' ';
        }
    }
    return text;
}

int Fail(const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "quenmar-solve: %s\n", OneLine(message).c_str());
    return kExitBadInput;
}

int Run(int argc, char** argv) {
    CLI::App app{"Solves equations with the QuenmarEquations library: a linear system from a "
                 "Matrix Market file, or f(x) = 0 for f given as an expression in x. Without a "
                 "command, runs the demo.",
                 "quenmar-solve"};
    app.set_version_flag("--version", "quenmar-solve " QUENMAR_SOLVE_VERSION);
    app.require_subcommand(0, 1);
    app.footer("Results go to standard output, the library's messages to standard error as they "
               "arrive.\nExit status: 0 solved, 1 not solved, 2 bad input.");

    LinearOptions linear;
    std::string solver_name = "dense";
    std::string rhs_path;
    CLI::App* linear_command =
        app.add_subcommand("linear", "Solve n linear equations read from a Matrix Market file");
    linear_command
        ->add_option("FILE", linear.matrix_path,
                     "Matrix Market file (coordinate or array, real, general): n x n with --rhs, "
                     "or n x (n + 1) with the right-hand side as its last column")
        ->type_name("FILE")
        ->required();
    linear_command->add_option("--solver", solver_name, "dense (the default) or sparse")
        ->check(CLI::IsMember({"dense", "sparse"}));
    CLI::Option* rhs =
        linear_command
            ->add_option("--rhs", rhs_path, "Matrix Market file with the right-hand side, n x 1")
            ->type_name("FILE");
    linear_command->add_flag("--json", linear.json,
                             "Print {\"result\", \"x\", \"messages\"} as JSON");

    RootOptions root;
    RootArguments root_arguments;
    CLI::App* root_command = app.add_subcommand(
        "root", "Solve f(x) = 0 by bisection or by the secant method; f is an expression in x");
    root_command
        ->add_option("EXPR", root.expression,
                     "f(x) in muparser's syntax, e.g. 'x^2 - 2' or 'cos(x) - x'; put -- before "
                     "an EXPR that begins with a minus sign")
        ->type_name("EXPR")
        ->required();
    CLI::Option* bisect =
        root_command->add_flag("--bisect", "Bisection after an outward search for a sign change");
    CLI::Option* secant = root_command->add_flag("--secant", "Secant method from two points");
    bisect->excludes(secant);
    // Each method's own options: all of them needed with the method, none without it.
    const MethodOption method_options[] = {
        {bisect, "--start", &root_arguments.start, "Bisection: start point of the search"},
        {bisect, "--step", &root_arguments.step, "Bisection: step of the search"},
        {bisect, "--count", &root_arguments.count, "Bisection: number of steps on each side"},
        {secant, "--x0", &root_arguments.x0, "Secant: first start point"},
        {secant, "--x1", &root_arguments.x1, "Secant: second start point"},
    };
    for (const MethodOption& option : method_options) {
        CLI::Option* added =
            root_command->add_option(option.name, *option.value, option.help)
                ->type_name(option.name == std::string("--count") ? "INT" : "NUMBER");
        option.method->needs(added);
        added->needs(option.method);
    }
    root_command
        ->add_option("--iter", root_arguments.iter,
                     "Iteration limit: midpoints (bisection), or steps that may fail to converge "
                     "(secant)")
        ->type_name("INT")
        ->required();
    root_command
        ->add_option("--eps", root_arguments.eps,
                     "Tolerance: on |f(mid)| (bisection), on the change of x (secant)")
        ->type_name("NUMBER")
        ->required();
    root_command->add_flag("--json", root.json, "Print {\"result\", \"x\", \"messages\"} as JSON");

    app.add_subcommand("demo", "Run one built-in example of each kind");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return Fail(std::string(e.what()) + " (see quenmar-solve --help)");
    }

    const MessageLog log;
    try {
        if (linear_command->parsed()) {
            linear.solver = solver_name == "sparse" ? SolverKind::Sparse : SolverKind::Dense;
            if (rhs->count() != 0) {
                linear.rhs_path = rhs_path;
            }
            return RunLinear(linear, log.Messages());
        }
        if (root_command->parsed()) {
            if (bisect->count() == 0 && secant->count() == 0) {
                return Fail("root needs a method: --bisect or --secant (see quenmar-solve root "
                            "--help)");
            }
            root.method =
                bisect->count() != 0 ? RootOptions::Method::Bisection : RootOptions::Method::Secant;
            return RunRoot(ToRootOptions(root, root_arguments), log.Messages());
        }
        return RunDemo(log.Messages());
    } catch (const InputError& e) {
        return Fail(e.what());
    } catch (const std::bad_alloc&) {
        return Fail("not enough memory");
    }
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        return Fail(std::string("internal error: ") + e.what());
    }
}
