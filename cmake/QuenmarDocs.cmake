# The API reference: `docs` runs doxygen over the public headers, and fails on any warning.
find_package(Doxygen REQUIRED doxygen)

set(QUENMAR_DOCS_OUTPUT "${PROJECT_BINARY_DIR}/docs")
configure_file("${PROJECT_SOURCE_DIR}/docs/Doxyfile.in" "${QUENMAR_DOCS_OUTPUT}/Doxyfile" @ONLY)

file(GLOB_RECURSE quenmar_public_headers CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/include/*.h")
add_custom_command(
    OUTPUT "${QUENMAR_DOCS_OUTPUT}/html/index.html"
    COMMAND "${CMAKE_COMMAND}" "-DHEADER_ROOT=${PROJECT_SOURCE_DIR}/include"
            -P "${CMAKE_CURRENT_LIST_DIR}/CheckHeadersHaveFileDocs.cmake"
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${QUENMAR_DOCS_OUTPUT}/html"
    COMMAND Doxygen::doxygen "${QUENMAR_DOCS_OUTPUT}/Doxyfile"
    DEPENDS
        "${QUENMAR_DOCS_OUTPUT}/Doxyfile"
        "${PROJECT_SOURCE_DIR}/docs/api-main-page.md"
        "${PROJECT_BINARY_DIR}/generated/QuenmarVersion.h"
        "${CMAKE_CURRENT_LIST_DIR}/CheckHeadersHaveFileDocs.cmake"
        ${quenmar_public_headers}
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    COMMENT "API reference: ${QUENMAR_DOCS_OUTPUT}/html/index.html"
    VERBATIM)
add_custom_target(docs ALL DEPENDS "${QUENMAR_DOCS_OUTPUT}/html/index.html")
