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

# The pkg-config file names the prefix given at install time
# (cmake --install --prefix), not only the one chosen at configure time.
install(CODE "
    set(PROJECT_VERSION \"${PROJECT_VERSION}\")
    set(CMAKE_INSTALL_LIBDIR \"${CMAKE_INSTALL_LIBDIR}\")
    set(CMAKE_INSTALL_INCLUDEDIR \"${CMAKE_INSTALL_INCLUDEDIR}\")
    configure_file(\"${CMAKE_CURRENT_SOURCE_DIR}/cmake/TolvaLib.pc.in\"
                   \"${CMAKE_CURRENT_BINARY_DIR}/TolvaLib.pc\" @ONLY)")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/TolvaLib.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
