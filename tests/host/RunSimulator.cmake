# Runs the host simulator and checks its exit status and output. REQUIRE and FORBID are lists of
# regular expressions that the output must and must not match. EMULATOR, when set, runs it (Wine
# for the Windows build).
separate_arguments(arguments UNIX_COMMAND "${ARGS}")
execute_process(COMMAND ${EMULATOR} "${SIMULATOR}" ${arguments}
    OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the simulator exited with ${status}:\n${output}${errors}")
endif()
foreach(pattern IN LISTS REQUIRE)
    if(NOT output MATCHES "${pattern}")
        message(FATAL_ERROR "the output does not match '${pattern}':\n${output}")
    endif()
endforeach()
foreach(pattern IN LISTS FORBID)
    if(output MATCHES "${pattern}")
        message(FATAL_ERROR "the output matches '${pattern}':\n${output}")
    endif()
endforeach()
