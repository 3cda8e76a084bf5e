#!/usr/bin/env bash
# Builds both programs and starts hairpin: the README's first command.
# Installs what the build lacks first (Debian or Ubuntu, as root or through
# sudo; it says what it installs), then configures build/ with Ninja, builds
# with two jobs and runs ./build/hairpin, whose dialogue then takes this
# terminal. Arguments are passed to CMake's configure step, e.g.
#   bash build.sh -DHAIRPIN_SWEEP=OFF
set -euo pipefail
cd "$(dirname "$0")"

packages=(
  g++                 # the C++20 compiler
  cmake
  ninja-build
  libcli11-dev        # hairpin-sweep's command line
  nlohmann-json3-dev  # hairpin-sweep's JSON output
)
source tools/apt_install.sh
# Without the right to install, configure says what is missing.
install_missing_packages build || echo "build: going on with what is installed"

cmake -S . -B build -G Ninja "$@"
cmake --build build --parallel 2
exec ./build/hairpin
