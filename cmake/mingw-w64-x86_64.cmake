# Cross-builds the Windows program (x86-64) with MinGW-w64 on Linux:
#   cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# The posix-threads flavour of the compiler, because the C++ runtime's
# threads and atomics come from winpthread there. Everything is linked
# statically (see cmake/windows.cmake), so the one .exe runs on a bare
# Windows machine without any MinGW DLL beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(HAIRPIN_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${HAIRPIN_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${HAIRPIN_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${HAIRPIN_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${HAIRPIN_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests built here run through Wine on the build machine.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(HAIRPIN_WINE wine)
  if(HAIRPIN_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${HAIRPIN_WINE})
  endif()
endif()

# Static runtime for every program of this build, the test programs too.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
