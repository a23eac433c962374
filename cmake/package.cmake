# What `cmake --install` puts where, and the Debian package (`cpack -G DEB` in the build
# directory). Included at the end of CMakeLists.txt.
install(TARGETS quelb RUNTIME DESTINATION bin)
install(FILES man/quelb.1 DESTINATION share/man/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quelb)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Bramblecote Software")
set(CPACK_PACKAGE_CONTACT "Maren Holloway <maren.holloway@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "run a command only on the days of a schedule")
set(CPACK_PACKAGE_DESCRIPTION
  "quelb reads today's date, works out the weekday and runs a command through\n\
the shell only when the day matches a schedule: a weekday name or digit, a\n\
seven-letter Y/N mask of the weekdays, or a day of the month. On other days\n\
it prints why the command is not run. It is meant for login scripts,\n\
crontabs and shell scripts; it draws its output in colour on a terminal and\n\
writes plain text when the output is redirected.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps finds the libraries the program is linked with (libstdc++ is linked in
# statically); terminfo, loaded only when output is a terminal, is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libtinfo6")
# Manual pages in a Debian package are compressed; `cmake --install` leaves them as they are.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/compress_man_pages.cmake [=[
file(GLOB_RECURSE pages "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/man/man[1-9]/*.[1-9]")
if(NOT pages)
  message(FATAL_ERROR "no manual page under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(page IN LISTS pages)
  execute_process(COMMAND gzip -9nf "${page}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${page}: ${failed}")
  endif()
endforeach()
]=])
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_BINARY_DIR}/compress_man_pages.cmake)
include(CPack)
