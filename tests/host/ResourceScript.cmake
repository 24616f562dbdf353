# Checks what the module's resources carry: the version block's texts (UTF-16) and translation,
# and the manifest (as written). Either compiles the resource script SCRIPT with WINDRES, or,
# given OBJCOPY and MODULE, reads the resource section of the built module file; OUTPUT is where
# the resources are written.
if(SCRIPT)
    execute_process(COMMAND "${WINDRES}" "${SCRIPT}" -O res -o "${OUTPUT}"
        RESULT_VARIABLE status ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "windres cannot compile ${SCRIPT}:\n${errors}")
    endif()
else()
    file(REMOVE "${OUTPUT}")
    execute_process(COMMAND "${OBJCOPY}" -O binary --only-section=.rsrc "${MODULE}" "${OUTPUT}"
        RESULT_VARIABLE status ERROR_VARIABLE errors)
    if(NOT status EQUAL 0 OR NOT EXISTS "${OUTPUT}")
        message(FATAL_ERROR "objcopy cannot read the resource section of ${MODULE}:\n${errors}")
    endif()
endif()
file(READ "${OUTPUT}" content HEX)

function(hex_of text wide out)
    string(HEX "${text}" hex)
    if(wide)
        string(REGEX REPLACE "(..)" "\\100" hex "${hex}")
    endif()
    set(${out} "${hex}" PARENT_SCOPE)
endfunction()

foreach(text IN ITEMS "Veltra ObjectARX application" "Veltra Application" "1.0.0.1" "080403a8")
    hex_of("${text}" TRUE hex)
    if(NOT content MATCHES "${hex}")
        message(FATAL_ERROR "the compiled resources lack \"${text}\"")
    endif()
endforeach()
# The translation: language 0x0804, code page 936, as two little-endian 16-bit words.
if(NOT content MATCHES "0408a803")
    message(FATAL_ERROR "the compiled resources lack the translation 0x0804, 936")
endif()
foreach(text IN ITEMS "level=\"asInvoker\" uiAccess=\"false\""
                      "name=\"Microsoft.VC90.CRT\" version=\"9.0.21022.8\""
                      "name=\"Microsoft.VC90.MFC\" version=\"9.0.21022.8\""
                      "processorArchitecture=\"amd64\"")
    hex_of("${text}" FALSE hex)
    if(NOT content MATCHES "${hex}")
        message(FATAL_ERROR "the compiled manifest lacks ${text}")
    endif()
endforeach()
