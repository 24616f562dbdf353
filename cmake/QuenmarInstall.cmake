# Install rules: the library, its headers, a CMake package and a pkg-config file.
include(CMakePackageConfigHelpers)

set(QUENMAR_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/QuenmarEquations")
set(QUENMAR_INSTALL_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}/QuenmarEquations")

# Components: Runtime is what a program needs to run (the shared library, the tools); Development
# adds what building against the library needs.
install(TARGETS QuenmarEquations QuenmarEquationsOverC
    EXPORT QuenmarEquationsTargets
    RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT Runtime
    LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT Runtime
        NAMELINK_COMPONENT Development
    ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT Development
    FILE_SET HEADERS DESTINATION "${QUENMAR_INSTALL_INCLUDEDIR}" COMPONENT Development
    FILE_SET generated_headers DESTINATION "${QUENMAR_INSTALL_INCLUDEDIR}" COMPONENT Development)

install(EXPORT QuenmarEquationsTargets
    NAMESPACE QuenmarEquations::
    DESTINATION "${QUENMAR_INSTALL_CMAKEDIR}"
    COMPONENT Development)

configure_package_config_file(
    "${CMAKE_CURRENT_LIST_DIR}/QuenmarEquationsConfig.cmake.in"
    "${PROJECT_BINARY_DIR}/QuenmarEquationsConfig.cmake"
    INSTALL_DESTINATION "${QUENMAR_INSTALL_CMAKEDIR}")
write_basic_package_version_file(
    "${PROJECT_BINARY_DIR}/QuenmarEquationsConfigVersion.cmake"
    COMPATIBILITY SameMajorVersion)
install(FILES
    "${PROJECT_BINARY_DIR}/QuenmarEquationsConfig.cmake"
    "${PROJECT_BINARY_DIR}/QuenmarEquationsConfigVersion.cmake"
    DESTINATION "${QUENMAR_INSTALL_CMAKEDIR}"
    COMPONENT Development)

# The prefix is found from the .pc file's own place, so that `cmake --install --prefix` works.
file(RELATIVE_PATH QUENMAR_PC_TO_PREFIX "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
configure_file(
    "${CMAKE_CURRENT_LIST_DIR}/quenmar-equations.pc.in"
    "${PROJECT_BINARY_DIR}/quenmar-equations.pc"
    @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/quenmar-equations.pc"
    DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig"
    COMPONENT Development)

# The licence travels with every copy of the library, the runtime alone included.
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION "${CMAKE_INSTALL_DOCDIR}"
    COMPONENT Runtime)
