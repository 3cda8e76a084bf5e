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
  # Benchmarks of a whole session
  hyperfine
  strace
  # Cross builds, run under emulation
  qemu-user
  g++-aarch64-linux-gnu
  g++-arm-linux-gnueabihf
  g++-i686-linux-gnu
  g++-powerpc64le-linux-gnu
  g++-s390x-linux-gnu
  g++-riscv64-linux-gnu
)

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
  echo "setup: no dpkg/apt-get here; install the equivalents of these Debian packages yourself:"
  printf '  %s\n' "${packages[@]}"
  exit 0
fi

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null || true)
  [[ $status == ii* ]] || missing+=("$package")
done
if [ "${#missing[@]}" -eq 0 ]; then
  echo "setup: all ${#packages[@]} packages are installed"
  exit 0
fi

echo "setup: installing ${#missing[@]} missing package(s): ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo -n)
else
  echo "setup: not root and no sudo: run as root: apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
# Wait for another apt or dpkg run instead of failing on its lock.
apt_options=(-o DPkg::Lock::Timeout=600 -o Acquire::Retries=3)
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${apt_options[@]}" update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${apt_options[@]}" install -y -qq \
  --no-install-recommends "${missing[@]}"
echo "setup: done"
