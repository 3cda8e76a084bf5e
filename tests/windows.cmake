# The unit tests as Windows programs (MinGW-w64 cross build), with the
# GoogleTest that googletest.cmake compiles for the cross build.
if(NOT WIN32 OR NOT CMAKE_CROSSCOMPILING)
  return()
endif()

# g++ on glibc always declares the POSIX constants of <cmath> (M_PI_2 ...);
# MinGW's headers do so in strict C++ mode only on request.
target_compile_definitions(unit_tests PRIVATE _USE_MATH_DEFINES)

# The Win32 platform layer on its own, and the program's reports of
# processor exceptions and console events in processes of their own.
add_executable(windows_platform_tests windows/platform_win32_test.cpp)
target_link_libraries(windows_platform_tests PRIVATE hairpin_console hairpin_platform GTest::gtest_main)
gtest_discover_tests(windows_platform_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
