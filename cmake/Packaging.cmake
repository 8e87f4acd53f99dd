# Desktop integration and the Debian package.
#
# `cmake --install` puts the programs (installed by ui/ and mklist/) and the files a freedesktop desktop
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
# The list files' type, which the menu entry opens, and the description software centres show.
install(FILES ${PROJECT_SOURCE_DIR}/data/velquist-list.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${PROJECT_SOURCE_DIR}/data/velquist.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page and the changelog, compressed as Debian installs them, and the licences
# in Debian's machine-readable copyright format.
function(velquist_gzip source output)
  add_custom_command(OUTPUT ${output}
                     COMMAND gzip -9nc ${source} > ${output}
                     DEPENDS ${source}
                     VERBATIM)
endfunction()
velquist_gzip(${PROJECT_SOURCE_DIR}/data/velquist.1 ${PROJECT_BINARY_DIR}/velquist.1.gz)
velquist_gzip(${PROJECT_SOURCE_DIR}/packaging/changelog ${PROJECT_BINARY_DIR}/changelog.gz)
add_custom_target(velquist_documents ALL
                  DEPENDS ${PROJECT_BINARY_DIR}/velquist.1.gz ${PROJECT_BINARY_DIR}/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/velquist.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(VELQUIST_PACKAGE_MAINTAINER "Velquist developers <velquist@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velquist)
set(CPACK_PACKAGE_VENDOR "Velquist developers")
set(CPACK_PACKAGE_CONTACT "${VELQUIST_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# The long description; the summary above becomes its first line. Read here rather than
# through CPACK_PACKAGE_DESCRIPTION_FILE, which CPack escapes as XML ("&apos;" for "'").
file(READ ${PROJECT_SOURCE_DIR}/packaging/description.txt CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELQUIST_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

# The libraries the program links come from dpkg-shlibdeps. What it cannot see: Qt's X11
# and Wayland platform plugins (without one for the desktop no window opens; on a Wayland
# desktop the window is a native one) and Qt's SVG plugin (the window's icon).
# Recommended: the MIME database, so that file managers know ".spc" files as audio/x-spc;
# the menu cache, which lists the players that declare that type; and xdg-mime, with which
# the user makes one of them the default.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-wayland, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, xdg-utils")

include(CPack)
