// The result of one solve, and how this program reports it.
#pragma once

#include <string>
#include <vector>

/// Exit statuses of quenmar-solve.
enum ExitStatus : int {
    kExitSolved = 0,    ///< the solver returned 1
    kExitNotSolved = 1, ///< the solver returned 0
    kExitBadInput = 2,  ///< bad command line, file or expression, or not enough memory
};

/// \brief What a solve gave: the library's result code and, when it is 1, the solution.
struct Outcome {
    int result = 0;
    std::vector<double> x;
};

/// \brief Reports \p outcome on standard output and returns the exit status.
///
/// Text: each value of x on a line of its own with "%.17g"; a failure prints nothing there and
/// "quenmar-solve: not solved" on standard error. JSON: one object
/// {"result":R,"x":X,"messages":[...]}, where X is a number (\p scalar) or an array, or null
/// when the solve failed.
/// \param messages the library's messages during the solve, in UTF-8.
int Report(const Outcome& outcome, bool json, bool scalar,
           const std::vector<std::string>& messages);

/// The JSON object that Report() prints, without the line break.
std::string OutcomeJson(const Outcome& outcome, bool scalar,
                        const std::vector<std::string>& messages);
