# How a program of this project is installed with its manual page:
#
#   hairpin_install_program(<target> <manual page source>)
#
#   Linux    the program in bin/, the page compressed (gzip -9n, as Debian
#            ships pages) in share/man/man1/.
#   Windows  a flat zip: NAME.exe and NAME.txt side by side, the page
#            rendered to plain text with CR LF line ends on the build host.
#
# The rendering runs this file in script mode:
#   cmake -DHAIRPIN_GROFF=<groff> -DHAIRPIN_MANUAL=<page> -DHAIRPIN_TEXT=<txt>
#         -P cmake/programs.cmake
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
set(HAIRPIN_PROGRAMS_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")
# groff is a host program even when the compiler is a cross compiler.
find_program(HAIRPIN_GROFF groff NO_CMAKE_FIND_ROOT_PATH)
find_program(HAIRPIN_GZIP gzip NO_CMAKE_FIND_ROOT_PATH)

# <output> made from <input> by gzip -9n at build time, under target <name>;
# without gzip, <output_variable> names <input> itself.
function(hairpin_gzip name input output output_variable)
  if(NOT HAIRPIN_GZIP)
    set(${output_variable} "${input}" PARENT_SCOPE)
    return()
  endif()
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${HAIRPIN_GZIP}" -9 -n -c "${input}" > "${output}"
    DEPENDS "${input}"
    COMMENT "Compressing ${input}"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS "${output}")
  set(${output_variable} "${output}" PARENT_SCOPE)
endfunction()

function(hairpin_install_program target manual)
  get_filename_component(page_name "${manual}" NAME)
  if(WIN32)
    install(TARGETS ${target}
      RUNTIME DESTINATION .
      # The import library that ENABLE_EXPORTS makes is of no use to a user.
      ARCHIVE DESTINATION lib COMPONENT ${target}_import_library EXCLUDE_FROM_ALL)
    if(NOT HAIRPIN_GROFF)
      message(WARNING "groff not found on the build host: the package will lack ${target}.txt")
      return()
    endif()
    set(text "${PROJECT_BINARY_DIR}/${target}.txt")
    add_custom_command(
      OUTPUT "${text}"
      COMMAND "${CMAKE_COMMAND}" "-DHAIRPIN_GROFF=${HAIRPIN_GROFF}" "-DHAIRPIN_MANUAL=${manual}"
              "-DHAIRPIN_TEXT=${text}" -P "${HAIRPIN_PROGRAMS_SCRIPT}"
      DEPENDS "${manual}" "${HAIRPIN_PROGRAMS_SCRIPT}"
      COMMENT "Rendering the manual page to ${target}.txt"
      VERBATIM)
    add_custom_target(${target}_manual ALL DEPENDS "${text}")
    install(FILES "${text}" DESTINATION .)
  else()
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    hairpin_gzip(${target}_manual "${manual}" "${PROJECT_BINARY_DIR}/${page_name}.gz" page)
    install(FILES "${page}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endfunction()
