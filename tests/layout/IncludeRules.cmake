# Checks which way the includes run between the library's rooms:
# - the solvers (equation/, equation_group/) never include the host module or its stand-ins;
# - the support room (support/, include/support/) includes nothing of ours above it;
# - a public header includes only public headers.
# Run as: cmake -DSOURCE=<source root> -P IncludeRules.cmake
set(failures "")

function(check_room room forbidden_pattern why)
    file(GLOB_RECURSE files "${SOURCE}/${room}/*.h" "${SOURCE}/${room}/*.cpp")
    foreach(file IN LISTS files)
        file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
        foreach(line IN LISTS lines)
            if(line MATCHES "${forbidden_pattern}")
                file(RELATIVE_PATH name "${SOURCE}" "${file}")
                string(STRIP "${line}" line)
                string(APPEND failures "${name}: ${line} (${why})\n")
            endif()
        endforeach()
    endforeach()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

set(stand_ins "[\"<](host_standins|host)/")
check_room(equation "${stand_ins}" "the solvers do not use the host")
check_room(equation_group "${stand_ins}" "the solvers do not use the host")
check_room(include "${stand_ins}" "public headers do not use the host")
set(above_support "[\"<](host_standins|host|equation|equation_group)/")
check_room(support "${above_support}" "the support room includes nothing above it")
check_room(include/support "${above_support}" "the support room includes nothing above it")

# Public headers: every quoted include names a file under include/ or a generated header.
file(GLOB_RECURSE public "${SOURCE}/include/*.h")
foreach(file IN LISTS public)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" included "${line}")
        if(NOT EXISTS "${SOURCE}/include/${included}" AND NOT included MATCHES "^support/Quenmar[A-Za-z]*\\.h$" AND NOT included MATCHES "^Quenmar[A-Za-z]*\\.h$")
            file(RELATIVE_PATH name "${SOURCE}" "${file}")
            string(APPEND failures "${name}: \"${included}\" is not a public header\n")
        endif()
    endforeach()
endforeach()

if(failures)
    message(FATAL_ERROR "Includes that break the layout's rules:\n${failures}")
endif()
