# The unit tests as Windows programs (MinGW-w64 cross build). The system's
# GoogleTest package is built for the build machine only, so GoogleTest is
# compiled here from its sources in /usr/src/googletest (Debian package
# googletest), with the cross compiler and this build's static runtime.
if(NOT WIN32 OR NOT CMAKE_CROSSCOMPILING)
  return()
endif()

set(HAIRPIN_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for the cross build")
if(NOT EXISTS ${HAIRPIN_GOOGLETEST_SOURCE}/googletest/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest sources not found in ${HAIRPIN_GOOGLETEST_SOURCE}: "
                      "install the Debian package googletest or set HAIRPIN_GOOGLETEST_SOURCE")
endif()

set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
add_subdirectory(${HAIRPIN_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

# Our warning flags are for our code; GoogleTest keeps its own.
foreach(target gtest gtest_main)
  get_target_property(options ${target} COMPILE_OPTIONS)
  if(options)
    list(REMOVE_ITEM options -Werror)
    set_target_properties(${target} PROPERTIES COMPILE_OPTIONS "${options}")
  endif()
endforeach()
# The names the tests link against, as find_package(GTest) gives them.
foreach(target gtest gtest_main)
  if(NOT TARGET GTest::${target})
    add_library(GTest::${target} ALIAS ${target})
  endif()
endforeach()

# g++ on glibc always declares the POSIX constants of <cmath> (M_PI_2 ...);
# MinGW's headers do so in strict C++ mode only on request.
target_compile_definitions(unit_tests PRIVATE _USE_MATH_DEFINES)

# The Win32 platform layer on its own, and the program's reports of
# processor exceptions and console events in processes of their own.
add_executable(windows_platform_tests windows/platform_win32_test.cpp)
target_link_libraries(windows_platform_tests PRIVATE hairpin_console hairpin_platform GTest::gtest_main)
gtest_discover_tests(windows_platform_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
