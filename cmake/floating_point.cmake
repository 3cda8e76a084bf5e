# 32-bit x86: the double and single arithmetic in SSE2 registers, so that
# every operation rounds once to its own type, as on every other machine.
# The x87 unit, the default there, keeps intermediates in 80-bit registers:
# extra precision where they stay in a register, a second rounding where they
# are stored. (The program then needs a processor with SSE2, Pentium 4 on.)
if(CMAKE_SIZEOF_VOID_P EQUAL 4 AND CMAKE_SYSTEM_PROCESSOR MATCHES "^([iI][3-6]86|[xX]86|x86_64|AMD64|amd64)$")
  add_compile_options(-msse2 -mfpmath=sse)
endif()
