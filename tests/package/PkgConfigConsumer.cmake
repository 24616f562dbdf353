# Builds and runs one program with nothing but what pkg-config says about the installed package.
set(ENV{PKG_CONFIG_PATH} "${STAGE}/${LIBDIR}/pkgconfig")
execute_process(COMMAND "${PKG_CONFIG}" --cflags --libs quenmar-equations
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "pkg-config does not know quenmar-equations")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
separate_arguments(extra UNIX_COMMAND "${CXX_FLAGS}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(
    COMMAND "${CXX}" -std=c++17 ${extra} "${SOURCE}" ${flags} "-Wl,-rpath,${STAGE}/${LIBDIR}"
            -o "${WORK}/roots_demo"
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the consumer does not build with pkg-config's flags")
endif()
execute_process(COMMAND "${WORK}/roots_demo" OUTPUT_VARIABLE output RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT output MATCHES "x = 1\\.41421356237")
    message(FATAL_ERROR "the consumer ran wrongly (${status}):\n${output}")
endif()
