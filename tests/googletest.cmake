# GoogleTest for a cross build (Windows with MinGW-w64, other Linux
# architectures with Debian's cross compilers). The system's GoogleTest
# package is built for the build machine only, so GoogleTest is compiled here
# from its sources in /usr/src/googletest (Debian package googletest), with
# the cross compiler and this build's flags and run-time. Gives the targets
# GTest::gtest and GTest::gtest_main, as find_package(GTest) does natively.
if(NOT CMAKE_CROSSCOMPILING)
  return()
endif()

# HAIRPIN_GOOGLETEST_SOURCE is set, and checked, by the top-level CMakeLists.txt.
if(NOT EXISTS ${HAIRPIN_GOOGLETEST_SOURCE}/googletest/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest sources not found in ${HAIRPIN_GOOGLETEST_SOURCE}: "
                      "install the Debian package googletest or set HAIRPIN_GOOGLETEST_SOURCE")
endif()

set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
# HAIRPIN_WERROR is for our code: GoogleTest is compiled without the -Werror
# that the option puts in front of CMAKE_CXX_FLAGS (a directory keeps the
# flags it is added with).
set(hairpin_cxx_flags "${CMAKE_CXX_FLAGS}")
string(REGEX REPLACE "(^| )-Werror( |$)" " " CMAKE_CXX_FLAGS "${CMAKE_CXX_FLAGS}")
add_subdirectory(${HAIRPIN_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
set(CMAKE_CXX_FLAGS "${hairpin_cxx_flags}")

# The names the tests link against, as find_package(GTest) gives them.
foreach(target gtest gtest_main)
  if(NOT TARGET GTest::${target})
    add_library(GTest::${target} ALIAS ${target})
  endif()
endforeach()

# Test discovery runs the test programs; in a cross build that is done
# through the emulator (Wine, qemu-user) when the tests run, not while
# building.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
