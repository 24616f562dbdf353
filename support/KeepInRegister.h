// Library-internal: keeps a vector that a loop loaded once in a register. Where registers are
// short, GCC folds such a load into every instruction that uses it instead, which loads it once
// per use and leaves a loop bound by its loads. The empty statement changes no bit of the value.
#pragma once

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#define QUENMAR_KEEP_IN_REGISTER(vector) __asm__("" : "+x"(vector))
#else
#define QUENMAR_KEEP_IN_REGISTER(vector) static_cast<void>(vector)
#endif
