// The first failure of a write or flush is kept with its errno, since later calls change errno.
#include "StandardOutput.h"
#include "Outcome.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace standard_output {

namespace {

bool failed = false;
int failure_errno = 0;

void Remember(int error) {
    if (!failed) {
        failed = true;
        failure_errno = error;
    }
}

} // namespace

void Write(std::string_view text) {
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) {
        Remember(errno);
    }
}

void Flush() {
    errno = 0;
    std::cout.flush();
    if (!std::cout) {
        Remember(errno);
    }
    errno = 0;
    if (std::fflush(stdout) != 0) {
        Remember(errno);
    }
}

int Finish(int status) {
    Flush();
    if (!failed && std::ferror(stdout) == 0) {
        return status;
    }
    if (failure_errno == EPIPE) {
        return kExitBadInput;
    }
    std::fprintf(stderr, "quenmar-solve: cannot write to standard output: %s\n",
                 failure_errno != 0 ? std::strerror(failure_errno) : "write error");
    return kExitBadInput;
}

} // namespace standard_output
