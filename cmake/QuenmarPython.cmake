# The Python package quenmar (python/): an interpreter that has numpy, for its tests and its
# install folder, and the install rules, which put the package into the prefix's site-packages
# beside the library (component Python; part of a plain install with QUENMAR_PYTHON=ON).

# The interpreter on PATH may lack numpy (a pyenv or a virtual environment) where the system's
# has it: the first candidate that imports numpy is taken.
if(NOT QUENMAR_PYTHON_EXECUTABLE)
    find_program(quenmar_python_on_path NAMES python3 python NO_CACHE)
    foreach(candidate IN ITEMS "${quenmar_python_on_path}" /usr/bin/python3)
        if(candidate AND EXISTS "${candidate}")
            execute_process(COMMAND "${candidate}" -c "import numpy"
                RESULT_VARIABLE no_numpy OUTPUT_QUIET ERROR_QUIET)
            if(no_numpy EQUAL 0)
                set(QUENMAR_PYTHON_EXECUTABLE "${candidate}" CACHE FILEPATH
                    "Python interpreter with numpy, for the package's tests and install folder")
                break()
            endif()
        endif()
    endforeach()
endif()

set(quenmar_python_version "3")
if(QUENMAR_PYTHON_EXECUTABLE)
    execute_process(COMMAND "${QUENMAR_PYTHON_EXECUTABLE}" -c
            "import sys; print('%d.%d' % sys.version_info[:2])"
        OUTPUT_VARIABLE quenmar_python_version OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
if(WIN32)
    set(quenmar_site_packages "Lib/site-packages")
else()
    set(quenmar_site_packages "${CMAKE_INSTALL_LIBDIR}/python${quenmar_python_version}/site-packages")
endif()
set(QUENMAR_PYTHON_INSTALL_DIR "${quenmar_site_packages}" CACHE STRING
    "Where cmake --install puts the Python package, relative to the prefix")

if(QUENMAR_INSTALL)
    if(QUENMAR_PYTHON)
        set(quenmar_python_in_all "")
    else()
        set(quenmar_python_in_all EXCLUDE_FROM_ALL)
    endif()
    install(DIRECTORY "${PROJECT_SOURCE_DIR}/python/quenmar"
        DESTINATION "${QUENMAR_PYTHON_INSTALL_DIR}"
        COMPONENT Python ${quenmar_python_in_all}
        PATTERN "__pycache__" EXCLUDE)
endif()
