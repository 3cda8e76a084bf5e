# Install rules and packages.
#
#   cmake --install <build> --prefix <dir>   the program and its manual page
#   cpack --config <build>/CPackConfig.cmake  a .deb (native Linux build) or a
#                                             .zip (Windows build)
#
# The .deb puts the program in /usr/bin and the manual page, compressed, in
# /usr/share/man/man1; its dependencies come from dpkg-shlibdeps. The .zip
# holds hairpin.exe and hairpin.txt, the manual page rendered to plain text
# with CR LF line ends on the build host.
#
# This file also runs in script mode to render that text:
#   cmake -DHAIRPIN_GROFF=<groff> -DHAIRPIN_MANUAL=<hairpin.1>
#         -DHAIRPIN_TEXT=<hairpin.txt> -P cmake/install.cmake
if(CMAKE_SCRIPT_MODE_FILE)
  execute_process(
    COMMAND "${HAIRPIN_GROFF}" -t -man -Tascii -ww -P-c -P-b -P-o -P-u "${HAIRPIN_MANUAL}"
    OUTPUT_VARIABLE text
    ERROR_VARIABLE warnings
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "groff failed on ${HAIRPIN_MANUAL} (status ${status}):\n${warnings}")
  endif()
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE "${HAIRPIN_TEXT}" "${text}")
  return()
endif()

include(GNUInstallDirs)

# The packages' maintainer. example.org is reserved for examples: the
# address reaches nobody, and says so.
set(HAIRPIN_MAINTAINER "The hairpin project <hairpin@example.org>")

set(HAIRPIN_MANUAL_SOURCE "${PROJECT_SOURCE_DIR}/man/hairpin.1")

if(WIN32)
  # A flat zip: the program and its manual side by side.
  install(TARGETS hairpin
    RUNTIME DESTINATION .
    # The import library that ENABLE_EXPORTS makes is of no use to a user.
    ARCHIVE DESTINATION lib COMPONENT hairpin_import_library EXCLUDE_FROM_ALL)

  # Rendered on the build host: groff is a host program even when the
  # compiler is a cross compiler.
  find_program(HAIRPIN_GROFF groff NO_CMAKE_FIND_ROOT_PATH)
  if(HAIRPIN_GROFF)
    set(manual_text "${PROJECT_BINARY_DIR}/hairpin.txt")
    add_custom_command(
      OUTPUT "${manual_text}"
      COMMAND "${CMAKE_COMMAND}" "-DHAIRPIN_GROFF=${HAIRPIN_GROFF}"
              "-DHAIRPIN_MANUAL=${HAIRPIN_MANUAL_SOURCE}" "-DHAIRPIN_TEXT=${manual_text}"
              -P "${CMAKE_CURRENT_LIST_FILE}"
      DEPENDS "${HAIRPIN_MANUAL_SOURCE}" "${CMAKE_CURRENT_LIST_FILE}"
      COMMENT "Rendering the manual page to hairpin.txt"
      VERBATIM)
    add_custom_target(hairpin_manual ALL DEPENDS "${manual_text}")
    install(FILES "${manual_text}" DESTINATION .)
  else()
    message(WARNING "groff not found on the build host: the package will lack hairpin.txt")
  endif()

  # No DLL goes beside it: the program is linked fully statically
  # (cmake/windows.cmake), so it needs only the DLLs of Windows itself.
else()
  install(TARGETS hairpin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  # Debian's manual pages are compressed with gzip -9n; man reads either form.
  find_program(HAIRPIN_GZIP gzip)
  if(HAIRPIN_GZIP)
    set(manual_page "${PROJECT_BINARY_DIR}/hairpin.1.gz")
    add_custom_command(
      OUTPUT "${manual_page}"
      COMMAND "${HAIRPIN_GZIP}" -9 -n -c "${HAIRPIN_MANUAL_SOURCE}" > "${manual_page}"
      DEPENDS "${HAIRPIN_MANUAL_SOURCE}"
      COMMENT "Compressing the manual page"
      VERBATIM)
    add_custom_target(hairpin_manual ALL DEPENDS "${manual_page}")
  else()
    set(manual_page "${HAIRPIN_MANUAL_SOURCE}")
  endif()
  install(FILES "${manual_page}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

  # The licence in Debian's machine-readable form, and the changelog that a
  # Debian package carries, generated from the version and release date of
  # the top-level CMakeLists.txt (its date in RFC 5322 form, which needs
  # the day of the week: Sakamoto's rule).
  install(FILES "${PROJECT_SOURCE_DIR}/packaging/debian/copyright" DESTINATION ${CMAKE_INSTALL_DOCDIR})
  string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" date_valid "${HAIRPIN_RELEASE_DATE}")
  if(NOT date_valid)
    message(FATAL_ERROR "HAIRPIN_RELEASE_DATE '${HAIRPIN_RELEASE_DATE}' is not YYYY-MM-DD")
  endif()
  set(year_text "${CMAKE_MATCH_1}")
  math(EXPR year "${CMAKE_MATCH_1}")
  math(EXPR month "${CMAKE_MATCH_2}")
  math(EXPR day "${CMAKE_MATCH_3}")
  set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR month_index "${month} - 1")
  list(GET month_offsets ${month_index} month_offset)
  if(month LESS 3)
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR weekday "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${month_offset} + ${day}) % 7")
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET weekdays ${weekday} weekday_name)
  list(GET months ${month_index} month_name)
  set(HAIRPIN_CHANGELOG_DATE "${weekday_name}, ${day} ${month_name} ${year_text} 00:00:00 +0000")
  configure_file("${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in" "${PROJECT_BINARY_DIR}/changelog" @ONLY)
  if(HAIRPIN_GZIP)
    # The changelog of a package whose version has no Debian revision.
    set(changelog "${PROJECT_BINARY_DIR}/changelog.gz")
    add_custom_command(
      OUTPUT "${changelog}"
      COMMAND "${HAIRPIN_GZIP}" -9 -n -c "${PROJECT_BINARY_DIR}/changelog" > "${changelog}"
      DEPENDS "${PROJECT_BINARY_DIR}/changelog"
      COMMENT "Compressing the changelog"
      VERBATIM)
    add_custom_target(hairpin_changelog ALL DEPENDS "${changelog}")
    install(FILES "${changelog}" DESTINATION ${CMAKE_INSTALL_DOCDIR})
  endif()
endif()

# Packages.
set(CPACK_PACKAGE_NAME hairpin)
set(CPACK_PACKAGE_VENDOR "the hairpin project")
set(CPACK_PACKAGE_CONTACT "${HAIRPIN_MAINTAINER}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
# The synopsis must not start with the package's name (lintian).
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculator for the hairpin match of a Yagi driven element")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "A console calculator for the hairpin match of a Yagi driven element."
  "From the frequency, the feed line impedance and the feed point resistance"
  "and reactance it reports the reactance a perfect match needs, the hairpin"
  "reactance and its inductance, and the SWR with the reactance as it is."
  "It then designs the hairpin as an elongated U of wire: from the wire"
  "diameter and spacing it gives the line impedance and the loop length."
  "Answers come from the keyboard, or from a file or a pipe in scripts."
  "hairpin-sweep designs the hairpin from an antenna analyzer's impedance"
  "sweep (Touchstone or CSV): the trim of the element, and the SWR across the"
  "band as a table, CSV, JSON, Touchstone and an SVG chart.")
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "hairpin-${PROJECT_VERSION}-win64")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS man-db)
endif()

include(CPack)
