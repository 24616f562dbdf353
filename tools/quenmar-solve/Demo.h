// quenmar-solve demo: one built-in example of each kind of solve.
#pragma once

class MessageLog;

/// \brief Solves a built-in linear system with both linear solvers, then three equations with
/// the root command: two that succeed and one where f leaves its domain.
/// \param log the library's messages.
/// \returns the exit status: 0 when every example behaved as shown.
int RunDemo(MessageLog& log);
