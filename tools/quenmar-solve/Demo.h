// quenmar-solve demo: one built-in example of each kind of solve.
#pragma once

#include <string>
#include <vector>

/// \brief Solves a built-in linear system with both linear solvers, then three equations with
/// the root command: two that succeed and one where f leaves its domain.
/// \param messages the messages the library has written so far.
/// \returns the exit status: 0 when every example behaved as shown.
int RunDemo(const std::vector<std::string>& messages);
