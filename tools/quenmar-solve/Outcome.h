// The result of one solve, judged, and how this program reports it.
#pragma once

#include <functional>
#include <string>
#include <vector>

class JsonWriter;
class MessageLog;

/// Exit statuses of quenmar-solve.
enum ExitStatus : int {
    kExitSolved = 0,    ///< solved, and the answer passed the program's check
    kExitNotSolved = 1, ///< the solver returned 0, or its answer failed the check
    kExitBadInput = 2,  ///< bad command line, file or expression, not enough memory, or output
                        ///< that could not be written
};

/// \brief What a solve gave and what the program makes of it.
struct Outcome {
    /// The library's result code.
    int result = 0;
    /// The solution, when the library returned 1.
    std::vector<double> x;
    /// The verdict: kExitSolved only when the answer passed the check.
    int status = kExitNotSolved;
    /// One English sentence about the outcome, without the program's name.
    std::string summary;
};

/// \brief Reports \p outcome and returns its status.
///
/// Text: when solved, each value of x on a line of its own with "%.17g" on standard output; the
/// summary on standard error in any case. JSON: one object {"result", "status", "x", the
/// command's own members, "summary", "messages", "explanations"} on standard output, where x is
/// a number (\p scalar) or an array, or null when the library did not solve.
/// \param details writes the command's own members into the object.
int Report(const Outcome& outcome, bool json, bool scalar, const MessageLog& log,
           const std::function<void(JsonWriter&)>& details);

/// The JSON object that Report() prints, without the line break.
std::string OutcomeJson(const Outcome& outcome, bool scalar, const MessageLog& log,
                        const std::function<void(JsonWriter&)>& details);

/// \brief \p value with "%.6g": for residuals, tolerances and values of f in sentences.
std::string Brief(double value);
