# The shared library exports the solver classes, the sink API and the host entry points, and
# nothing else of ours.
if(OBJDUMP)
    include("${CMAKE_CURRENT_LIST_DIR}/PeExportTable.cmake")
else()
    execute_process(COMMAND "${NM}" -D -C --defined-only "${LIBRARY}"
        OUTPUT_VARIABLE table RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "nm failed on ${LIBRARY}")
    endif()
endif()
string(REPLACE "\n" ";" lines "${table}")
set(allowed "^(typeinfo( name)? for |vtable for )?(CalcEquation|CCalcEquGroupYueDangXiaoQuFa)")
set(unexpected "")
set(seen_class FALSE)
foreach(line IN LISTS lines)
    # "<address> <type> <name>"; only text and data symbols are exports of ours.
    if(NOT line MATCHES "^[0-9a-f]+ [TDRBVW] (.*)$")
        continue()
    endif()
    set(name "${CMAKE_MATCH_1}")
    # Weak instantiations of standard-library templates keep the default visibility that the
    # standard headers give them; they are not ours.
    if(name MATCHES "^([a-z*& ]+ )?std::")
        continue()
    endif()
    if(name MATCHES "${allowed}")
        set(seen_class TRUE)
    elseif(NOT name MATCHES "^(SetDebugOutputSink|acrxEntryPoint|acrxGetApiVersion)(\\(|$)" AND
           NOT name MATCHES "^(_init|_fini)$")
        string(APPEND unexpected "  ${name}\n")
    endif()
endforeach()
if(NOT seen_class)
    message(FATAL_ERROR "no solver class is exported from ${LIBRARY}")
endif()
if(unexpected)
    message(FATAL_ERROR "unexpected exports from ${LIBRARY}:\n${unexpected}")
endif()
