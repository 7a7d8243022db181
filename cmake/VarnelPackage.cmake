# What other builds use of an installed Varnel: a pkg-config file per library and the CMake
# package (find_package(Varnel), targets varnel::varnel, varnel::varnelui, varnel::morvath,
# varnel::kelvo), both found relative to where they lie, so an installed tree can be moved.
include(CMakePackageConfigHelpers)

set(VARNEL_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Varnel)

# pkg-config files: the prefix is reached from the file's own folder.
file(RELATIVE_PATH VARNEL_PC_TO_PREFIX
  ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" VARNEL_PC_TO_PREFIX "${VARNEL_PC_TO_PREFIX}")
foreach(pc varnel varnelui morvath kelvo)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${pc}.pc.in ${CMAKE_BINARY_DIR}/pkgconfig/${pc}.pc
    @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/pkgconfig/${pc}.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()

install(EXPORT VarnelTargets NAMESPACE varnel:: DESTINATION ${VARNEL_PACKAGE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/VarnelConfig.cmake.in
  ${CMAKE_BINARY_DIR}/VarnelConfig.cmake INSTALL_DESTINATION ${VARNEL_PACKAGE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/VarnelConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/VarnelConfig.cmake
              ${CMAKE_BINARY_DIR}/VarnelConfigVersion.cmake
        DESTINATION ${VARNEL_PACKAGE_DIR})
