// Writes a line, then crashes with an access violation.
#include <cstdio>

int main(int argc, char** argv) {
    std::puts("about to crash");
    std::fflush(stdout);
    // Not a null pointer the compiler could prove and fold away: argv[argc] is null by rule.
    volatile int* target = reinterpret_cast<volatile int*>(argv[argc]);
    *target = argc;
    return 0;
}
