# quenmar_windows_module(<target> [NAME <name>] [RC <script.rc>...])
#
# Makes the shared (or module) library <target> a module file of the CAD host on Windows: the file is
# <name>.arx, while its export directory names it <name>.dll, the name under which the host and
# the modules that link against it know it. A .def file with a LIBRARY line sets that name (with
# MinGW, -soname does not apply to PE files); the symbols the sources mark for export stay
# exported. The resource scripts given with RC are compiled in (windres with MinGW). NAME
# defaults to QuenmarEquations. Elsewhere than on Windows the target is left as it is.
#
# The import library is named after the target, so that it cannot collide with the one of a
# plain library that shares the module's name.
if(WIN32)
    enable_language(RC)
endif()

function(quenmar_windows_module target)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "NAME" "RC")
    if(ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "quenmar_windows_module: unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
    endif()
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(SHARED|MODULE)_LIBRARY$")
        message(FATAL_ERROR "quenmar_windows_module: ${target} is not a shared or module library")
    endif()
    if(NOT WIN32)
        return()
    endif()
    if(NOT ARG_NAME)
        set(ARG_NAME QuenmarEquations)
    endif()

    set(def "${CMAKE_CURRENT_BINARY_DIR}/${target}.def")
    file(CONFIGURE OUTPUT "${def}" CONTENT "LIBRARY ${ARG_NAME}.dll\n")
    target_sources(${target} PRIVATE "${def}" ${ARG_RC})
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME ${ARG_NAME}
        PREFIX ""
        SUFFIX ".arx"
        ARCHIVE_OUTPUT_NAME ${target})
endfunction()
