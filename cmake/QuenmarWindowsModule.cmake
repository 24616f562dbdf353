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
# plain library that shares the module's name. It names the file <name>.arx as the one to import
# from: the Windows loader matches an import against the loaded modules and the files on its
# search path by file name, never by the name in an export directory, so an import of <name>.dll
# would not find the module that the host has loaded (and would bind to a plain library of that
# name instead, where there is one). With MinGW the linker writes the module's exports to a .def
# file and dlltool makes the import library from it; with MSVC, `lib /def: /name:` would do the
# same and is not set up here.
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

    if(MINGW)
        if(NOT CMAKE_DLLTOOL)
            message(FATAL_ERROR "quenmar_windows_module: no dlltool for the import library")
        endif()
        set(exports "${CMAKE_CURRENT_BINARY_DIR}/${target}.exports.def")
        target_link_options(${target} PRIVATE "LINKER:--output-def,${exports}")
        add_custom_command(TARGET ${target} POST_BUILD
            COMMAND "${CMAKE_DLLTOOL}" --input-def "${exports}" --dllname "${ARG_NAME}.arx"
                    --output-lib "$<TARGET_LINKER_FILE:${target}>"
            COMMENT "Import library of ${ARG_NAME}.arx"
            VERBATIM)
    endif()
endfunction()
