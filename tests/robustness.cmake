# Exactness and robustness: the exhaustive rendering check, the conversion
# oracle and the end-to-end tests with hostile input. The references come
# from glibc's correctly rounded conversions, so all of this is for the
# native POSIX build only.
if(WIN32)
  return()
endif()

add_library(hairpin_references STATIC ${CMAKE_CURRENT_SOURCE_DIR}/exhaustive/references.cpp)
target_include_directories(hairpin_references PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/exhaustive)

# Every single's report field against the reference. The sample (about 47
# million patterns with every edge) runs with the other tests; the full run
# over all 2^32 patterns is registered with -DHAIRPIN_EXHAUSTIVE=ON.
add_executable(format_real_exhaustive ${CMAKE_CURRENT_SOURCE_DIR}/exhaustive/format_real_exhaustive.cpp)
target_link_libraries(format_real_exhaustive PRIVATE hairpin_numeric hairpin_references)
add_test(NAME format_real_sample COMMAND format_real_exhaustive --sample --threads 2)
set_tests_properties(format_real_sample PROPERTIES LABELS exhaustive TIMEOUT 600 RUN_SERIAL ON)
if(HAIRPIN_EXHAUSTIVE)
  add_test(NAME format_real_all COMMAND format_real_exhaustive --all --threads 2)
  set_tests_properties(format_real_all PROPERTIES LABELS exhaustive TIMEOUT 7200 RUN_SERIAL ON)
endif()

# The conversion of number tokens against the oracle.
add_executable(conversion_oracle_tests ${CMAKE_CURRENT_SOURCE_DIR}/unit/conversion_oracle_test.cpp)
target_link_libraries(conversion_oracle_tests PRIVATE hairpin_console hairpin_references GTest::gtest_main)
gtest_discover_tests(conversion_oracle_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)

# The real binary under hostile input.
add_executable(hostile_input_tests
  ${CMAKE_CURRENT_SOURCE_DIR}/e2e/process_runner.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/e2e/hostile_input_test.cpp)
target_compile_definitions(hostile_input_tests PRIVATE
  HAIRPIN_BINARY="$<TARGET_FILE:hairpin>"
  HAIRPIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
# The line bound comes from the program's own header.
target_link_libraries(hostile_input_tests PRIVATE hairpin_console GTest::gtest_main util)
add_dependencies(hostile_input_tests hairpin)
gtest_discover_tests(hostile_input_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
