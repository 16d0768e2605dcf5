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

# The pkg-config file finds the prefix from its own place (${pcfiledir}), so
# an install tree works wherever it is copied; an absolute library or include
# folder is named as it is.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(TOLVA_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
  set(TOLVA_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
else()
  file(RELATIVE_PATH up "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
  string(REGEX REPLACE "/$" "" up "${up}")
  set(TOLVA_PC_PREFIX "\${pcfiledir}/${up}")
  set(TOLVA_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(TOLVA_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}/TolvaLib")
else()
  set(TOLVA_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}/TolvaLib")
endif()
configure_file(cmake/TolvaLib.pc.in ${CMAKE_CURRENT_BINARY_DIR}/TolvaLib.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/TolvaLib.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
