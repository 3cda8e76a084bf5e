# The WebAssembly build (cmake/wasi.cmake): how both programs are linked,
# and hairpin.wasm and hairpin-sweep.wasm, the linked modules optimised for
# size by binaryen's wasm-opt, which the web page loads and
# tools/wasi_run.mjs runs. They are built with everything else (target
# `wasm`). Without wasm-opt (Debian: binaryen) the linked modules, which
# run as they are, are all there is, with a one-line note.
if(NOT WASI)
  return()
endif()

# hairpin_programs: from the top-level CMakeLists.txt.
foreach(program ${hairpin_programs})
  # 1 MiB of stack, as the native programs have several (wasm-ld gives 64
  # KiB by default, and an overflow there silently overwrites the data
  # below the stack). The memory grows as the program allocates, up to the
  # 4 GiB a wasm32 memory may have, declared: without a declared maximum,
  # Node 20's V8 corrupted its own heap as hairpin-sweep's memory grew past
  # about 100 MiB (a fatal "Check failed" or a segmentation fault, status 133
  # or 139, from 625,000 points).
  target_link_options(${program} PRIVATE -Wl,-z,stack-size=1048576 -Wl,--max-memory=4294967296)
endforeach()
# hairpin-sweep starts with 1 GiB of memory, which the host reserves and
# fills only as it is touched (a run of the example stays near Node's own
# size): a sweep of 5,000,000 points (about 250 MiB) then grows it never,
# where growing it step by step to that size still crashed Node 20 with the
# maximum declared.
if(TARGET hairpin-sweep)
  target_link_options(hairpin-sweep PRIVATE -Wl,--initial-memory=1073741824)
endif()

find_program(HAIRPIN_WASM_OPT wasm-opt)
if(NOT HAIRPIN_WASM_OPT)
  message(STATUS "No optimised .wasm files: wasm-opt not found (Debian: binaryen); the linked modules run as they are")
  return()
endif()
set(wasm_files "")
foreach(program ${hairpin_programs})
  set(wasm "${PROJECT_BINARY_DIR}/${program}.wasm")
  add_custom_command(
    OUTPUT "${wasm}"
    COMMAND "${HAIRPIN_WASM_OPT}" -Oz --strip-debug --strip-producers "$<TARGET_FILE:${program}>" -o "${wasm}"
    DEPENDS ${program}
    COMMENT "Optimising ${program} into ${program}.wasm"
    VERBATIM)
  list(APPEND wasm_files "${wasm}")
endforeach()
add_custom_target(wasm ALL DEPENDS ${wasm_files})
