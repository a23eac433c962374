# The Windows build's package: `cpack -G ZIP` in the cross build directory makes
# quelb-<version>-win64.zip, whose one folder quelb-<version>-win64 holds quelb.exe, README.txt
# written for Windows users, the manual as text (quelb.txt) and COPYRIGHT.txt: printable ASCII
# with CR LF line ends, as Notepad and `type` show it in any code page. Included from
# cmake/package.cmake, after the manual page is configured.

set(windows_texts ${CMAKE_CURRENT_BINARY_DIR}/windows)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/packaging/windows/README.txt.in
               ${windows_texts}/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/packaging/windows/COPYRIGHT.txt.in
               ${windows_texts}/COPYRIGHT.txt @ONLY NEWLINE_STYLE CRLF)

# The manual page with its Windows text (register W) and without its Linux-only parts, as
# plain ASCII: no overstriking, and no hyphens that break words (HY=0).
find_program(QUELB_GROFF groff REQUIRED)
add_custom_command(
  OUTPUT ${windows_texts}/quelb.txt
  COMMAND ${QUELB_GROFF} -man -Tascii -rW1 -rHY=0 -P-cbou ${CMAKE_CURRENT_BINARY_DIR}/man/quelb.1
          > ${windows_texts}/quelb.ascii
  COMMAND ${CMAKE_COMMAND} -Dinput=${windows_texts}/quelb.ascii
          -Doutput=${windows_texts}/quelb.txt -P ${CMAKE_CURRENT_LIST_DIR}/crlf_text.cmake
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/man/quelb.1 ${CMAKE_CURRENT_LIST_DIR}/crlf_text.cmake
  COMMENT "The manual as Windows text")
add_custom_target(manual_text ALL DEPENDS ${windows_texts}/quelb.txt)

install(TARGETS quelb RUNTIME DESTINATION .)
install(FILES ${windows_texts}/README.txt ${windows_texts}/quelb.txt ${windows_texts}/COPYRIGHT.txt
        DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME quelb)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Bramblecote Software")
set(CPACK_PACKAGE_FILE_NAME quelb-${PROJECT_VERSION}-win64)
# Unpacked anywhere, the zip makes one folder of that name.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
