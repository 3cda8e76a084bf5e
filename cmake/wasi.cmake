# Builds both programs for WebAssembly (wasm32-wasi) with Debian's clang and
# its WASI C library and C++ run-time, for the offline web page and for
# Node's node:wasi:
#
#   cmake -S . -B build-wasi -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/wasi.cmake
#   cmake --build build-wasi --parallel 2 --target wasm
#
# gives build-wasi/hairpin.wasm and build-wasi/hairpin-sweep.wasm, both
# optimised for size by binaryen's wasm-opt -Oz (the programs as linked are
# build-wasi/hairpin and build-wasi/hairpin-sweep, also WebAssembly).
# Debian packages: clang-14, lld-14, llvm-14 (llvm-ar-14, llvm-ranlib-14),
# wasi-libc, libc++-14-dev-wasm32, libc++abi-14-dev-wasm32, libclang-rt-14-dev-wasm32, binaryen.
#
# The run-time has no exception support: everything is compiled with
# -fno-exceptions, and hairpin-sweep takes its options as JSON through
# cli/web_main.cpp instead of its command line (CLI11 throws). Tests are not
# built here: the stage tests/stages/70-web.sh runs the programs under Node.
#
# Built for size (-Os) unless a build type is given: the page carries both
# modules, and -Os against -O2 makes hairpin-sweep.wasm 39 KB smaller (13 KB
# gzipped) and no slower under node (100,000 points, every output: 0.64-0.67
# s of processor time against 0.63-0.74 s).
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE MinSizeRel CACHE STRING "Build type")
endif()

set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_VERSION 1)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
# Platform/WASI.cmake, which CMake 3.25 does not have.
list(APPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}")

set(HAIRPIN_WASI_TRIPLE wasm32-wasi)
set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_C_COMPILER_TARGET ${HAIRPIN_WASI_TRIPLE})
set(CMAKE_CXX_COMPILER_TARGET ${HAIRPIN_WASI_TRIPLE})

# The archiver and its index. GNU ar writes no symbol index for WebAssembly
# objects, and wasm-ld then refuses the archive ("archive has no index; run
# ranlib to add one"), so LLVM's own are named here rather than left to
# CMake's search, which takes GNU ar where llvm-14 is not installed.
find_program(HAIRPIN_WASI_AR llvm-ar-14)
find_program(HAIRPIN_WASI_RANLIB llvm-ranlib-14)
if(NOT HAIRPIN_WASI_AR OR NOT HAIRPIN_WASI_RANLIB)
  message(FATAL_ERROR "The WebAssembly build needs llvm-ar-14 and llvm-ranlib-14, which were not found: "
                      "install them (Debian: apt-get install llvm-14; bash tests/setup.sh does it)")
endif()
set(CMAKE_AR "${HAIRPIN_WASI_AR}" CACHE FILEPATH "The WebAssembly build's archiver" FORCE)
set(CMAKE_RANLIB "${HAIRPIN_WASI_RANLIB}" CACHE FILEPATH "The WebAssembly build's archive indexer" FORCE)

# A sysroot of the build's own that holds the WASI headers and libraries
# alone. Without one clang looks in the build machine's /usr/include after
# /usr/include/wasm32-wasi, and a host header that the WASI set lacks would
# be compiled for WebAssembly. Its two links lead to Debian's folders:
#   <sysroot>/include/wasm32-wasi -> /usr/include/wasm32-wasi  (C library, libc++ in c++/v1)
#   <sysroot>/lib/wasm32-wasi     -> /usr/lib/wasm32-wasi      (libc.a, libc++.a, crt1)
# Compiler checks configure projects of their own, which read this file
# again and are given the place made by the first.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES HAIRPIN_WASI_SYSROOT)
if(NOT HAIRPIN_WASI_SYSROOT)
  set(HAIRPIN_WASI_SYSROOT "${CMAKE_BINARY_DIR}/wasi-sysroot")
  foreach(folder include lib)
    file(MAKE_DIRECTORY "${HAIRPIN_WASI_SYSROOT}/${folder}")
    file(CREATE_LINK "/usr/${folder}/${HAIRPIN_WASI_TRIPLE}" "${HAIRPIN_WASI_SYSROOT}/${folder}/${HAIRPIN_WASI_TRIPLE}" SYMBOLIC)
  endforeach()
endif()
set(CMAKE_SYSROOT "${HAIRPIN_WASI_SYSROOT}")

set(CMAKE_FIND_ROOT_PATH "${HAIRPIN_WASI_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_C_FLAGS_INIT "-fno-exceptions")
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions")

# The programs run under node (tools/wasi_run.mjs), where a build's own
# programs are started at all.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(HAIRPIN_NODE node)
  if(HAIRPIN_NODE)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${HAIRPIN_NODE};${CMAKE_CURRENT_LIST_DIR}/../tools/wasi_run.mjs")
  endif()
endif()

# The unit tests and benchmarks are the native build's.
set(HAIRPIN_TESTS OFF CACHE STRING "Build the unit and transcript tests (GoogleTest): AUTO, ON or OFF")
set(HAIRPIN_BENCHMARKS OFF CACHE STRING "Build the micro-benchmarks in bench/ (Google Benchmark): AUTO, ON or OFF")
