# The extended maths against MPFR, an independent reference used by the tests
# alone: the labelled tables and a sample of random arguments in the unit run
# (extended_math_tests), the multiword float's operations against its
# contract (multiword_float_tests), millions of arguments in the exhaustive stage
# (extended_math_exhaustive). Built when MPFR is found. extended_math_digest
# needs no MPFR: run natively and under a cross build's emulator, equal
# digests show the other machine computes the same bits.
add_executable(extended_math_digest numeric/extended_math_digest.cpp)
target_link_libraries(extended_math_digest PRIVATE hairpin_numeric)

if(NOT CMAKE_CROSSCOMPILING)
  # The committed constants are exactly what their generator writes (Debian's
  # python3 with python3-mpmath).
  add_test(NAME log_atan_tables_reproduced
    COMMAND /usr/bin/python3 "${PROJECT_SOURCE_DIR}/src/numeric/log_atan_tables.py" --check)
endif()

find_path(HAIRPIN_MPFR_INCLUDE_DIR mpfr.h)
find_library(HAIRPIN_MPFR_LIBRARY mpfr)
find_library(HAIRPIN_GMP_LIBRARY gmp)
if(HAIRPIN_MPFR_INCLUDE_DIR AND HAIRPIN_MPFR_LIBRARY AND HAIRPIN_GMP_LIBRARY)
  add_library(hairpin_mpfr INTERFACE)
  target_include_directories(hairpin_mpfr INTERFACE "${HAIRPIN_MPFR_INCLUDE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/numeric")
  target_link_libraries(hairpin_mpfr INTERFACE "${HAIRPIN_MPFR_LIBRARY}" "${HAIRPIN_GMP_LIBRARY}")

  add_executable(extended_math_tests numeric/extended_math_test.cpp)
  target_link_libraries(extended_math_tests PRIVATE hairpin_numeric hairpin_mpfr GTest::gtest_main)
  gtest_discover_tests(extended_math_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)

  # The multiword float of the extended maths against its contract.
  add_executable(multiword_float_tests numeric/multiword_float_test.cpp)
  target_link_libraries(multiword_float_tests PRIVATE hairpin_numeric hairpin_mpfr GTest::gtest_main)
  gtest_discover_tests(multiword_float_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)

  add_executable(extended_math_exhaustive numeric/extended_math_exhaustive.cpp)
  target_link_libraries(extended_math_exhaustive PRIVATE hairpin_numeric hairpin_mpfr Threads::Threads)
  add_test(NAME extended_math_sample COMMAND extended_math_exhaustive --count 20000 --threads 2)
  set_tests_properties(extended_math_sample PROPERTIES LABELS exhaustive TIMEOUT 300)
else()
  message(STATUS "MPFR not found (Debian: libmpfr-dev): the extended maths checks against it are left out")
endif()
