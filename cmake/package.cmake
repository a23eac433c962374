# What `cmake --install` puts where, and the Debian package (`cpack -G DEB` in the build
# directory). Included at the end of CMakeLists.txt.

# The manual page shows the version of project().
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/man/quelb.1.in ${CMAKE_CURRENT_BINARY_DIR}/man/quelb.1
               @ONLY)

# The Windows build packs a zip of its own.
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/package_windows.cmake)
  return()
endif()

install(TARGETS quelb RUNTIME DESTINATION bin)
# A stripped install (`cmake --install --strip`, and the package through CPACK_STRIP_FILES)
# also drops the compilers' version notes in .comment, which strip keeps.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/$<TARGET_FILE_NAME:quelb>\"
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"objcopy --remove-section=.comment: \${failed}\")
    endif()
  endif()")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/man/quelb.1 DESTINATION share/man/man1)
# Each shell's own place for completions that come with a program.
install(FILES completions/quelb.bash DESTINATION share/bash-completion/completions
        RENAME quelb)
install(FILES completions/_quelb DESTINATION share/zsh/vendor-completions)
install(FILES completions/quelb.fish DESTINATION share/fish/vendor_completions.d)
install(FILES packaging/copyright DESTINATION share/doc/quelb)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quelb)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Bramblecote Software")
set(CPACK_PACKAGE_CONTACT "Maren Holloway <maren.holloway@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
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
# dpkg-shlibdeps finds the libraries the program is linked with (libstdc++ and unibilium are
# linked in statically); the terminfo database is the essential package ncurses-base's.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# Before CPack builds the package: manual pages compressed, and the files that only a Debian
# package carries, the changelog (compressed, as for a native package) and lintian's overrides.
# `cmake --install` leaves all of this out.
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/debian_files.cmake @ONLY CONTENT [=[
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(readable OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

file(GLOB pages "${root}/share/man/man[1-9]/*.[1-9]")
if(NOT pages)
  message(FATAL_ERROR "no manual page under ${root}/share/man")
endif()
foreach(page IN LISTS pages)
  execute_process(COMMAND gzip -9nf "${page}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${page}: ${failed}")
  endif()
endforeach()

set(changelog "@CMAKE_CURRENT_SOURCE_DIR@/packaging/changelog")
file(STRINGS "${changelog}" latest LIMIT_COUNT 1)
if(NOT latest MATCHES "^quelb \\(${CPACK_PACKAGE_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog begins with \"${latest}\": "
                      "its latest entry must be for version ${CPACK_PACKAGE_VERSION}")
endif()
file(MAKE_DIRECTORY "${root}/share/doc/quelb")
execute_process(COMMAND gzip -9nc "${changelog}"
                OUTPUT_FILE "${root}/share/doc/quelb/changelog.gz" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip ${changelog}: ${failed}")
endif()
file(CHMOD "${root}/share/doc/quelb/changelog.gz" PERMISSIONS ${readable})

file(MAKE_DIRECTORY "${root}/share/lintian/overrides")
file(COPY_FILE "@CMAKE_CURRENT_SOURCE_DIR@/packaging/lintian-overrides"
     "${root}/share/lintian/overrides/quelb")
file(CHMOD "${root}/share/lintian/overrides/quelb" PERMISSIONS ${readable})
]=])
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_BINARY_DIR}/debian_files.cmake)
include(CPack)
