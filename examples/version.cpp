// Which version of the library a program was compiled against: the macros of <QuenmarVersion.h>,
// which <QuenmarEquations.h> includes.
#include <QuenmarEquations.h>

#include <cstdio>
#include <cstring>

#if QUENMAR_VERSION_MAJOR != 1
#error "this program is written for version 1 of QuenmarEquations"
#endif

int main() {
    char numbers[32];
    std::snprintf(numbers, sizeof numbers, "%d.%d.%d", QUENMAR_VERSION_MAJOR, QUENMAR_VERSION_MINOR,
                  QUENMAR_VERSION_PATCH);
    if (std::strcmp(numbers, QUENMAR_VERSION_STRING) != 0 ||
        QUENMAR_VERSION !=
            QUENMAR_VERSION_MAJOR * 10000 + QUENMAR_VERSION_MINOR * 100 + QUENMAR_VERSION_PATCH) {
        std::printf("the version macros disagree: %s, %s\n", numbers, QUENMAR_VERSION_STRING);
        return 1;
    }
    std::printf("QuenmarEquations %s\n", QUENMAR_VERSION_STRING);
    return 0;
}
