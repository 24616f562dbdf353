cmake_minimum_required(VERSION 3.25)
# The module exports exactly what the plain library exports, plus acrxEntryPoint and
# acrxGetApiVersion: nothing of the stand-ins it links, nothing of the framework compiled into it.
# In an ELF file a symbol counts as exported when the loader can bind it from outside: defined,
# global or weak, and of default or protected visibility. A PE file (OBJDUMP given instead of
# READELF) exports the names of its export table.
function(exported_names file out)
    if(OBJDUMP)
        set(LIBRARY "${file}")
        include("${CMAKE_CURRENT_LIST_DIR}/../package/PeExportTable.cmake")
        set(names "")
        foreach(name IN LISTS mangled)
            if(NOT name MATCHES "^_Z(T[VIS]|GV)?N?[rVKRO]*(St|9__gnu_cxx)")
                list(APPEND names "${name}")
            endif()
        endforeach()
        list(REMOVE_DUPLICATES names)
        list(SORT names)
        set(${out} "${names}" PARENT_SCOPE)
        return()
    endif()
    execute_process(COMMAND "${READELF}" --dyn-syms --wide "${file}"
        OUTPUT_VARIABLE table RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "readelf failed on ${file}")
    endif()
    string(REPLACE "\n" ";" lines "${table}")
    set(names "")
    foreach(line IN LISTS lines)
        # "Num: Value Size Type Bind Vis Ndx Name"
        if(NOT line MATCHES "^ *[0-9]+: [0-9a-f]+ +[0-9a-fx]+ +([A-Z_]+) +([A-Z_]+) +([A-Z_]+) +([A-Z0-9_]+) +(.*)$")
            continue()
        endif()
        set(type "${CMAKE_MATCH_1}")
        set(bind "${CMAKE_MATCH_2}")
        set(visibility "${CMAKE_MATCH_3}")
        set(section "${CMAKE_MATCH_4}")
        set(name "${CMAKE_MATCH_5}")
        if(section STREQUAL "UND" OR bind STREQUAL "LOCAL" OR type MATCHES "^(SECTION|FILE)$" OR
           NOT visibility MATCHES "^(DEFAULT|PROTECTED)$")
            continue()
        endif()
        # Instantiations of standard-library templates keep the visibility that the standard
        # headers give them; they are not ours. The mangled name tells them apart: a name in std
        # or __gnu_cxx, or the vtable, typeinfo or guard of one.
        if(name MATCHES "^_Z(T[VIS]|GV)?N?[rVKRO]*(St|9__gnu_cxx)" OR
           name MATCHES "^(_init|_fini)$")
            continue()
        endif()
        list(APPEND names "${name}")
    endforeach()
    list(REMOVE_DUPLICATES names)
    list(SORT names)
    set(${out} "${names}" PARENT_SCOPE)
endfunction()

exported_names("${LIBRARY}" library)
exported_names("${MODULE}" module)

if(NOT "_ZTI12CalcEquation" IN_LIST library)
    message(FATAL_ERROR "the library exports no solver class:\n${library}")
endif()
set(expected ${library} acrxEntryPoint acrxGetApiVersion)
list(SORT expected)

set(missing ${expected})
list(REMOVE_ITEM missing ${module})
set(extra ${module})
list(REMOVE_ITEM extra ${expected})
if(missing OR extra)
    # Named as a reader knows them.
    foreach(part missing extra)
        if(CXXFILT AND ${part})
            execute_process(COMMAND "${CXXFILT}" ${${part}} OUTPUT_VARIABLE ${part})
        else()
            list(JOIN ${part} "\n" ${part})
        endif()
        string(REPLACE "\n" "\n  " ${part} "${${part}}")
    endforeach()
    message(FATAL_ERROR "the module's exports differ from the library's and the two entry points\n"
        "missing:\n  ${missing}\nunexpected:\n  ${extra}")
endif()
list(LENGTH module count)
message(STATUS "the module exports ${count} symbols of ours, as expected")
