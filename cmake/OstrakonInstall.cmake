# What `cmake --install` puts under the prefix, in the GNUInstallDirs folders:
# the public header, the shared library, the CMake package (find_package(
# Ostrakon CONFIG) and the imported target Ostrakon::ostrakon, with its
# version file) and ostrakon.pc for pkg-config.
include(CMakePackageConfigHelpers)
set(package_folder ${CMAKE_INSTALL_LIBDIR}/cmake/Ostrakon)

install(FILES ${PROJECT_SOURCE_DIR}/include/ostrakon/ostrakon.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/ostrakon)
install(TARGETS ostrakon EXPORT OstrakonTargets
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(EXPORT OstrakonTargets NAMESPACE Ostrakon:: DESTINATION ${package_folder})

set(config_folder ${PROJECT_BINARY_DIR}/install-package)
file(WRITE ${config_folder}/OstrakonConfig.cmake "include(\"\${CMAKE_CURRENT_LIST_DIR}/OstrakonTargets.cmake\")\n")
# A 0.x release promises no more than its SONAME does.
write_basic_package_version_file(${config_folder}/OstrakonConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${config_folder}/OstrakonConfig.cmake ${config_folder}/OstrakonConfigVersion.cmake
        DESTINATION ${package_folder})

# The .pc file finds the prefix from its own place, so that an install with
# --prefix, or a moved one, still names the right folders.
file(RELATIVE_PATH OSTRAKON_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" OSTRAKON_PC_TO_PREFIX "${OSTRAKON_PC_TO_PREFIX}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/ostrakon.pc.in ${config_folder}/ostrakon.pc @ONLY)
install(FILES ${config_folder}/ostrakon.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
