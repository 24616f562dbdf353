# Reads a file's three registration tables and checks how many entries each holds: every table
# is an 8-byte start marker, one 8-byte slot per entry and an 8-byte end marker, markers zero.
# Pass the expected entry counts as -DARXCOMMA=, -DADSSYMBO=, -DDBXCUSTO=.
file(MAKE_DIRECTORY "${WORK}")
foreach(section ARXCOMMA ADSSYMBO DBXCUSTO)
    set(dump "${WORK}/${section}.bin")
    file(REMOVE "${dump}")
    execute_process(
        COMMAND "${OBJCOPY}" -O binary "--only-section=${section}" "${FILE}" "${dump}"
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT EXISTS "${dump}")
        message(FATAL_ERROR "objcopy cannot read section ${section} of ${FILE}")
    endif()
    file(READ "${dump}" content HEX)
    string(LENGTH "${content}" digits)
    math(EXPR bytes "${digits} / 2")
    math(EXPR expected_bytes "16 + 8 * ${${section}}")
    if(NOT bytes EQUAL expected_bytes)
        message(FATAL_ERROR
            "${section} holds ${bytes} bytes, expected ${expected_bytes} (${${section}} entries)")
    endif()
    # Count the slots that are not zero: the entries.
    set(entries 0)
    math(EXPR last "${digits} - 16")
    foreach(offset RANGE 0 ${last} 16)
        string(SUBSTRING "${content}" ${offset} 16 slot)
        if(NOT slot STREQUAL "0000000000000000")
            math(EXPR entries "${entries} + 1")
        endif()
    endforeach()
    if(NOT entries EQUAL ${section})
        message(FATAL_ERROR "${section} holds ${entries} entries, expected ${${section}}")
    endif()
    message(STATUS "${section}: ${bytes} bytes, ${entries} entries")
endforeach()
