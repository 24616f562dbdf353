// quenmar-solve: the library's solvers from the command line.
#include "Demo.h"
#include "InputError.h"
#include "Json.h"
#include "LinearCommand.h"
#include "MessageLog.h"
#include "NumberParser.h"
#include "Outcome.h"
#include "Platform.h"
#include "RootCommand.h"
#include "StandardOutput.h"

#include <CLI/CLI.hpp>
#include <QuenmarEquations.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <limits>
#include <new>
#include <string>
#include <vector>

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
    // Only Ok lets a value out. The other statuses end in an InputError that begins with the
    // option's name, which Run() turns into a one-line message and kExitBadInput.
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
    // For a whole number the two cases need no separate wording, so both leave the switch for the
    // shared message below.
    case ParseStatus::NotFinite:
    case ParseStatus::Malformed:
        break;
    }
    throw InputError(option + ": " + Quote(text) + " is not a whole number");
}

// A count, limit or tolerance: a negative one is refused before any solve.
int ToCount(const std::string& option, const std::string& text, const char* what) {
    // The argument what completes the sentence with the rule that was broken, as in "is negative;
    // an iteration limit is 0 or more". Zero itself is accepted.
    const int value = ToInt(option, text);
    if (value < 0) {
        throw InputError(option + ": " + Quote(text) + " is negative; " + what);
    }
    return value;
}

double ToTolerance(const std::string& option, const std::string& text) {
    const double value = ToDouble(option, text);
    if (value < 0.0) {
        throw InputError(option + ": " + Quote(text) + " is negative; a tolerance is 0 or more");
    }
    return value;
}

