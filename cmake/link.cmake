# Link choices of the native program (ELF, GNU-compatible linker: GCC or
# Clang). A one-case session is over in about a millisecond, most of it
# spent starting the process, so what the dynamic loader has to do decides
# its cost. Measured with bench/session.sh; the figures are in
# bench/README.md.
#
# Always:
# - unused sections are dropped, libraries that nothing refers to are not
#   recorded as needed, and the symbol hash tables are built for fast lookup.
#
# With HAIRPIN_STATIC_CXX_RUNTIME:
# - the C++ run-time and libgcc are linked in, so that the loader maps and
#   relocates only the C library. Loading libstdc++ (its thousands
#   of symbol lookups) is otherwise most of the start-up: about 1.6 million of
#   the 1.8 million instructions of a one-case session, and 0.75 MiB of its
#   2.5 MiB peak resident size. It costs 103 KiB of file (88 KiB stripped).
# - only the program's own routines stay exported, for the routine names of
#   the call-stack listing; the copied run-time's are not, which keeps the
#   dynamic symbol table at about 130 entries instead of 940.
#
# With HAIRPIN_STATIC_LIBM (below): the maths routines come from the static
# archive. Loading libm.so for them cost about 310 KiB of the one-case
# session's peak resident size (1.83 MiB with it, 1.29 MiB without) and
# nothing in file size (the routines replace its import stubs).
#
# With both, the Debian package depends on the C library alone.
#
# Never fully static: a static program has no dynamic symbol table for
# dladdr, and the listing would lose every routine name.
option(HAIRPIN_STATIC_CXX_RUNTIME "Link the C++ run-time and libgcc into the program (faster start)" ON)

if(WIN32 OR APPLE OR HAIRPIN_SANITIZE)
  # Windows has its own (cmake/platform.cmake); the sanitizers bring their
  # own run-time, which must stay shared.
  return()
endif()

target_link_options(hairpin PRIVATE
  -Wl,--gc-sections
  -Wl,--as-needed
  -Wl,-O1)

set(hairpin_hidden_archives "")
if(HAIRPIN_STATIC_CXX_RUNTIME)
  target_link_options(hairpin PRIVATE -static-libstdc++ -static-libgcc)
  list(APPEND hairpin_hidden_archives libstdc++.a libsupc++.a libgcc.a libgcc_eh.a)
endif()

# The maths routines the program calls (the floating-point environment, the
# extended logarithm and arctangent, the square root's error path) are a few
# kilobytes of the C library's static maths archive; the shared libm would be
# mapped and relocated whole for them. Where the archive is an ld script (as
# glibc installs it), the archives it names are linked instead, so that their
# real names can be kept out of the exported symbols.
option(HAIRPIN_STATIC_LIBM "Link the maths routines into the program instead of loading libm (smaller, faster start)" ON)
if(HAIRPIN_STATIC_LIBM)
  find_library(HAIRPIN_LIBM_ARCHIVE NAMES libm.a)
  if(NOT HAIRPIN_LIBM_ARCHIVE)
    message(WARNING "HAIRPIN_STATIC_LIBM: no libm.a found; the program loads the shared libm")
  else()
    file(READ "${HAIRPIN_LIBM_ARCHIVE}" libm_head LIMIT 512)
    set(libm_archives "${HAIRPIN_LIBM_ARCHIVE}")
    if(libm_head MATCHES "GROUP *\\(([^)]*)\\)")
      separate_arguments(libm_archives UNIX_COMMAND "${CMAKE_MATCH_1}")
      list(FILTER libm_archives INCLUDE REGEX "/libm[-.][^/]*\\.a$")
    endif()
    # The start-up floor of bench/ links the maths routines the same way.
    set(HAIRPIN_LIBM_LINK "${libm_archives}")
    foreach(archive IN LISTS libm_archives)
      target_link_libraries(hairpin PRIVATE "${archive}")
      get_filename_component(archive_name "${archive}" NAME)
      list(APPEND hairpin_hidden_archives "${archive_name}")
    endforeach()
  endif()
endif()

if(hairpin_hidden_archives)
  list(JOIN hairpin_hidden_archives ":" hidden)
  target_link_options(hairpin PRIVATE "-Wl,--exclude-libs,${hidden}")
endif()
