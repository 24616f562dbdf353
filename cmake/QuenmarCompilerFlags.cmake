# Flags every target of this build gets.
#
# Results are part of the contract bit for bit, so the compiler may neither fuse a multiply and
# an add into one rounding (-ffp-contract=off) nor reassociate (no -ffast-math).
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_compile_options(-Wall -Wextra -ffp-contract=off -fno-fast-math)
elseif(MSVC)
    add_compile_options(/W4 /utf-8 /fp:precise)
endif()
