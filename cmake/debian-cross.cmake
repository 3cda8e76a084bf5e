# Cross-builds the Linux program for another Debian architecture with
# Debian's cross compilers, and runs what it builds under qemu-user:
#
#   cmake -S . -B build-x-arm64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/debian-cross.cmake \
#         -DHAIRPIN_DEBIAN_ARCH=arm64
#
# HAIRPIN_DEBIAN_ARCH (or the environment variable of that name) is the
# architecture as dpkg names it:
#
#   arm64    aarch64-linux-gnu-g++          qemu-aarch64
#   armhf    arm-linux-gnueabihf-g++        qemu-arm
#   i386     i686-linux-gnu-g++             qemu-i386
#   ppc64el  powerpc64le-linux-gnu-g++      qemu-ppc64le
#   s390x    s390x-linux-gnu-g++            qemu-s390x
#   riscv64  riscv64-linux-gnu-g++          qemu-riscv64
#
# (Debian packages g++-<triple> and qemu-user.) The target's C library and
# run-time live in /usr/<triple>, which is both the root of every library
# search and the loader prefix qemu is given (-L), so CTest, the test
# discovery and the end-to-end runner start the programs as on the target:
#
#   qemu-<name> -L /usr/<triple> -E LD_LIBRARY_PATH=/lib <program>
#
# LD_LIBRARY_PATH=/lib (below the prefix: /usr/<triple>/lib) keeps the
# target's loader away from the build machine's /etc/ld.so.cache: where that
# names libraries of the target's kind (the i386 C library in /lib32 of an
# amd64 machine with libc6-i386), the loader from the cross root would
# otherwise load them, and a loader and C library from two builds do not go
# together (the i386 program hung in pthread_create).
# The .deb that cpack makes is for that architecture, and its dependencies
# come from the shlibs files of Debian's cross library packages
# (libc6-<arch>-cross names libc6:<arch>).
if(NOT HAIRPIN_DEBIAN_ARCH)
  set(HAIRPIN_DEBIAN_ARCH "$ENV{HAIRPIN_DEBIAN_ARCH}")
endif()
# Compiler checks configure projects of their own, which read this file again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES HAIRPIN_DEBIAN_ARCH)

# architecture  triple  CMAKE_SYSTEM_PROCESSOR  qemu's name
set(hairpin_debian_architectures
  "arm64|aarch64-linux-gnu|aarch64|aarch64"
  "armhf|arm-linux-gnueabihf|armv7l|arm"
  "i386|i686-linux-gnu|i686|i386"
  "ppc64el|powerpc64le-linux-gnu|ppc64le|ppc64le"
  "s390x|s390x-linux-gnu|s390x|s390x"
  "riscv64|riscv64-linux-gnu|riscv64|riscv64")
set(hairpin_debian_row "")
foreach(row IN LISTS hairpin_debian_architectures)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 name)
  if(name STREQUAL "${HAIRPIN_DEBIAN_ARCH}")
    set(hairpin_debian_row "${fields}")
  endif()
endforeach()
if(NOT hairpin_debian_row)
  message(FATAL_ERROR "cmake/debian-cross.cmake: set HAIRPIN_DEBIAN_ARCH to one of "
                      "arm64, armhf, i386, ppc64el, s390x, riscv64 (it is \"${HAIRPIN_DEBIAN_ARCH}\")")
endif()
list(GET hairpin_debian_row 1 HAIRPIN_CROSS_TRIPLE)
list(GET hairpin_debian_row 2 hairpin_processor)
list(GET hairpin_debian_row 3 hairpin_qemu)

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${hairpin_processor})
set(CMAKE_LIBRARY_ARCHITECTURE ${HAIRPIN_CROSS_TRIPLE})

set(CMAKE_C_COMPILER ${HAIRPIN_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${HAIRPIN_CROSS_TRIPLE}-g++)

set(HAIRPIN_CROSS_ROOT /usr/${HAIRPIN_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH ${HAIRPIN_CROSS_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs built here run under qemu-user on the build machine.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(HAIRPIN_QEMU_${hairpin_qemu} qemu-${hairpin_qemu})
  if(HAIRPIN_QEMU_${hairpin_qemu})
    set(CMAKE_CROSSCOMPILING_EMULATOR
        "${HAIRPIN_QEMU_${hairpin_qemu}};-L;${HAIRPIN_CROSS_ROOT};-E;LD_LIBRARY_PATH=/lib")
  endif()
endif()

# The Debian package: its architecture is the target's, not the build
# machine's, and dpkg-shlibdeps finds the target's libraries in the cross root.
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${HAIRPIN_DEBIAN_ARCH})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${HAIRPIN_CROSS_ROOT}/lib)
