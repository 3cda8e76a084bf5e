#!/usr/bin/env bash
# The build matrix: the ordinary builds a user or a packager makes must build
# without a single warning and pass the unit tests and the transcripts.
#
#   GCC 12 and Clang 14, each in Debug, Release, MinSizeRel
#   (build-m-<compiler>-<type>), and one GCC build with Debian's packaging
#   flags from dpkg-buildflags, all hardening on (_FORTIFY_SOURCE, stack
#   protector, relro, bindnow, format security; build-m-gcc-dpkg).
#   RelWithDebInfo, the default build type, is stage 10's build with GCC and
#   stage 15's with Clang, warnings as errors and every test: not built again
#   here (HAIRPIN_MATRIX="gcc-relwithdebinfo" still builds it).
#
# Every build has -DHAIRPIN_WERROR=ON and builds only the programs and the
# unit tests (hairpin, hairpin-sweep where the build has it, unit_tests; no
# benchmarks), then runs unit_tests and, against its hairpin, the end-to-end
# suite (the transcripts from a disk file, a pipe and a terminal, the
# events). That suite only starts the program and compares bytes, so every
# build runs the one of stage 10's build (or HAIRPIN_NATIVE_BUILD), as
# stages 45 and 50 do, instead of compiling it seven times more. The long
# checks (exhaustive sample, conversion oracle, hostile input) stay with
# stages 10, 20 and 30.
#
# Run time on 2 cores: about 9 minutes (555 s in a fresh Debian), each build
# 63 to 111 s and its tests 3 to 4 s. HAIRPIN_MATRIX=
# "gcc-release clang-debug ..." runs a subset.
set -uo pipefail
cd "$(dirname "$0")/../.."

builds=${HAIRPIN_MATRIX:-"gcc-debug gcc-release gcc-minsizerel
  clang-debug clang-release clang-minsizerel gcc-dpkg"}

failures=0
skipped=0
summary=()
started=$SECONDS

source tests/stages/native_build.sh
native_build e2e_tests || exit 1
runner=$PWD/$native/tests/e2e_tests
for build in $builds; do
  compiler=${build%%-*}
  type=${build#*-}
  directory=build-m-$build
  case $compiler in
    gcc) cxx=g++ ;;
    clang) cxx=clang++-14 ;;
    *) echo "unknown compiler in '$build'"; exit 2 ;;
  esac
  if ! command -v "$cxx" >/dev/null 2>&1; then
    echo "--- $build: skipped, $cxx is not installed"
    summary+=("$build: skipped ($cxx missing)")
    skipped=$((skipped + 1))
    continue
  fi
  flags=()
  environment=()
  case $type in
    debug) flags+=(-DCMAKE_BUILD_TYPE=Debug) ;;
    release) flags+=(-DCMAKE_BUILD_TYPE=Release) ;;
    relwithdebinfo) flags+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
    minsizerel) flags+=(-DCMAKE_BUILD_TYPE=MinSizeRel) ;;
    dpkg)
      if ! command -v dpkg-buildflags >/dev/null 2>&1; then
        echo "--- $build: skipped, dpkg-buildflags is not installed (Debian: dpkg-dev)"
        summary+=("$build: skipped (no dpkg-buildflags)")
        skipped=$((skipped + 1))
        continue
      fi
      # As a Debian package build passes them: the build type None adds no
      # flags of its own; CMake reads CXXFLAGS and LDFLAGS from the
      # environment and has no CPPFLAGS, so those go in front of CXXFLAGS.
      export DEB_BUILD_MAINT_OPTIONS=hardening=+all
      environment=(CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
                   LDFLAGS="$(dpkg-buildflags --get LDFLAGS)")
      unset DEB_BUILD_MAINT_OPTIONS
      flags+=(-DCMAKE_BUILD_TYPE=None)
      ;;
    *) echo "unknown build type in '$build'"; exit 2 ;;
  esac
  echo "--- $build ($directory)"
  [ "${#environment[@]}" -eq 0 ] || printf '    %s\n' "${environment[@]}"
  build_started=$SECONDS
  log=$(mktemp)
  # A fresh configure each time, so that the flags from the environment are
  # the ones in the cache.
  rm -f "$directory/CMakeCache.txt"
  if ! env "${environment[@]}" cmake -S . -B "$directory" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" "${flags[@]}" \
         -DHAIRPIN_WERROR=ON -DHAIRPIN_TESTS=ON -DHAIRPIN_BENCHMARKS=OFF >"$log" 2>&1; then
    cat "$log"
    echo "FAILED: $build: configure"
    summary+=("$build: configure FAILED")
    failures=$((failures + 1))
    rm -f "$log"
    continue
  fi
  # hairpin-sweep too, which goes into the same package, where this build
  # has it (CLI11 and nlohmann/json found): it must build warning-free as well.
  targets=(hairpin unit_tests)
  if grep -q '^hairpin-sweep:' <<<"$(ninja -C "$directory" -t targets all 2>/dev/null)"; then
    targets+=(hairpin-sweep)
  fi
  if ! cmake --build "$directory" --parallel 2 --target "${targets[@]}" >"$log" 2>&1; then
    grep -E 'error|warning' "$log" | head -n 40
    echo "FAILED: $build: build (every warning is an error)"
    summary+=("$build: build FAILED")
    failures=$((failures + 1))
    rm -f "$log"
    continue
  fi
  # -Werror catches the compiler's warnings; this catches any other.
  # ("warning:" as compilers and linkers print it: a file may be named
  # after warnings.)
  if grep -q 'warning:' "$log"; then
    grep 'warning:' "$log" | head -n 20
    echo "FAILED: $build: the build printed warnings"
    failures=$((failures + 1))
  fi
  rm -f "$log"
  build_seconds=$((SECONDS - build_started))
  result=passed
  "$directory/tests/unit_tests" --gtest_brief=1 || { result="unit tests FAILED"; failures=$((failures + 1)); }
  HAIRPIN_TEST_BINARY=$PWD/$directory/hairpin "$runner" --gtest_brief=1 ||
    { result="$result, e2e tests FAILED"; failures=$((failures + 1)); }
  summary+=("$build: build ${build_seconds} s, tests $((SECONDS - build_started - build_seconds)) s, $result")
done

echo "--- matrix"
printf '%s\n' "${summary[@]}"
echo "stage run time: $((SECONDS - started)) s"
[ "$failures" -eq 0 ] || exit 1
[ "$skipped" -eq 0 ] || exit 77
