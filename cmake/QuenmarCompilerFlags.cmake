# Flags every target of this build gets.
#
# Results are part of the contract bit for bit, so the compiler may neither fuse a multiply and
# an add into one rounding (-ffp-contract=off) nor reassociate (no -ffast-math).
if(MSVC AND CMAKE_CXX_COMPILER_ID STREQUAL "MSVC" AND MSVC_VERSION LESS 1930)
    # Before Visual Studio 2022 (17.0), /fp:precise lets the compiler contract a product and a sum
    # into one fused multiply-add, and no switch turns that off for a whole build.
    message(FATAL_ERROR "QuenmarEquations needs Visual Studio 2022 (MSVC 19.30) or newer: older "
        "compilers may fuse multiply and add under /fp:precise, which changes results.")
endif()

if(CMAKE_CXX_COMPILER_FRONTEND_VARIANT STREQUAL "MSVC" AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # clang-cl: the MSVC switches, and clang's own contraction switch through /clang:.
    add_compile_options(/W4 /utf-8 /fp:precise /clang:-ffp-contract=off)
elseif(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_compile_options(-Wall -Wextra -ffp-contract=off -fno-fast-math)
elseif(MSVC)
    # From 17.0 on, /fp:precise never contracts unless /fp:contract asks for it.
    add_compile_options(/W4 /utf-8 /fp:precise)
endif()
