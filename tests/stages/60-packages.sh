#!/usr/bin/env bash
# The packages, as a user gets them.
#
# Each package is packed from the build folder the stage before it compiled
# for the same system with the same flags (build-wasi, build, build-x-<arch>,
# build-win), configured again with the page's path and without the tests
# where that stage no longer needs them, so nothing is compiled twice in a
# whole run; run alone, this stage builds those folders itself.
#
# The offline page first: where the WebAssembly toolchain and web/node_modules
# are (tools/wasi_toolchain.sh), a WebAssembly build in build-wasi writes
# hairpin.html, and every package below is built with it
# (-DHAIRPIN_WEB_PAGE) and must hold it, byte for byte: the .deb as
# /usr/share/hairpin/hairpin.html (0644), the zip beside the programs.
# Without them the packages are built without the page, and the stage says so.
#
# Debian package: the native build (build, stage 10's), packed with
# cpack and checks the package: its contents (dpkg-deb -c: each program with
# its manual page, the copyright and the changelog, and the page), its control data
# (dpkg-deb -I: Depends on libc6 (>= version) alone), that no packed program
# imports a GLIBC_PRIVATE symbol (objdump -T), that lintian reports no error
# (its warnings are listed), and runs the packed program on golden
# transcripts. When running as root it installs the package with apt-get,
# runs `hairpin < script` and `man -w hairpin`, and removes it again.
#
# The same checks for packages cross-built for arm64 and armhf
# (cmake/debian-cross.cmake, build-x-<arch>, stage 45's), whose program runs under
# qemu-user; skipped, and said so, without the cross compiler or qemu.
#
# Windows zip: when the cross toolchain (cmake/mingw-w64-x86_64.cmake and its
# compiler) is there, builds the program in build-win (stage 50's), packs the zip, lists
# it and checks hairpin.exe and the plain-text manual; with Wine it also runs
# the packed hairpin.exe on a transcript. Without the toolchain that part is
# skipped, and says so.
#
# Run time on 2 cores after the stages before it: the checks and lintian
# alone, the builds having been made; from nothing about 10 minutes more,
# 2.5 for each of the four parts and 2.5 for the page.
set -uo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)

for tool in cmake cpack dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed (apt-get install cmake dpkg-dev), no package was built"
    exit 77
  fi
done

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
step() { echo "--- $*"; }

