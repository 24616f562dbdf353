// The one kind of error this program reports for bad input: a finished one-line message.
#pragma once

#include <stdexcept>
#include <string>

/// \brief Bad input (a file, an expression, a command-line value), described in one line.
///
/// The text is complete ("file:line: what is wrong"); main() prints it after the program's name
/// and exits with status 2.
class InputError : public std::runtime_error {
public:
    explicit InputError(const std::string& message) : std::runtime_error(message) {}
};
