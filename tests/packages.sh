# What the tests need from Debian: each package with what the stages take
# from it (a command, an absolute path, or python3:MODULE as
# /usr/bin/python3 imports it). Sourced by tests/setup.sh, which installs
# the packages and then checks that every one of those things is there, and
# by tests/packaging/setup_tools.sh, which checks that every tool the
# scripts and the build look up is in this table.
#
#   source tests/packages.sh
#   packages_of_table        ->  g++ clang-14 ... (the first word of each row)
#   missing_from_table       ->  "llvm-ar-14 (llvm-14)" ... for what is not on this machine
#
# One package a row; add what a new stage needs, with its reason.
package_table=(
  # Compilers and the build
  "g++                          g++"
  "clang-14                     clang++-14"
  "llvm-14                      llvm-ar-14 llvm-ranlib-14"   # the WebAssembly build's archiver: GNU ar writes no index wasm-ld reads
  "libclang-rt-14-dev           /usr/lib/llvm-14/lib/clang/14.0.6/lib/linux"   # libFuzzer and the sanitizers' run-time for clang
  "cmake                        cmake ctest"
  "ninja-build                  ninja"
  # Unit tests and benchmarks
  "libgtest-dev                 /usr/include/gtest/gtest.h"
  "googletest                   /usr/src/googletest/googletest/src/gtest-all.cc"   # GoogleTest sources, compiled by the cross builds
  "libbenchmark-dev             /usr/include/benchmark/benchmark.h"
  # Windows build
  "g++-mingw-w64-x86-64-posix   x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-strip x86_64-w64-mingw32-objdump"
  "wine64                       /usr/lib/wine/wine64 /usr/lib/wine/wineserver64"   # taken straight from wine64 where the package wine is not installed
  # Manual page and packages
  "man-db                       man"
  "groff-base                   groff"
  "dpkg-dev                     dpkg-shlibdeps dpkg-buildflags"
  "file                         file"
  "zip                          zip"
  "lintian                      lintian"
  # Exactness references
  "libmpfr-dev                  /usr/include/mpfr.h"
  "python3-mpmath               python3:mpmath"   # log_atan_tables.py: the constants of the extended maths and their check
  # hairpin-sweep and its tests
  "libcli11-dev                 /usr/include/CLI/CLI.hpp"
  "nlohmann-json3-dev           /usr/include/nlohmann/json.hpp"
  "python3-scikit-rf            python3:skrf"
  "librsvg2-bin                 rsvg-convert"
  "nec2c                        nec2c"   # the NEC-2 checks of the loop, the trim and the output reader
  # Benchmarks of a whole session
  "hyperfine                    hyperfine"
  "strace                       strace"
  # The WebAssembly build (cmake/wasi.cmake), run under node:wasi (stage 70)
  "lld-14                       wasm-ld-14"
  "wasi-libc                    /usr/include/wasm32-wasi/stdio.h"
  "libc++-14-dev-wasm32         /usr/lib/wasm32-wasi/libc++.a"
  "libc++abi-14-dev-wasm32      /usr/lib/wasm32-wasi/libc++abi.a"
  "libclang-rt-14-dev-wasm32    /usr/lib/llvm-14/lib/clang/14.0.6/lib/wasi/libclang_rt.builtins-wasm32.a"
  "binaryen                     wasm-opt"   # -Oz, and --asyncify so that the dialogue's reads wait for the page
  "nodejs                       node"   # node:wasi (Node 18, Debian 12's, or later); web/build_page.mjs, puppeteer-core
  # The web page (web/) and its tests in real browsers (tests/web/)
  "chromium                     chromium"   # the page's tests, benchmark and screenshots
  "firefox-esr                  firefox-esr"   # the same tests through WebDriver BiDi
  # Cross builds, run under emulation
  "qemu-user                    qemu-aarch64 qemu-arm qemu-i386 qemu-ppc64le qemu-s390x qemu-riscv64"
  "g++-aarch64-linux-gnu        aarch64-linux-gnu-g++"
  "g++-arm-linux-gnueabihf      arm-linux-gnueabihf-g++"
  "g++-i686-linux-gnu           i686-linux-gnu-g++"
  "g++-powerpc64le-linux-gnu    powerpc64le-linux-gnu-g++"
  "g++-s390x-linux-gnu          s390x-linux-gnu-g++"
  "g++-riscv64-linux-gnu        riscv64-linux-gnu-g++"
)

packages_of_table() {
  local row
  for row in "${package_table[@]}"; do
    printf '%s\n' "${row%% *}"
  done
}

# Each thing of the table this machine lacks, as "THING (PACKAGE)", one a line.
missing_from_table() {
  local row package things thing
  for row in "${package_table[@]}"; do
    read -r package things <<<"$row"
    for thing in $things; do
      case $thing in
        # Debian's scikit-rf 0.15 still names numpy's removed aliases.
        python3:*) /usr/bin/python3 -c "import numpy; numpy.complex, numpy.float, numpy.int = complex, float, int
import ${thing#python3:}" >/dev/null 2>&1 ;;
        /*) [ -e "$thing" ] ;;
        *) command -v "$thing" >/dev/null 2>&1 ;;
      esac || printf '%s (%s)\n' "$thing" "$package"
    done
  done
}
