# Desktop integration and the Debian package.
#
# `cmake --install` puts the program (installed by ui/) and the files a freedesktop desktop
# looks for under the prefix: the menu entry and the icon here, and the audio/x-spc file
# type that lets the desktop find the user's SPC player (installed by platform/linux/).
# `cpack` (or `make package`) wraps the same files in a .deb.

if(WIN32)
  return()
endif()

install(FILES ${PROJECT_SOURCE_DIR}/data/velquist.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/velquist.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(VELQUIST_PACKAGE_MAINTAINER "Velquist developers <velquist@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velquist)
set(CPACK_PACKAGE_VENDOR "Velquist developers")
set(CPACK_PACKAGE_CONTACT "${VELQUIST_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# The long description; the summary above becomes its first line.
set(CPACK_PACKAGE_DESCRIPTION_FILE ${PROJECT_SOURCE_DIR}/packaging/description.txt)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELQUIST_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

# The libraries the program links come from dpkg-shlibdeps. What it cannot see: Qt's X11
# platform plugin (without it no window opens) and Qt's SVG plugin (the window's icon).
# Recommended: the MIME database, so that file managers know ".spc" files as audio/x-spc;
# the menu cache, which lists the players that declare that type; and xdg-mime, with which
# the user makes one of them the default.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, xdg-utils")

include(CPack)
