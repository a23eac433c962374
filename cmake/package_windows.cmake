# The Windows build's package: `cpack -G ZIP` in the cross build directory makes
# quelb-<version>-win64.zip with quelb.exe, README.md and the manual as plain text (quelb.txt),
# all at the top, for a user to unpack anywhere and run from cmd.exe or a logon script.
# Included from cmake/package.cmake, after the manual page is configured.

find_program(QUELB_GROFF groff REQUIRED)
# Plain UTF-8 text without overstriking, which any editor shows as it stands.
add_custom_command(
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/man/quelb.txt
  COMMAND ${QUELB_GROFF} -man -Tutf8 -P-cbou ${CMAKE_CURRENT_BINARY_DIR}/man/quelb.1
          > ${CMAKE_CURRENT_BINARY_DIR}/man/quelb.txt
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/man/quelb.1
  COMMENT "The manual as plain text")
add_custom_target(manual_text ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/man/quelb.txt)

install(TARGETS quelb RUNTIME DESTINATION .)
install(FILES README.md ${CMAKE_CURRENT_BINARY_DIR}/man/quelb.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME quelb)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Bramblecote Software")
set(CPACK_PACKAGE_FILE_NAME quelb-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
include(CPack)
