# Packaging checks in the normal suite: the installed program, the manual
# page and the examples in the documentation. The Debian package and the Windows zip are built and checked by
# tests/stages/60-packages.sh.
if(NOT WIN32)
  find_program(HAIRPIN_BASH bash)
  if(HAIRPIN_BASH)
    set(packaging_scripts "${CMAKE_CURRENT_SOURCE_DIR}/packaging")

    # cmake --install into a temporary prefix, then every golden transcript
    # against the installed program.
    add_test(NAME packaging.installed_program
      COMMAND "${HAIRPIN_BASH}" "${packaging_scripts}/installed_program.sh"
              "${CMAKE_COMMAND}" "${PROJECT_BINARY_DIR}" "${PROJECT_SOURCE_DIR}" "$<TARGET_FILE:hairpin>")
    set_tests_properties(packaging.installed_program PROPERTIES TIMEOUT 120)

    # man --warnings and groff -ww on the manual page; skipped without man.
    add_test(NAME packaging.manual_page
      COMMAND "${HAIRPIN_BASH}" "${packaging_scripts}/manual_page.sh" "${PROJECT_SOURCE_DIR}/man/hairpin.1")
    set_tests_properties(packaging.manual_page PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)

    # The manual page's footer follows the project's version and release date.
    add_test(NAME packaging.manual_version
      COMMAND "${HAIRPIN_BASH}" "${packaging_scripts}/manual_version.sh" "${PROJECT_SOURCE_DIR}/man/hairpin.1"
              "${PROJECT_VERSION}" "${HAIRPIN_RELEASE_DATE}")
    set_tests_properties(packaging.manual_version PROPERTIES TIMEOUT 60)

    # The scripted examples of the manual page and the README, run and compared.
    add_test(NAME packaging.doc_examples
      COMMAND "${HAIRPIN_BASH}" "${packaging_scripts}/doc_examples.sh" "$<TARGET_FILE:hairpin>" "${PROJECT_SOURCE_DIR}")
    set_tests_properties(packaging.doc_examples PROPERTIES TIMEOUT 60)

    # Every tool the scripts and the build look up is brought by a package
    # that tests/setup.sh installs and checks.
    add_test(NAME packaging.setup_tools
      COMMAND "${HAIRPIN_BASH}" "${packaging_scripts}/setup_tools.sh" "${PROJECT_SOURCE_DIR}")
    set_tests_properties(packaging.setup_tools PROPERTIES TIMEOUT 60)
  else()
    message(STATUS "bash not found: the packaging tests are not registered")
  endif()
endif()
