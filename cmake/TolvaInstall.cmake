include(CMakePackageConfigHelpers)

install(TARGETS TolvaLib EXPORT TolvaLibTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/TolvaLib
    FILES_MATCHING PATTERN "*.h")
install(EXPORT TolvaLibTargets
    NAMESPACE TolvaLib::
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/TolvaLib)

configure_package_config_file(cmake/TolvaLibConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/TolvaLibConfig.cmake
    INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/TolvaLib)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/TolvaLibConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/TolvaLibConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/TolvaLibConfigVersion.cmake
              cmake/TolvaResources.cmake
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/TolvaLib)

# The .pc file finds the prefix from its own folder, so an install with
# "cmake --install --prefix" elsewhere than the configured prefix works too.
file(RELATIVE_PATH TOLVA_PC_TO_PREFIX "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
string(REGEX REPLACE "/$" "" TOLVA_PC_TO_PREFIX "${TOLVA_PC_TO_PREFIX}")
configure_file(cmake/TolvaLib.pc.in ${CMAKE_CURRENT_BINARY_DIR}/TolvaLib.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/TolvaLib.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
