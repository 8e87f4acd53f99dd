# The Windows program's packages, in the build folder's top: the portable zip (the program and
# a short read-me) and the NSIS installer. `make windows` builds both.

set(VELQUIST_README_FILE ${CMAKE_BINARY_DIR}/packaging/README.txt)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in ${VELQUIST_README_FILE}
               @ONLY NEWLINE_STYLE CRLF)

# The zip: velquist.exe and README.txt at its top.
set(zip_file ${CMAKE_BINARY_DIR}/velquist-${PROJECT_VERSION}-windows-x64.zip)
set(zip_dir ${CMAKE_BINARY_DIR}/packaging/zip)
add_custom_command(OUTPUT ${zip_file}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${zip_dir}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${zip_dir}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:velquist> ${VELQUIST_README_FILE} ${zip_dir}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${zip_file}
  COMMAND ${CMAKE_COMMAND} -E chdir ${zip_dir}
          ${CMAKE_COMMAND} -E tar cf ${zip_file} --format=zip velquist.exe README.txt
  DEPENDS velquist ${VELQUIST_README_FILE} VERBATIM)
add_custom_target(velquist_zip ALL DEPENDS ${zip_file})

# The installer, made by Debian's makensis.
find_program(VELQUIST_MAKENSIS makensis REQUIRED)
set(VELQUIST_INSTALLER_FILE ${CMAKE_BINARY_DIR}/velquist-${PROJECT_VERSION}-setup.exe)
set(VELQUIST_EXE_FILE $<TARGET_FILE:velquist>)
get_target_property(VELQUIST_ICON_FILE velquist VELQUIST_ICON_FILE)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/installer.nsi.in
               ${CMAKE_BINARY_DIR}/packaging/installer.nsi.in @ONLY)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/packaging/installer.nsi
     INPUT ${CMAKE_BINARY_DIR}/packaging/installer.nsi.in)
add_custom_command(OUTPUT ${VELQUIST_INSTALLER_FILE}
  COMMAND ${VELQUIST_MAKENSIS} -V2 -NOCD ${CMAKE_BINARY_DIR}/packaging/installer.nsi
  DEPENDS velquist ${VELQUIST_README_FILE} ${CMAKE_BINARY_DIR}/packaging/installer.nsi VERBATIM)
add_custom_target(velquist_installer ALL DEPENDS ${VELQUIST_INSTALLER_FILE})
