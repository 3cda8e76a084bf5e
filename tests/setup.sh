#!/usr/bin/env bash
# Installs what the tests need and this machine lacks (Debian and Ubuntu),
# so that `bash tests/setup.sh && bash tests/run_all.sh` works on a fresh
# machine with nothing but git. Quick and silent when everything is there;
# otherwise it names the missing packages, runs apt-get update and installs
# them without questions, as root or through sudo.
#
# Elsewhere it only lists what it would install: the stages whose tools are
# missing say "skipped".
#
# One package a line below; add what a new stage needs, with its reason.
set -euo pipefail

packages=(
  # Compilers and the build
  g++
  clang-14
  libclang-rt-14-dev          # libFuzzer and the sanitizers' run-time for clang
  cmake
  ninja-build
  # Unit tests and benchmarks
  libgtest-dev
  googletest                  # GoogleTest sources, compiled by the cross builds
  libbenchmark-dev
  # Windows build
  g++-mingw-w64-x86-64-posix
  wine64
  # Manual page and packages
  man-db
  groff-base
  dpkg-dev                    # dpkg-shlibdeps, dpkg-buildflags
  file
  zip
  lintian
  # Exactness references
  libmpfr-dev
  python3-mpmath              # log_atan_tables.py: the constants of the extended maths and their check
  # hairpin-sweep and its tests
  libcli11-dev
  nlohmann-json3-dev
  python3-scikit-rf
  librsvg2-bin
  nec2c                       # nec_loop_check.py, nec_output_check.py, make_nec_fixtures.py: NEC-2
  # Benchmarks of a whole session
  hyperfine
  strace
  # The WebAssembly build (cmake/wasi.cmake), run under node:wasi (stage 70)
  lld-14                      # wasm-ld
  wasi-libc
  libc++-14-dev-wasm32
  libc++abi-14-dev-wasm32
  libclang-rt-14-dev-wasm32   # the compiler's run-time for wasm32
  binaryen                    # wasm-opt: -Oz, and --asyncify so that the dialogue's reads wait for the page
  nodejs                      # node:wasi (Node 18, Debian 12's, or later) runs them; web/build_page.mjs, puppeteer-core
  # The web page (web/) and its tests in real browsers (tests/web/)
  chromium                    # the page's tests, benchmark and screenshots
  firefox-esr                 # the same tests through WebDriver BiDi
  # Cross builds, run under emulation
  qemu-user
  g++-aarch64-linux-gnu
  g++-arm-linux-gnueabihf
  g++-i686-linux-gnu
  g++-powerpc64le-linux-gnu
  g++-s390x-linux-gnu
  g++-riscv64-linux-gnu
)

# npm comes with Debian's nodejs as a package of its own, and within other
# builds of nodejs: asked for only where the command is missing.
command -v npm >/dev/null 2>&1 || packages+=(npm)

source "$(dirname "$0")/../tools/apt_install.sh"
install_missing_packages setup

# The page's JavaScript packages (xterm, esbuild; the tests' puppeteer-core and axe-core), exactly as
# web/package-lock.json pins them; again only when the lock file changed.
web="$(dirname "$0")/../web"
if [ ! -f "$web/node_modules/.package-lock.json" ] || [ "$web/package-lock.json" -nt "$web/node_modules/.package-lock.json" ]; then
  echo "setup: npm ci in web/"
  (cd "$web" && npm ci --no-audit --no-fund --loglevel=error)
fi
