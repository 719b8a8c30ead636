# The Debian package, built by `cpack -G DEB` from the installed files.
set(CPACK_PACKAGE_NAME lottopick)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "lottopick developers <lottopick@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "lottopick keeps the draw histories of the Canadian, PowerBall and Texas\n"
  "lotteries in plain text files, takes in each new draw as it is typed, and\n"
  "picks numbers for the next drawing in five ways. Frequency reports and\n"
  "history listings go to a printer: a file, a device or a command.")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION ${CPACK_DEBIAN_PACKAGE_DESCRIPTION})
# Debian's layout for the documentation: a copyright file, a compressed changelog and
# compressed manual pages; see deb_layout.cmake.
set(LOTTOPICK_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb_layout.cmake)
include(CPack)
