# What the WebAssembly build (cmake/wasi.cmake) needs from the machine, for
# the stages that make it: sourced, it defines
#
#   wasi_toolchain_missing       prints what is missing (tools, files), nothing when all is there
#   web_page_missing             the same, and what the page needs besides (web/node_modules' xterm)
#
# Example:
#   source tools/wasi_toolchain.sh
#   missing=$(wasi_toolchain_missing)    ->  "" or " wasm-opt /usr/lib/wasm32-wasi/libc++.a"
#
# Debian: clang-14, lld-14, llvm-14, wasi-libc, libc++-14-dev-wasm32, libc++abi-14-dev-wasm32,
# libclang-rt-14-dev-wasm32, binaryen, nodejs, and npm ci in web/ (bash tests/setup.sh).
wasi_toolchain_missing() {
  local missing="" tool file
  for tool in clang++-14 wasm-ld-14 llvm-ar-14 llvm-ranlib-14 wasm-opt node; do
    command -v "$tool" >/dev/null 2>&1 || missing+=" $tool"
  done
  for file in /usr/include/wasm32-wasi/stdio.h /usr/include/wasm32-wasi/c++/v1/string /usr/lib/wasm32-wasi/libc++.a \
    /usr/lib/wasm32-wasi/libc++abi.a /usr/lib/llvm-14/lib/clang/14.0.6/lib/wasi/libclang_rt.builtins-wasm32.a; do
    [ -e "$file" ] || missing+=" $file"
  done
  printf '%s' "$missing"
}

web_page_missing() {
  local missing
  missing=$(wasi_toolchain_missing)
  [ -f "$(dirname "${BASH_SOURCE[0]}")/../web/node_modules/@xterm/xterm/lib/xterm.mjs" ] || missing+=" web/node_modules (npm ci in web/)"
  printf '%s' "$missing"
}
