# ${PROGRAM} crashes after its first line: it must get that far and then exit with a failure.
execute_process(COMMAND ${EMULATOR} "${PROGRAM}"
    OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT output MATCHES "^about to crash")
    message(FATAL_ERROR "the crashing program did not run:\n${output}${errors}")
endif()
if(status STREQUAL "0")
    message(FATAL_ERROR "a crashing program exited with 0: crashes would pass as successes "
                        "(is a crash debugger on? tools/wine-ctest.sh switches it off)")
endif()
message(STATUS "the crashing program exited with ${status}")
