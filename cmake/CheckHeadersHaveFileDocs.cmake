# Fails when a header under HEADER_ROOT has no \file comment: doxygen leaves out the functions,
# macros and types declared outside a class in such a file without any warning.
file(GLOB_RECURSE headers "${HEADER_ROOT}/*.h")
set(missing "")
foreach(header IN LISTS headers)
    file(READ "${header}" text)
    if(NOT text MATCHES "(///|/\\*\\*|//!|\n[ \t]*\\*)[ \t]*[\\\\@]file")
        list(APPEND missing "${header}")
    endif()
endforeach()
if(missing)
    list(JOIN missing "\n  " missing)
    message(FATAL_ERROR "public headers without a \\file comment (their free functions and "
        "macros would be missing from the reference):\n  ${missing}")
endif()
