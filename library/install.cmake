# What `cmake --install` puts under the prefix: the shared library with its
# SONAME link, the public headers, the CMake package (find_package(velquora)
# gives velquora::velquora_cpp) and velquora.pc for pkg-config. Internal
# headers of the layers are never installed. The programs above the library
# add theirs through the two functions below.

include(CMakePackageConfigHelpers)

set(VELQUORA_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/velquora)

# Installs a target into the package: programs to bin (with a run path to the
# library in lib), libraries to lib; each joins the exported targets.
function(velquora_install_target target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
  endif()
  install(TARGETS ${target} EXPORT velquora-targets
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
endfunction()

# Installs the public headers of a folder (its sub-folder velquora/, say)
# into the include directory, keeping their paths below the folder.
function(velquora_install_headers folder)
  install(DIRECTORY ${folder}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.h")
endfunction()

velquora_install_target(velquora_cpp)
velquora_install_headers(${VELQUORA_ROOT}/include)

# The exported targets are written when the build is generated, so targets
# installed later through velquora_install_target are in them too.
install(EXPORT velquora-targets NAMESPACE velquora:: DESTINATION ${VELQUORA_CMAKE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/velquora-config.cmake.in
  ${PROJECT_BINARY_DIR}/velquora-config.cmake INSTALL_DESTINATION ${VELQUORA_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/velquora-config-version.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/velquora-config.cmake ${PROJECT_BINARY_DIR}/velquora-config-version.cmake
  DESTINATION ${VELQUORA_CMAKE_DIR})

# pkg-config: paths relative to the .pc file, so a prefix given to
# `cmake --install --prefix` after configuring still holds.
file(RELATIVE_PATH VELQUORA_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" VELQUORA_PC_TO_PREFIX "${VELQUORA_PC_TO_PREFIX}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/velquora.pc.in ${PROJECT_BINARY_DIR}/velquora.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/velquora.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
