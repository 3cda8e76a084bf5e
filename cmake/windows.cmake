# Settings of the Windows build (MinGW-w64, see cmake/mingw-w64-x86_64.cmake).
# Included by the top-level CMakeLists.txt once its targets exist; the
# native build has nothing to do here.
if(NOT WIN32)
  return()
endif()

# The call-stack listing looks up routines, lines and images with DbgHelp.
target_link_libraries(hairpin_platform PUBLIC dbghelp)
# DbgHelp reads no DWARF 5, the compiler's default; Wine's reads version 4
# (the system's reads none, see the exports below).
foreach(target hairpin_numeric hairpin_platform hairpin_console hairpin_formulas hairpin_session hairpin)
  target_compile_options(${target} PUBLIC -gdwarf-4)
endforeach()

# One self-contained .exe: the C++ runtime, libgcc and winpthread are linked
# in, so a bare Windows machine needs nothing beside it. Every program that
# links the core (the tests too) gets the same runtime.
target_link_options(hairpin_platform INTERFACE -static -static-libgcc -static-libstdc++)
# A program that links no platform (hairpin-sweep) needs them on its own:
# every program of the build is given them.
foreach(program IN LISTS hairpin_programs)
  target_link_options(${program} PRIVATE -static -static-libgcc -static-libstdc++)
endforeach()

# ENABLE_EXPORTS makes the image export its routines, as -rdynamic does on
# Linux: the system's DbgHelp cannot read MinGW's debug information, but it
# reads the export table, which then still names the routines of a listing.
# The import library that CMake asks the linker for is written beside the
# program and is of no further use.
# Only the program's own routines: not those of the static runtime.
target_link_options(hairpin PRIVATE -Wl,--export-all-symbols
  -Wl,--exclude-libs,libstdc++.a:libgcc.a:libgcc_eh.a:libwinpthread.a:libmingwex.a:libmingw32.a)

# Test discovery runs the test programs; under cross-compilation that is done
# through the emulator (Wine) when the tests run, not while building.
if(CMAKE_CROSSCOMPILING)
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
endif()