transcripts=$root/tests/e2e/transcripts
work=$(mktemp -d)
installed_here=0
cleanup() {
  if [ "$installed_here" -eq 1 ]; then
    apt-get purge -y -qq hairpin >/dev/null 2>&1
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# Runs program ($1, then its arguments) on transcript NAME from a disk file and
# compares standard output, the first line of standard error and the status.
check_transcript() {
  local name=$1
  shift
  "$@" <"$transcripts/$name.in" >"$work/out" 2>"$work/err"
  local status=$?
  cmp -s "$work/out" "$transcripts/$name.out" || fail "$name: standard output of $* differs from $name.out"
  head -n 1 "$work/err" >"$work/err1"
  if ! cmp -s "$work/err1" "$transcripts/$name.err"; then
    fail "$name: first line of standard error of $* differs from $name.err; standard error begins:"
    head -n 5 "$work/err"
  fi
  local expected
  expected=$(tr -d '\r\n' <"$transcripts/$name.status")
  [ "$status" -eq "$expected" ] || fail "$name: exit status $status of $*, expected $expected"
}

# --- Debian packages ----------------------------------------------------------
# Checks the .deb $1 for architecture $2, whose programs run through the
# command $3... (empty for the build machine's own).
check_debian_package() {
  local deb=$1 architecture=$2
  shift 2
  local runner=("$@")
  local label
  label=$(basename "$deb")
  echo "package: $label ($(stat -c %s "$deb") bytes)"

  step "$label: contents (dpkg-deb -c)"
  dpkg-deb -c "$deb" | tee "$work/contents"
  # The files, without the directories: each program in /usr/bin (0755) with
  # its manual page (0644), the licence and the changelog, and the page when
  # it was built (0644), all owned by root. hairpin must be there; other
  # programs of the project may be.
  awk '$1 !~ /^d/ { print $1, $2, $6 }' "$work/contents" | sort >"$work/files"
  local programs
  programs=$(sed -n 's|^-rwxr-xr-x root/root \./usr/bin/||p' "$work/files")
  grep -qx hairpin <<<"$programs" || fail "$label: no /usr/bin/hairpin (0755, root)"
  {
    for program in $programs; do
      printf '%s\n' "-rwxr-xr-x root/root ./usr/bin/$program" \
                    "-rw-r--r-- root/root ./usr/share/man/man1/$program.1.gz"
    done
    printf '%s\n' "-rw-r--r-- root/root ./usr/share/doc/hairpin/copyright" \
                  "-rw-r--r-- root/root ./usr/share/doc/hairpin/changelog.gz"
    [ -z "$web_page" ] || echo "-rw-r--r-- root/root ./usr/share/hairpin/hairpin.html"
  } | sort >"$work/expected_files"
  cmp -s "$work/files" "$work/expected_files" || {
    fail "$label: the files are not the programs (0755) with their manual pages, the copyright and the changelog$(
      [ -z "$web_page" ] || echo ' and the page') (0644), owned by root:"
    diff "$work/expected_files" "$work/files"
  }

  step "$label: control data (dpkg-deb -I)"
  dpkg-deb -I "$deb"
  field() { dpkg-deb -f "$deb" "$1"; }
  [ "$(field Package)" = hairpin ] || fail "$label: Package is '$(field Package)', not hairpin"
  [ "$(field Architecture)" = "$architecture" ] || fail "$label: Architecture is '$(field Architecture)', not $architecture"
  [ -n "$version" ] && [ "$(field Version)" = "$version" ] || fail "$label: Version is '$(field Version)', the project's is '$version'"
  # The C library alone, with the lower bound that dpkg-shlibdeps derives
  # from the symbol versions: no upper bound, which a private symbol of the
  # C library (GLIBC_PRIVATE) would bring. A cross-built package may name it
  # libc6:<its own architecture>, as the shlibs of Debian's cross C library
  # do: the same package as the unqualified name in that package.
  local depends
  depends=$(field Depends)
  [[ $depends =~ ^libc6(:$architecture)?\ \(\>=\ [0-9][0-9.]*\)$ ]] ||
    fail "$label: Depends is '$depends', not 'libc6 (>= version)' alone"
  [ -n "${cross_triple:-}" ] || [[ $depends != *:* ]] || fail "$label: Depends '$depends' has an architecture qualifier"
  [[ $(field Maintainer) =~ ^[^\<]+\ \<[^\>@]+@[^\>]+\>$ ]] || fail "$label: Maintainer '$(field Maintainer)' is not 'Name <address>'"
  [ -n "$(field Description)" ] || fail "$label: no Description"
  [ "$(field Section)" = hamradio ] || fail "$label: Section is '$(field Section)', not hamradio"

  step "$label: the packed programs"
  rm -rf "$work/unpacked"
  dpkg-deb -x "$deb" "$work/unpacked"
  local objdump=objdump
  [ -z "${cross_triple:-}" ] || objdump=$cross_triple-objdump
  for program in $programs; do
    local packed=$work/unpacked/usr/bin/$program
    if command -v file >/dev/null 2>&1; then
      local description
      description=$(file -b "$packed")
      echo "usr/bin/$program: $description"
      grep -q 'not stripped' <<<"$description" && fail "$label: $program is not stripped"
    fi
    # Imports: none of the C library's private symbols.
    local private
    private=$("$objdump" -T "$packed" | grep -c 'GLIBC_PRIVATE')
    echo "usr/bin/$program: $private GLIBC_PRIVATE imports ($objdump -T), needs:" \
         "$("$objdump" -p "$packed" | sed -n 's/^ *NEEDED *//p' | tr '\n' ' ')"
    [ "$private" -eq 0 ] || fail "$label: $program imports GLIBC_PRIVATE symbols: $("$objdump" -T "$packed" | grep GLIBC_PRIVATE)"
  done
  if [ -n "$web_page" ] && [ -f "$work/unpacked/usr/share/hairpin/hairpin.html" ]; then
    cmp -s "$work/unpacked/usr/share/hairpin/hairpin.html" "$web_page" &&
      echo "usr/share/hairpin/hairpin.html: the page as built ($(stat -c %s "$web_page") bytes)" ||
      fail "$label: usr/share/hairpin/hairpin.html is not the page build-wasi wrote"
  fi
  check_transcript scripted_session "${runner[@]}" "$work/unpacked/usr/bin/hairpin"
  check_transcript syntax_error "${runner[@]}" "$work/unpacked/usr/bin/hairpin"
  if command -v man >/dev/null 2>&1; then
    for page in "$work"/unpacked/usr/share/man/man1/*.1.gz; do
      warnings=$(LC_ALL=C.UTF-8 man --warnings -l "$page" 2>&1 >/dev/null)
      [ -z "$warnings" ] || fail "$label: the packed manual page $(basename "$page") renders with warnings: $warnings"
    done
  fi

  step "$label: lintian"
  if command -v lintian >/dev/null 2>&1; then
    # Errors fail; warnings and the rest are listed. Running as root is
    # what a CI container does, and lintian says so on standard error.
    lintian --info --display-info "$deb" >"$work/lintian" 2>"$work/lintian.err"
    grep -v 'running with root privileges' "$work/lintian.err"
    cat "$work/lintian"
    local errors
    errors=$(grep -c '^E:' "$work/lintian")
    echo "lintian: $errors error(s), $(grep -c '^W:' "$work/lintian") warning(s), $(grep -c '^I:' "$work/lintian") info(s)"
    [ "$errors" -eq 0 ] || fail "$label: lintian reports errors"
  else
    echo "not checked: lintian is not installed (Debian: lintian)"
  fi
}

version=$(sed -n 's/^project(hairpin VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

# --- the offline page -----------------------------------------------------------
step "the page: a WebAssembly build (build-wasi, as stage 70 configures it)"
started=$SECONDS
web_page=""
source tools/wasi_toolchain.sh
missing=$(web_page_missing)
if [ -n "$missing" ]; then
  echo "not built: missing$missing (bash tests/setup.sh installs them); the packages are built without the page"
elif ! cmake -S . -B build-wasi -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/wasi.cmake -DHAIRPIN_WERROR=ON \
       --no-warn-unused-cli >"$work/configure.log" 2>&1; then
  cat "$work/configure.log"
  fail "configure the WebAssembly build; the packages are built without the page"
elif ! cmake --build build-wasi --parallel 2 --target page >"$work/build.log" 2>&1; then
  cat "$work/build.log"
  fail "the page's build; the packages are built without it"
else
  web_page=$root/build-wasi/hairpin.html
  echo "hairpin.html: $(stat -c %s "$web_page") bytes, $(gzip -9c "$web_page" | wc -c) gzipped"
fi
echo "page part: $((SECONDS - started)) s"

step "Debian package: build (build)"
started=$SECONDS
# Stage 10's folder and options: its tests stay, for the stages after this.
build=build
if ! cmake -S . -B "$build" -G Ninja -DHAIRPIN_WERROR=ON -DHAIRPIN_TESTS=ON -DHAIRPIN_BENCHMARKS=ON \
       -DHAIRPIN_WEB_PAGE="$web_page" >"$work/configure.log" 2>&1; then
  cat "$work/configure.log"
  echo "FAIL: configure"
  exit 1
fi
cmake --build "$build" --parallel 2 >"$work/build.log" 2>&1 || { cat "$work/build.log"; echo "FAIL: build"; exit 1; }
rm -f "$build"/hairpin_*.deb
(cd "$build" && cpack -G DEB) >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; echo "FAIL: cpack -G DEB"; exit 1; }

architecture=$(dpkg --print-architecture)
debs=("$build"/hairpin_*_"$architecture".deb)
if [ "${#debs[@]}" -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "FAIL: expected one hairpin_*_$architecture.deb in $build, found: ${debs[*]}"
  exit 1
fi
deb=$root/${debs[0]}
check_debian_package "$deb" "$architecture"

step "Debian package: apt-get install, use, remove"
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped this part: not running as root, the package was not installed"
elif ! command -v apt-get >/dev/null 2>&1; then
  echo "skipped this part: no apt-get on this machine"
elif dpkg -s hairpin >/dev/null 2>&1; then
  echo "skipped this part: a hairpin package is already installed on this machine; left as it is"
else
  # apt reads the file as its own user: give it a copy it can read.
  cp "$deb" "$work/" && chmod 0755 "$work" && chmod 0644 "$work/$(basename "$deb")"
  if apt-get install -y -qq -o DPkg::Lock::Timeout=120 "$work/$(basename "$deb")" >"$work/apt.log" 2>&1; then
    installed_here=1
    grep -E '^(Unpacking|Setting up)' "$work/apt.log"
    [ "$(command -v hairpin)" = /usr/bin/hairpin ] || fail "hairpin is not /usr/bin/hairpin after the install: $(command -v hairpin)"
    echo "hairpin < tests/e2e/transcripts/scripted_session.in"
    check_transcript scripted_session hairpin
    check_transcript end_of_input_at_prompt hairpin
    page=$(man -w hairpin 2>&1)
    echo "man -w hairpin: $page"
    [ "$page" = /usr/share/man/man1/hairpin.1.gz ] || fail "man -w hairpin gives '$page'"
    man hairpin 2>/dev/null | grep -q 'hairpin - design the hairpin match' || fail "man hairpin does not show the page"
    if [ -n "$web_page" ]; then
      cmp -s /usr/share/hairpin/hairpin.html "$web_page" && echo "/usr/share/hairpin/hairpin.html: installed" ||
        fail "/usr/share/hairpin/hairpin.html is not the page after the install"
    fi
    if apt-get purge -y -qq -o DPkg::Lock::Timeout=120 hairpin >"$work/apt.log" 2>&1; then
      installed_here=0
      dpkg -s hairpin >/dev/null 2>&1 && fail "hairpin is still installed after apt-get purge"
      [ ! -e /usr/bin/hairpin ] || fail "/usr/bin/hairpin is left after apt-get purge"
      [ ! -e /usr/share/man/man1/hairpin.1.gz ] || fail "the manual page is left after apt-get purge"
      [ ! -e /usr/share/hairpin ] || fail "/usr/share/hairpin is left after apt-get purge"
      echo "removed again"
    else
      cat "$work/apt.log"
      fail "apt-get purge hairpin"
    fi
  else
    cat "$work/apt.log"
    fail "apt-get install -y ./$(basename "$deb")"
  fi
fi
echo "Debian part: $((SECONDS - started)) s"

# --- Debian packages for other architectures ------------------------------------
# Cross-built with cmake/debian-cross.cmake; the packed program runs under
# qemu-user on the transcripts.
for cross_architecture in arm64 armhf; do
  step "Debian package for $cross_architecture (build-x-$cross_architecture)"
  started=$SECONDS
  case $cross_architecture in
    arm64) cross_triple=aarch64-linux-gnu qemu=qemu-aarch64 ;;
    armhf) cross_triple=arm-linux-gnueabihf qemu=qemu-arm ;;
  esac
  if [ ! -f cmake/debian-cross.cmake ]; then
    echo "skipped this part: no cmake/debian-cross.cmake"
    continue
  fi
  missing=""
  for tool in "$cross_triple-g++" "$cross_triple-objdump" "$qemu"; do
    command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"
  done
  if [ -n "$missing" ]; then
    echo "skipped this part: not installed:$missing (Debian: g++-$cross_triple, qemu-user)"
    cross_triple=
    continue
  fi
  build=build-x-$cross_architecture
  if ! cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/debian-cross.cmake \
         -DHAIRPIN_DEBIAN_ARCH="$cross_architecture" -DHAIRPIN_TESTS=OFF -DHAIRPIN_BENCHMARKS=OFF \
         -DHAIRPIN_WERROR=ON -DHAIRPIN_WEB_PAGE="$web_page" >"$work/configure.log" 2>&1; then
    cat "$work/configure.log"
    fail "configure the $cross_architecture build"
  elif ! cmake --build "$build" --parallel 2 >"$work/build.log" 2>&1; then
    cat "$work/build.log"
    fail "the $cross_architecture build"
  else
    rm -f "$build"/hairpin_*.deb
    if ! (cd "$build" && cpack -G DEB) >"$work/cpack.log" 2>&1; then
      cat "$work/cpack.log"
      fail "cpack -G DEB for $cross_architecture"
    else
      debs=("$build"/hairpin_*_"$cross_architecture".deb)
      if [ "${#debs[@]}" -ne 1 ] || [ ! -f "${debs[0]}" ]; then
        fail "expected one hairpin_*_$cross_architecture.deb in $build, found: ${debs[*]}"
      else
        check_debian_package "$root/${debs[0]}" "$cross_architecture" "$qemu" -L "/usr/$cross_triple"
      fi
    fi
  fi
  cross_triple=
  echo "$cross_architecture part: $((SECONDS - started)) s"
done

# --- Windows zip --------------------------------------------------------------
step "Windows zip"
started=$SECONDS
toolchain=cmake/mingw-w64-x86_64.cmake
cross_compiler=
if [ -f "$toolchain" ]; then
  cross_compiler=$(sed -n 's/^set(CMAKE_CXX_COMPILER \(.*\))$/\1/p' "$toolchain" |
                   sed 's/\${HAIRPIN_MINGW_TRIPLET}/x86_64-w64-mingw32/')
fi
if [ ! -f "$toolchain" ]; then
  echo "skipped this part: no $toolchain, the Windows zip was not built"
elif [ -z "$cross_compiler" ] || ! command -v "$cross_compiler" >/dev/null 2>&1; then
  echo "skipped this part: the cross compiler '${cross_compiler:-?}' is not installed" \
       "(apt-get install g++-mingw-w64-x86-64-posix), the Windows zip was not built"
else
  build=build-win
  if ! cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
         -DHAIRPIN_TESTS=OFF -DHAIRPIN_BENCHMARKS=OFF -DHAIRPIN_WERROR=ON -DHAIRPIN_WEB_PAGE="$web_page" \
         >"$work/configure.log" 2>&1; then
    cat "$work/configure.log"
    fail "configure the Windows build"
  elif ! cmake --build "$build" --parallel 2 >"$work/build.log" 2>&1; then
    cat "$work/build.log"
    fail "the Windows build"
  else
    rm -f "$build"/hairpin-*-win64.zip
    if ! (cd "$build" && cpack -G ZIP) >"$work/cpack.log" 2>&1; then
      cat "$work/cpack.log"
      fail "cpack -G ZIP"
    else
      zips=("$build"/hairpin-*-win64.zip)
      zip=$root/${zips[0]}
      echo "package: ${zips[0]} ($(stat -c %s "$zip") bytes)"
      cmake -E tar tvf "$zip" | tee "$work/zip_list"
      base=$(basename "$zip" .zip)
      cmake -E tar tf "$zip" | grep -v '/$' | sort >"$work/zip_files"
      # hairpin-sweep.exe and its manual when the build made them (CLI11 and
      # nlohmann/json found); the page when it was built.
      programs=(hairpin)
      [ -f "$build/hairpin-sweep.exe" ] && programs+=(hairpin-sweep)
      {
        for program in "${programs[@]}"; do printf '%s\n' "$base/$program.exe" "$base/$program.txt"; done
        [ -z "$web_page" ] || echo "$base/hairpin.html"
      } | sort >"$work/expected_zip"
      cmp -s "$work/zip_files" "$work/expected_zip" || {
        fail "the zip does not hold exactly the programs (${programs[*]}) and their .txt manuals$(
          [ -z "$web_page" ] || echo ' and the page'):"
        diff "$work/expected_zip" "$work/zip_files"
      }
      mkdir "$work/zip" && (cd "$work/zip" && cmake -E tar xf "$zip")
      if [ -n "$web_page" ] && [ -f "$work/zip/$base/hairpin.html" ]; then
        cmp -s "$work/zip/$base/hairpin.html" "$web_page" && echo "hairpin.html: the page as built" ||
          fail "the zip's hairpin.html is not the page build-wasi wrote"
      fi
      exe=$work/zip/$base/hairpin.exe
      text=$work/zip/$base/hairpin.txt
      if [ -f "$exe" ] && command -v file >/dev/null 2>&1; then
        description=$(file -b "$exe")
        echo "hairpin.exe: $description"
        grep -q 'PE32+ executable (console) x86-64' <<<"$description" || fail "hairpin.exe is not an x86-64 console program"
      fi
      if [ -f "$text" ]; then
        LC_ALL=C grep -q '[^[:print:][:space:]]' "$text" && fail "hairpin.txt holds characters that are not plain ASCII text"
        lines=$(grep -c '' "$text")
        crlf=$(grep -c $'\r$' "$text")
        [ "$lines" -eq "$crlf" ] || fail "hairpin.txt: $((lines - crlf)) of $lines lines do not end in CR LF"
        for section in NAME SYNOPSIS "EXIT STATUS" DIAGNOSTICS EXAMPLES; do
          grep -q "^$section"$'\r'"\$" "$text" || fail "hairpin.txt has no section $section"
        done
        echo "hairpin.txt: $lines lines of plain text with CR LF"
      fi
      if command -v wine >/dev/null 2>&1 && [ -f "$exe" ]; then
        # Only the zip's own files beside the program: no MinGW DLL may be needed.
        echo "wine hairpin.exe < tests/e2e/transcripts/example1_quit.in"
        export WINEDEBUG=-all
        # A new Wine prefix announces itself on standard error: make it first.
        if [ ! -d "${WINEPREFIX:-$HOME/.wine}" ]; then
          timeout 300 wineboot --init >/dev/null 2>&1
          timeout 300 wineserver --wait >/dev/null 2>&1
        fi
        check_transcript example1_quit timeout 300 wine "$exe"
        sweep_exe=$work/zip/$base/hairpin-sweep.exe
        if [ -f "$sweep_exe" ] && [ -x build/hairpin-sweep ]; then
          # The packed hairpin-sweep.exe on the README's example sweep: the
          # report must be the native program's, byte for byte.
          echo "wine hairpin-sweep.exe examples/driven_element_20m.s1p --frequency 14.2 --wire 2mm --spacing 25mm"
          sweep_args=(examples/driven_element_20m.s1p --frequency 14.2 --wire 2mm --spacing 25mm)
          timeout 300 wine "$sweep_exe" "${sweep_args[@]}" >"$work/sweep_windows" 2>&1 || fail "hairpin-sweep.exe from the zip failed"
          build/hairpin-sweep "${sweep_args[@]}" >"$work/sweep_native" 2>&1
          cmp -s "$work/sweep_windows" "$work/sweep_native" || fail "hairpin-sweep.exe from the zip: the report differs from the native program's"
          sweep_text=$work/zip/$base/hairpin-sweep.txt
          [ "$(grep -c '' "$sweep_text")" -eq "$(grep -c $'\r$' "$sweep_text")" ] || fail "hairpin-sweep.txt: not every line ends in CR LF"
          LC_ALL=C grep -q '[^[:print:][:space:]]' "$sweep_text" && fail "hairpin-sweep.txt holds characters that are not plain ASCII text"
        fi
      else
        echo "Wine not installed: hairpin.exe from the zip was not run"
      fi
    fi
  fi
  echo "Windows part: $((SECONDS - started)) s"
fi

if [ "$failures" -ne 0 ]; then
  echo "packages: $failures failure(s)"
  exit 1
fi
echo "packages: all checks passed"
