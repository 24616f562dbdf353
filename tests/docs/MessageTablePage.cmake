cmake_minimum_required(VERSION 3.25)
# docs/messages.md (PAGE) must be what PROGRAM prints from the library's table.
execute_process(COMMAND "${PROGRAM}" OUTPUT_VARIABLE printed RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} failed")
endif()
file(READ "${PAGE}" page)
if(NOT page STREQUAL printed)
    message(FATAL_ERROR "${PAGE} differs from the library's table of messages: "
        "run `cmake --build --preset dev --target messages-doc`")
endif()
message(STATUS "${PAGE} is the library's table")