// A bound of the program's own check: a tolerance, or "inf" to switch the check off.
double ToBound(const std::string& option, const std::string& text) {
    std::string lower;
    for (const char ch : text) {
        // The cast matters because tolower is undefined for negative values other than EOF, which
        // a plain char can hold for bytes above 127.
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    if (lower == "inf" || lower == "infinity") {
        return std::numeric_limits<double>::infinity();
    }
    const double value = ToDouble(option, text);
    if (value < 0.0) {
        throw InputError(option + ": " + Quote(text) +
                         " is negative; give a bound of 0 or more, or inf to switch the check off");
    }
    return value;
}

// Strings from CLI11, converted once parsing has succeeded.
struct RootArguments {
    // Holds two elements whenever --bracket was given, because the option is declared with
    // expected(2).
    std::vector<std::string> bracket;
    // An empty iter or eps means that the option was not given. The default of ftol is kept as
    // text, so it takes the same path through ToBound() as a typed value.
    std::string start, step, count, x0, x1, iter, eps, ftol = "1e-6";
};

// Expects method and bracket_given to be set already, as they decide which strings are read; the
// strings of the other methods stay untouched. It throws InputError, so Run() calls it inside the
// try block that handles that.
RootOptions ToRootOptions(RootOptions options, const RootArguments& arguments) {
    if (options.bracket_given) {
        options.a = ToDouble("--bracket", arguments.bracket[0]);
        options.b = ToDouble("--bracket", arguments.bracket[1]);
        // The numbers are compared, not the texts, so 1 and 1.0 count as equal. Ends in descending
        // order, such as 2 and 0, pass this check.
        if (options.a == options.b) {
            throw InputError("--bracket: the two ends are equal (" + arguments.bracket[0] +
                             "); an interval needs two different ends");
        }
    } else if (options.method != RootOptions::Method::Secant) {
        options.start = ToDouble("--start", arguments.start);
        options.step = ToDouble("--step", arguments.step);
        // With a step of 0 the search would stay at its start point and could never see a change
        // of sign. A negative step is let through.
        if (options.step == 0.0) {
            throw InputError("--step: " + Quote(arguments.step) +
                             " is zero; the search needs a step other than 0");
        }
        options.count =
            ToCount("--count", arguments.count, "the search needs a number of steps of 0 or more");
    } else {
        options.x0 = ToDouble("--x0", arguments.x0);
        options.x1 = ToDouble("--x1", arguments.x1);
        // Equal points would make f(x1) - f(x0), the divisor of the first secant step, zero.
        if (options.x0 == options.x1) {
            throw InputError("--x0 and --x1 are equal (" + arguments.x0 +
                             "); the secant method needs two different points");
        }
    }
    // Without --iter the value that RootOptions starts with, kDefaultIter, stays in place.
    if (!arguments.iter.empty()) {
        options.iter = ToCount("--iter", arguments.iter, "an iteration limit is 0 or more");
    }
    // The default depends on the method (0 for bracketed interpolation, 1e-12 for the others), so
    // it cannot be preset before the method is known.
    options.eps = arguments.eps.empty() ? RootOptions::DefaultEps(options.method)
                                        : ToTolerance("--eps", arguments.eps);
    options.ftol = ToBound("--ftol", arguments.ftol);
    return options;
}

// "root -- -x+2 --secant ...": what follows "--" is the expression, and the options may come
// after it. CLI11 would take every argument after "--" as positional, so the pair becomes
// --expr=EXPR, which is the same thing said unambiguously.
std::vector<std::string> ExpressionAfterDashes(int argc, char** argv) {
    std::vector<std::string> arguments(argv, argv + argc);
    // The rewrite applies only when root is the first argument; this test also guarantees that
    // begin() + 2 below is a valid position.
    if (arguments.size() < 2 || arguments[1] != "root") {
        return arguments;
    }
    const auto dashes = std::find(arguments.begin() + 2, arguments.end(), "--");
    // With no "--", or with nothing after it, there is no pair to join, and the arguments go to
    // CLI11 unchanged.
    if (dashes == arguments.end() || dashes + 1 == arguments.end()) {
        return arguments;
    }
    *dashes = "--expr=" + *(dashes + 1);
    // The expression now sits in the element before, so its old place is removed: root -- -x+2
    // --secant becomes root --expr=-x+2 --secant, one argument fewer.
    arguments.erase(dashes + 1);
    return arguments;
}

// A table row for options that are declared alike. CLI11 writes through value during the parse, so
// the string it points to must live until then.
struct MethodOption {
    CLI::Option* method;
    const char* name;
    std::string* value;
    const char* help;
};

// CLI11 messages may span lines; this program's errors are one line each.
std::string OneLine(std::string text) {
    // Newlines at the end go first; otherwise the loop below would turn them into trailing spaces.
    // "a\nb\n" becomes "a b".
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

// With --json, bad input is also an object on standard output, for the program that reads it.
int Fail(const std::string& message, bool json) {
    // The same single line serves the JSON object and standard error, so the two cannot differ.
    const std::string line = OneLine(message);
    if (json) {
        JsonWriter writer;
        writer.BeginObject();
        writer.Key("error");
        writer.String(line);
        writer.EndObject();
        standard_output::Write(writer.Text() + "\n");
    }
    // Flushed before the message is written, so that the JSON object precedes it where both
    // streams share a terminal. A failed write does not stop the message; Finish() deals with it
    // later.
    standard_output::Flush();
    std::fprintf(stderr, "quenmar-solve: %s\n", line.c_str());
    return kExitBadInput;
}

// What the command line asks before CLI11 has made sense of it: for messages about it.
struct RawArguments {
    std::string command; // "linear", "root", "demo" or empty
    bool json = false;
};

// Reads the arguments without CLI11, because a parse that fails may stop before it has stored
// --json or recognised the command.
RawArguments Scan(int argc, char** argv) {
    RawArguments raw;
    if (argc > 1) {
        // Only the first argument can name the command. For "--json root" it stays empty, and an
        // error then points to the general help.
        const std::string first = argv[1];
        if (first == "linear" || first == "root" || first == "demo") {
            raw.command = first;
        }
    }
    for (int k = 1; k < argc; ++k) {
        // After "--" the arguments are positional, so a later "--json" is not the flag.
        if (std::strcmp(argv[k], "--") == 0) {
            break;
        }
        raw.json = raw.json || std::strcmp(argv[k], "--json") == 0;
    }
    return raw;
}

// Declares the options, rewrites and parses the arguments, settles what CLI11 cannot check, then
// runs one command. CLI11 keeps references to the local variables given to add_option and
// add_flag, so these must stay alive and in place until the parse is over.
int Run(int argc, char** argv) {
    CLI::App app{"Solves equations with the QuenmarEquations library: a linear system from a "
                 "Matrix Market file, or f(x) = 0 for f given as an expression in x. Without a "
                 "command, runs the demo.",
                 "quenmar-solve"};
    app.set_version_flag("--version", "quenmar-solve " QUENMAR_SOLVE_VERSION);
    // Zero is allowed because a call without a command runs the demo, at the end of this function.
    app.require_subcommand(0, 1);
    app.footer("Results go to standard output; the library's messages, each with a line in "
               "English, and a one-line summary go to standard error.\nExit status: 0 solved "
               "(and the answer checked), 1 not solved or not accurate, 2 bad input or output "
               "that could not be written.");

    LinearOptions linear;
    // These texts hold the defaults, since CLI11 leaves a variable alone when its option is
    // absent. The bound stays a string until ToBound() reads it, which applies this program's
    // number rules and accepts inf.
    std::string solver_name = "auto";
    std::string rhs_path;
    std::string max_residual = "1e-8";
    CLI::App* linear_command =
        app.add_subcommand("linear", "Solve n linear equations read from a Matrix Market file");
    linear_command
        ->add_option("FILE", linear.matrix_path,
                     "Matrix Market file (coordinate or array; real or integer; general, "
                     "symmetric or skew-symmetric; gzip-compressed or not; - for standard "
                     "input): n x n with --rhs, or n x (n + 1) with the right-hand side as its "
                     "last column")
        ->type_name("")
        ->required();
    linear_command
        ->add_option("--solver", solver_name,
                     "auto (the default): sparse for a coordinate file that stores at most 1% of "
                     "the n x n coefficients when the dense matrix would take 8 MB or more (about "
                     "1000 unknowns), or that the dense solver cannot hold; dense otherwise; "
                     "where that one fails or its answer fails the check, pivoting. pivoting: "
                     "LU with row exchanges, with a condition estimate")
        ->check(CLI::IsMember({"auto", "dense", "sparse", "pivoting"}));
    linear_command
        ->add_option("--max-residual", max_residual,
                     "Largest relative residual ||Ax - b|| / (||A|| ||x|| + ||b||) accepted "
                     "(default 1e-8; inf switches the check off)")
        ->type_name("NUMBER");
    std::string min_rcond;
    // The handle is kept because the presence of the option, not its text, decides later whether
    // the limit is set.
    CLI::Option* min_rcond_option =
        linear_command
            ->add_option("--min-rcond", min_rcond,
                         "Smallest reciprocal condition estimate (1-norm) accepted; below it the "
                         "status is 1 (without it, below the machine epsilon only a warning)")
            ->type_name("NUMBER");
    bool no_rcond = false;
    CLI::Option* no_rcond_option = linear_command->add_flag(
        "--no-rcond", no_rcond,
        "Skip the condition estimate of a dense solver's answer (it factorises the system a "
        "second time, with row exchanges)");
    // A limit on the condition estimate has no meaning when the estimate is skipped, so the pair
    // is refused at the parse.
    no_rcond_option->excludes(min_rcond_option);
    CLI::Option* rhs =
        linear_command
            ->add_option("--rhs", rhs_path, "Matrix Market file with the right-hand side, n x 1")
            ->type_name("FILE");
    // A person at a terminal wants the answer soon: every core this process may use, unless
    // told otherwise.
    int threads = static_cast<int>(platform::UsableProcessors());
    // The variable is preset before this call because the help text quotes its value. If --threads
    // is absent, the same value goes to SetSolverThreadCount().
    linear_command
        ->add_option("--threads", threads,
                     "Threads the solvers may use: the dense one from 600 unknowns, the "
                     "pivoting one from 1500, the sparse one where rows fill in (default: the "
                     "processors this process may run on, " +
                         std::to_string(threads) + " here; 1 runs on one)")
        ->type_name("N")
        ->check(CLI::Range(1, std::numeric_limits<int>::max()));
    linear_command->add_flag("--json", linear.json,
                             "Print one JSON object: result, status, x, solver, tried_first, "
                             "residual, rcond, warning, summary, messages, explanations");

    RootOptions root;
    RootArguments root_arguments;
    CLI::App* root_command = app.add_subcommand(
        "root", "Solve f(x) = 0 by bracketed interpolation, bisection or the secant method; f is "
                "an expression in x");
    // Not marked as required, since --expr may take its place. That one of the two was given is
    // checked after the parse.
    CLI::Option* expr_positional =
        root_command
            ->add_option("EXPR", root.expression,
                         "f(x) in muparser's syntax, e.g. 'x^2 - 2', 'x**3 - 2' or 'cos(x) - x', "
                         "with the constants pi and e; put -- before an EXPR that begins with a "
                         "minus sign, or use --expr")
            ->type_name("");
    std::string expr_option;
    CLI::Option* expr_named =
        root_command->add_option("--expr", expr_option, "f(x), as an option: --expr '-x + 2'")
            ->type_name("EXPR");
    expr_positional->excludes(expr_named);
    // The flag selects nothing by itself: the method follows from --bracket or the search options.
    // Given alone, it only changes the error message.
    CLI::Option* bracketed = root_command->add_flag(
        "--bracketed", "Bracketed interpolation (Brent's method), within "
                       "--bracket or after the search; the default when either is given");
    CLI::Option* bisect = root_command->add_flag(
        "--bisect", "Bisection after an outward search for a sign change (--start, --step, "
                    "--count)");
    CLI::Option* secant =
        root_command->add_flag("--secant", "Secant method from two points (--x0, --x1)");
    // excludes() works in both directions, so one call covers a pair, and it returns the option it
    // was called on. The chain in the next statement therefore excludes both others from
    // --bracketed.
    bisect->excludes(secant);
    bracketed->excludes(bisect)->excludes(secant);
    CLI::Option* bracket =
        root_command
            ->add_option("--bracket", root_arguments.bracket,
                         "Bracketed interpolation: the ends of an interval where f changes sign")
            ->type_name("A B")
            ->expected(2);
    bracket->excludes(bisect)->excludes(secant);
    // The search: all three or none, for bisection or bracketed interpolation.
    CLI::Option* search[3];
    // The method member is null here because the search serves two methods, so these options
    // cannot demand one particular flag.
    const MethodOption search_options[] = {
        {nullptr, "--start", &root_arguments.start, "Search: start point"},
        {nullptr, "--step", &root_arguments.step, "Search: step, not 0"},
        {nullptr, "--count", &root_arguments.count, "Search: number of steps on each side"},
    };
    for (int k = 0; k < 3; ++k) {
        const MethodOption& option = search_options[k];
        search[k] = root_command->add_option(option.name, *option.value, option.help)
                        ->type_name(k == 2 ? "INT" : "NUMBER");
        // Bisection has no other source for its interval, so --bisect needs all three. --bracketed
        // gets no such rule, because it may come with --bracket instead.
        bisect->needs(search[k]);
        search[k]->excludes(secant)->excludes(bracket);
    }
    for (int k = 0; k < 3; ++k) {
        for (int j = 0; j < 3; ++j) {
            if (j != k) {
                // needs() works in one direction only, so all six ordered pairs are registered.
                // With --start alone, the parse fails for want of --step and --count.
                search[k]->needs(search[j]);
            }
        }
    }
    const MethodOption secant_options[] = {
        {secant, "--x0", &root_arguments.x0, "Secant: first start point"},
        {secant, "--x1", &root_arguments.x1, "Secant: second start point"},
    };
    for (const MethodOption& option : secant_options) {
        CLI::Option* added =
            root_command->add_option(option.name, *option.value, option.help)->type_name("NUMBER");
        // The need is declared both ways: --secant without --x0 is refused, and so is --x0 without
        // --secant.
        option.method->needs(added);
        added->needs(option.method);
    }
    root_command
        ->add_option("--iter", root_arguments.iter,
                     "Iteration limit: evaluations of f within the interval (bracketed), "
                     "midpoints (bisection), or steps that may fail to converge (secant); "
                     "default 100")
        ->type_name("INT");
    root_command
        ->add_option("--eps", root_arguments.eps,
                     "Tolerance: on the width of the interval, beyond 4 DBL_EPSILON |x| "
                     "(bracketed, default 0: to rounding), on |f(mid)| (bisection, default "
                     "1e-12), on the change of x (secant, default 1e-12)")
        ->type_name("NUMBER");
    root_command
        ->add_option("--ftol", root_arguments.ftol,
                     "Largest |f(x)| accepted for the answer (default 1e-6; inf switches the "
                     "check off)")
        ->type_name("NUMBER");
    root_command->add_flag("--json", root.json,
                           "Print one JSON object: result, status, x, method, fx, evaluations, "
                           "best_x, best_fx, summary, messages, explanations");

    // The returned handle is not kept: neither linear nor root has been parsed then, so control
    // falls through to RunDemo().
    app.add_subcommand("demo", "Run one built-in example of each kind");

    std::vector<std::string> rewritten = ExpressionAfterDashes(argc, argv);
    std::vector<char*> pointers;
    // The pointers refer to the characters inside rewritten, so that vector must not change or go
    // away while argv is in use. It is complete before the first pointer is taken.
    for (std::string& argument : rewritten) {
        pointers.push_back(argument.data());
    }
    argc = static_cast<int>(pointers.size());
    argv = pointers.data();
    // Scans the rewritten arguments, not the original ones. In "root -- -x+2 --json" the "--"
    // would have ended the scan before --json; after the rewrite the flag is found.
    const RawArguments raw = Scan(argc, argv);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // Help and version requests arrive as exceptions derived from ParseError, so they are
        // caught before it. exit() prints their text and returns 0.
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        const std::string help = raw.command.empty() ? "quenmar-solve --help"
                                                     : "quenmar-solve " + raw.command + " --help";
        // Uses raw.json because linear.json and root.json may not be filled in yet when the parse
        // fails.
        return Fail(std::string(e.what()) + " (see " + help + ")", raw.json);
    }

    MessageLog log;
    // At most one command is parsed, so at most one of the two flags can be set; the handlers
    // below need not know which.
    const bool json = linear.json || root.json;
    try {
        if (linear_command->parsed()) {
            // IsMember has limited the name to four words, so the last branch stands for "auto"
            // alone.
            linear.solver = solver_name == "sparse"     ? SolverChoice::Sparse
                            : solver_name == "dense"    ? SolverChoice::Dense
                            : solver_name == "pivoting" ? SolverChoice::Pivoting
                                                        : SolverChoice::Auto;
            linear.max_residual = ToBound("--max-residual", max_residual);
            // Without --min-rcond the member keeps the value LinearOptions gives it, which is how
            // RunLinear() can tell that no limit was asked for.
            if (min_rcond_option->count() != 0) {
                linear.min_rcond = ToBound("--min-rcond", min_rcond);
            }
            linear.estimate_rcond = !no_rcond;
            if (rhs->count() != 0) {
                linear.rhs_path = rhs_path;
            }
            // Set before the solve starts, and only for linear: the root command and the demo
            // return without touching the count.
            SetSolverThreadCount(threads);
            return RunLinear(linear, log);
        }
        if (root_command->parsed()) {
            // The two forms exclude each other, so this assignment cannot overwrite a positional
            // expression.
            if (expr_named->count() != 0) {
                root.expression = expr_option;
            } else if (expr_positional->count() == 0) {
                return Fail("root needs f(x): give EXPR or --expr EXPR (see quenmar-solve root "
                            "--help)",
                            json);
            }
            // One of the three is enough to ask, because they need each other and the parse has
            // refused an incomplete set.
            const bool searching = search[0]->count() != 0;
            // The exclusions leave at most one of these sources, so the order of the tests does
            // not favour a method. The last branch means that no interval, search or pair of
            // points was given.
            if (bisect->count() != 0) {
                root.method = RootOptions::Method::Bisection;
            } else if (secant->count() != 0) {
                root.method = RootOptions::Method::Secant;
            } else if (bracket->count() != 0 || searching) {
                root.method = RootOptions::Method::Bracketed;
                root.bracket_given = bracket->count() != 0;
            } else {
                // CLI11 cannot express "either --bracket or the search", so this is checked here,
                // with wording that depends on whether --bracketed was typed.
                return Fail(bracketed->count() != 0
                                ? "--bracketed needs --bracket A B, or --start, --step and "
                                  "--count for the search (see quenmar-solve root --help)"
                                : "root needs an interval (--bracket A B), a search (--start, "
                                  "--step, --count) or --secant with --x0 and --x1 (see "
                                  "quenmar-solve root --help)",
                            json);
            }
            return RunRoot(ToRootOptions(root, root_arguments), log);
        }
        // Reached both for demo and when no command was given.
        return RunDemo(log);
    } catch (const InputError& e) {
        return Fail(e.what(), json);
    } catch (const std::bad_alloc&) {
        // A system too large for memory ends as a one-line message like other bad input, with the
        // JSON object if it was asked for.
        return Fail("not enough memory", json);
    }
}

} // namespace

int main(int argc, char** argv) {
    // Replaced on both paths below; it starts as a failure, so that a status that was never set
    // could not pass for success.
    int status = kExitBadInput;
    try {
        status = Run(argc, argv);
    } catch (const std::exception& e) {
        // The parsed options went out of scope with Run(), so --json is not known here and the
        // message goes to standard error only.
        status = Fail(std::string("internal error: ") + e.what(), false);
    }
    // Comes last on both paths, so a solve that succeeded still ends with kExitBadInput when its
    // output could not be written.
    return standard_output::Finish(status);
}
