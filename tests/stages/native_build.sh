# Stage 10's build, sourced by the stages that run its programs (the
# end-to-end runner against another build's program, the exhaustive checks,
# the native hairpin-sweep beside another build's): GCC, RelWithDebInfo,
# warnings as errors, the tests and benchmarks, in build or the folder
# HAIRPIN_NATIVE_BUILD names.
#
#   native_configure        configures $native afresh, as stage 10 does
#   native_build TARGET...  configures $native where it is not yet (a stage
#                           run alone), then builds TARGETs; quiet unless
#                           something fails
#
# Example: native_build e2e_tests && "$native/tests/e2e_tests" ...
native=${HAIRPIN_NATIVE_BUILD:-build}

native_configure() {
  # A fresh cache: build.sh configures build with the default compiler
  # (c++), and CMake, seeing the compiler changed, would wipe the cache and
  # configure again without the -D options given here, -Werror among them
  # (the package stage would then compile everything a second time).
  rm -f "$native/CMakeCache.txt"
  cmake -S . -B "$native" -G Ninja -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHAIRPIN_WERROR=ON \
    -DHAIRPIN_TESTS=ON -DHAIRPIN_BENCHMARKS=ON || return 1
  grep -qx 'HAIRPIN_WERROR:BOOL=ON' "$native/CMakeCache.txt" || {
    echo "FAILED: $native is configured without -Werror"
    return 1
  }
}

native_build() {
  local log
  log=$(mktemp)
  if { [ -f "$native/build.ninja" ] || native_configure; } >"$log" 2>&1 &&
     cmake --build "$native" --parallel 2 --target "$@" >>"$log" 2>&1; then
    rm -f "$log"
    return 0
  fi
  tail -n 40 "$log"
  rm -f "$log"
  echo "FAILED: building $* in $native"
  return 1
}
