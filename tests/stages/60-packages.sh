#!/usr/bin/env bash
# The packages, as a user gets them.
#
# Debian package: builds the program alone in build-d-pkg, packs it with
# cpack, checks its contents (dpkg-deb -c) and control data (dpkg-deb -I),
# runs the packed program on a golden transcript, and, when running as root,
# installs it with apt-get, runs `hairpin < script` and `man -w hairpin`, and
# removes it again.
#
# Windows zip: when the cross toolchain (cmake/mingw-w64-x86_64.cmake and its
# compiler) is there, builds the program in build-d-win, packs the zip, lists
# it and checks hairpin.exe and the plain-text manual; with Wine it also runs
# the packed hairpin.exe on a transcript. Without the toolchain that part is
# skipped, and says so.
#
# Run time on 2 cores, from a fresh clone: about 25 s for the Debian part
# (mostly the build) and 30 s for the Windows part (the cross build and, the
# first time, a new Wine prefix); a few seconds when the builds are current.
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

# --- Debian package -----------------------------------------------------------
step "Debian package: build (build-d-pkg)"
started=$SECONDS
build=build-d-pkg
if ! cmake -S . -B "$build" -G Ninja -DHAIRPIN_TESTS=OFF -DHAIRPIN_BENCHMARKS=OFF -DHAIRPIN_WERROR=ON >"$work/configure.log" 2>&1; then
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
echo "package: ${debs[0]} ($(stat -c %s "$deb") bytes)"

step "Debian package: contents (dpkg-deb -c)"
dpkg-deb -c "$deb" | tee "$work/contents"
# The files, without the directories: exactly the program and its manual page.
awk '$1 !~ /^d/ { print $1, $2, $6 }' "$work/contents" | sort >"$work/files"
printf '%s\n' "-rw-r--r-- root/root ./usr/share/man/man1/hairpin.1.gz" \
              "-rwxr-xr-x root/root ./usr/bin/hairpin" | sort >"$work/expected_files"
cmp -s "$work/files" "$work/expected_files" || {
  fail "the package's files are not /usr/bin/hairpin (0755) and /usr/share/man/man1/hairpin.1.gz (0644), owned by root:"
  diff "$work/expected_files" "$work/files"
}

step "Debian package: control data (dpkg-deb -I)"
dpkg-deb -I "$deb"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = hairpin ] || fail "Package is '$(field Package)', not hairpin"
[ "$(field Architecture)" = "$architecture" ] || fail "Architecture is '$(field Architecture)', not $architecture"
version=$(sed -n 's/^project(hairpin VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] && [ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', the project's is '$version'"
depends=$(field Depends)
depended=" $(sed -e 's/([^)]*)//g' -e 's/[,|]/ /g' <<<"$depends" | tr -s ' ') "
# Every shared library the packed program needs must be depended on: the C
# library always, the C++ run-time only where it is not linked in.
needed_libraries=(libc6)
packed_program=$(mktemp)
dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/bin/hairpin >"$packed_program"
if objdump -p "$packed_program" | grep -q 'NEEDED *libstdc++\.so'; then
  needed_libraries+=(libstdc++6)
fi
rm -f "$packed_program"
for library in "${needed_libraries[@]}"; do
  [[ $depended == *" $library "* ]] || fail "Depends ('$depends') lacks $library: dpkg-shlibdeps did not run"
done
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
[ "$(field Section)" = hamradio ] || fail "Section is '$(field Section)', not hamradio"

step "Debian package: the packed program"
dpkg-deb -x "$deb" "$work/unpacked"
packed=$work/unpacked/usr/bin/hairpin
if command -v file >/dev/null 2>&1; then
  description=$(file -b "$packed")
  echo "usr/bin/hairpin: $description"
  grep -q 'not stripped' <<<"$description" && fail "the packed program is not stripped"
fi
check_transcript scripted_session "$packed"
check_transcript syntax_error "$packed"
if command -v man >/dev/null 2>&1; then
  warnings=$(LC_ALL=C.UTF-8 man --warnings -l "$work/unpacked/usr/share/man/man1/hairpin.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "the packed manual page renders with warnings: $warnings"
fi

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
    if apt-get purge -y -qq -o DPkg::Lock::Timeout=120 hairpin >"$work/apt.log" 2>&1; then
      installed_here=0
      dpkg -s hairpin >/dev/null 2>&1 && fail "hairpin is still installed after apt-get purge"
      [ ! -e /usr/bin/hairpin ] || fail "/usr/bin/hairpin is left after apt-get purge"
      [ ! -e /usr/share/man/man1/hairpin.1.gz ] || fail "the manual page is left after apt-get purge"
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
  build=build-d-win
  if ! cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
         -DHAIRPIN_TESTS=OFF -DHAIRPIN_BENCHMARKS=OFF -DHAIRPIN_WERROR=ON >"$work/configure.log" 2>&1; then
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
      printf '%s\n' "$base/hairpin.exe" "$base/hairpin.txt" | sort >"$work/expected_zip"
      cmp -s "$work/zip_files" "$work/expected_zip" || {
        fail "the zip does not hold exactly $base/hairpin.exe and $base/hairpin.txt:"
        diff "$work/expected_zip" "$work/zip_files"
      }
      mkdir "$work/zip" && (cd "$work/zip" && cmake -E tar xf "$zip")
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
