# The shared library exports the solver classes, the sink API and the thread count, and nothing
# else of ours.
#
# Names are filtered while still mangled: instantiations of standard-library templates keep the
# visibility the standard headers give them, and their mangled names say so (a name in std or
# __gnu_cxx, or the vtable, typeinfo or guard of one), whatever the compiler prints before them.
if(OBJDUMP)
    include("${CMAKE_CURRENT_LIST_DIR}/PeExportTable.cmake")
else()
    execute_process(COMMAND "${NM}" -D --defined-only "${LIBRARY}"
        OUTPUT_VARIABLE table RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "nm failed on ${LIBRARY}")
    endif()
    string(REPLACE "\n" ";" lines "${table}")
    set(mangled "")
    foreach(line IN LISTS lines)
        # "<address> <type> <name>"; only text and data symbols are exports of ours.
        if(line MATCHES "^[0-9a-f]+ [TDRBVW] (.*)$")
            list(APPEND mangled "${CMAKE_MATCH_1}")
        endif()
    endforeach()
endif()

set(ours "")
foreach(name IN LISTS mangled)
    if(NOT name MATCHES "^_Z(T[VIS]|GV)?N?[rVKRO]*(St|9__gnu_cxx)" AND
       NOT name MATCHES "^(_init|_fini)$")
        list(APPEND ours "${name}")
    endif()
endforeach()
if(NOT ours)
    message(FATAL_ERROR "${LIBRARY} exports nothing of ours")
endif()
execute_process(COMMAND "${CXXFILT}" ${ours} OUTPUT_VARIABLE demangled RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "c++filt failed")
endif()
string(REPLACE "\n" ";" demangled "${demangled}")

set(allowed "^(typeinfo( name)? for |vtable for )?(CalcEquation|CCalcEquGroupYueDangXiaoQuFa)")
set(unexpected "")
set(seen_class FALSE)
foreach(name IN LISTS demangled)
    if(name STREQUAL "")
        continue()
    elseif(name MATCHES "${allowed}")
        set(seen_class TRUE)
    elseif(NOT name MATCHES "^(SetDebugOutputSink|SetSolverThreadCount)\\(")
        string(APPEND unexpected "  ${name}\n")
    endif()
endforeach()
if(NOT seen_class)
    message(FATAL_ERROR "no solver class is exported from ${LIBRARY}")
endif()
if(unexpected)
    message(FATAL_ERROR "unexpected exports from ${LIBRARY}:\n${unexpected}")
endif()
