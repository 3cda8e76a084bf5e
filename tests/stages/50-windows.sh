#!/usr/bin/env bash
# The Windows build: hairpin.exe (and hairpin-sweep.exe) cross-built with MinGW-w64 into build-win
# and run by Wine, in a Wine prefix of its own that is removed afterwards.
#
#   - the unit tests and the Win32 platform tests as Windows programs;
#   - the golden transcripts from a disk file and a pipe, and the write
#     failures, against hairpin.exe through the native end-to-end runner
#     (the terminal cases need a Windows console, which Wine does not give
#     a program whose standard input is a Linux terminal);
#   - what a Windows parent sees: the full 32-bit condition code as exit
#     code, read back through the command interpreter;
#   - Ctrl-C, which Wine delivers to the console control handler when the
#     process gets SIGINT, and Ctrl-C typed at a console, where the prompts
#     must also have been released by the reads that wait for them; and
#     Ctrl-C while hairpin-sweep.exe writes a large output, which must leave
#     no temporary file (Wine gives no console close event: a hung-up
#     terminal leaves the program running to its end, and its SIGHUP or
#     SIGTERM ends it as TerminateProcess would, with no handler run);
#   - the listing of a stripped hairpin.exe, whose routine names then come
#     from its export table alone, as with the system's DbgHelp on Windows;
#   - that hairpin.exe needs no DLL beside those of Windows itself.
#
# Exit statuses: Wine hands the Linux parent the low 8 bits of the Windows
# exit code, which is what every .status file holds (0xC000003B arrives as
# 59), so the transcripts compare statuses unchanged. A pause command's own
# output comes from cmd.exe, whose lines end in CR LF: HAIRPIN_TEST_PLATFORM
# selects the NAME.windows.out files that say so.
#
# HAIRPIN_NATIVE_BUILD names the native build that provides the runner
# (default build, as stage 10 leaves it). WINE and WINESERVER may name Wine's
# loader and server; without the Debian package wine, which only wine64
# recommends, they are taken straight from wine64.
set -euo pipefail
cd "$(dirname "$0")/../.."

for tool in x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-objdump x86_64-w64-mingw32-strip; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed (Debian: g++-mingw-w64-x86-64-posix)"
    exit 77
  fi
done
WINE=${WINE:-$(command -v wine || true)}
WINESERVER=${WINESERVER:-$(command -v wineserver || true)}
if [ -z "$WINE" ] && [ -x /usr/lib/wine/wine64 ]; then
  WINE=/usr/lib/wine/wine64
  export WINELOADER=$WINE
fi
if [ -z "$WINESERVER" ] && [ -x /usr/lib/wine/wineserver64 ]; then WINESERVER=/usr/lib/wine/wineserver64; fi
if [ -z "$WINE" ] || [ -z "$WINESERVER" ]; then
  echo "skipped: Wine is not installed (Debian: wine64)"
  exit 77
fi
export WINESERVER
if [ ! -f /usr/src/googletest/googletest/CMakeLists.txt ]; then
  echo "skipped: the GoogleTest sources for the Windows unit tests are not installed (Debian: googletest)"
  exit 77
fi
started=$SECONDS
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

echo "--- Wine prefix, made while the programs build"
WINEPREFIX=$(mktemp -d)
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  "$WINESERVER" -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
( "$WINE" wineboot -i >/dev/null 2>&1 && "$WINESERVER" -w ) &
prefix_made=$!
echo "--- cross build (build-win)"
# The default build type's code (-O2) with line tables only (-g1): -g
# changes no generated code, and the zip of stage 60 is stripped.
cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DHAIRPIN_BENCHMARKS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DHAIRPIN_WERROR=ON -DHAIRPIN_TESTS=ON >/dev/null
cmake --build build-win --parallel 2
program=$PWD/build-win/hairpin.exe
echo "hairpin.exe: $(stat -c %s "$program") bytes"

echo "--- imports of hairpin.exe"
imports=$(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort)
echo "$imports"
for dll in $imports; do
  case $dll in
    kernel32.dll | msvcrt.dll | dbghelp.dll) ;;
    *) fail "hairpin.exe needs $dll, which a bare Windows does not have" ;;
  esac
done

wait "$prefix_made"
# One server for every run of the stage, instead of one per program.
"$WINESERVER" -p
echo "prefix ready after $((SECONDS - started)) s"

echo "--- unit tests under Wine"
"$WINE" build-win/tests/unit_tests.exe --gtest_brief=1 || fail "unit_tests.exe"
"$WINE" build-win/tests/windows_platform_tests.exe --gtest_brief=1 || fail "windows_platform_tests.exe"

echo "--- transcripts under Wine (disk file and pipe), write failures"
source tests/stages/native_build.sh
native_build e2e_tests
HAIRPIN_TEST_PLATFORM=windows HAIRPIN_TEST_LAUNCHER=$WINE HAIRPIN_TEST_BINARY=$program \
  "$native/tests/e2e_tests" --gtest_brief=1 --gtest_filter='*_file:*_pipe:WriteFailures.*' ||
  fail "transcripts under Wine"

echo "--- hairpin-sweep.exe against the native hairpin-sweep"
# Built when CLI11 and nlohmann/json are found: one sweep under Wine, whose
# standard output, CSV, JSON, S1P and SVG must be the native program's bytes,
# and the CSV of a magnitude-angle and of a dB sweep likewise.
if [ -f build-win/hairpin-sweep.exe ]; then
  cmake --build "$native" --target hairpin-sweep --parallel 2
  sweep_scratch=$(mktemp -d "$WINEPREFIX/sweep.XXXXXX")
  sweep_args=(examples/driven_element_20m.s1p --frequency 14.2 --wire 2mm --spacing 25mm --limit 2.5)
  for side in windows native; do
    mkdir "$sweep_scratch/$side"
    if [ "$side" = windows ]; then sweep=("$WINE" build-win/hairpin-sweep.exe); else sweep=("$native/hairpin-sweep"); fi
    "${sweep[@]}" "${sweep_args[@]}" --csv "$sweep_scratch/$side/out.csv" --json "$sweep_scratch/$side/out.json" \
      --s1p "$sweep_scratch/$side/out.s1p" --svg "$sweep_scratch/$side/out.svg" >"$sweep_scratch/$side/stdout" ||
      fail "hairpin-sweep ($side) ended with status $?"
  done
  for output in stdout out.csv out.json out.s1p out.svg; do
    cmp -s "$sweep_scratch/windows/$output" "$sweep_scratch/native/$output" ||
      fail "hairpin-sweep.exe: $output differs from the native program's"
  done
  echo "hairpin-sweep.exe: $(wc -l <"$sweep_scratch/windows/out.csv") CSV lines, the same bytes as the native program in every output"
  # The CSV by what its path names: a new path, an existing file (replaced),
  # NUL (written in place: no file of that name appears) and a Unix symbolic
  # link, which Wine shows as the file it leads to: the link stays and its
  # target is written.
  kinds=$sweep_scratch/kinds
  mkdir "$kinds"
  echo "earlier run" >"$kinds/existing.csv"
  echo "earlier run" >"$kinds/target.csv"
  ln -s target.csv "$kinds/link.csv"
  for output in "$kinds/new.csv" "$kinds/existing.csv" "$kinds/link.csv" NUL; do
    "$WINE" build-win/hairpin-sweep.exe "${sweep_args[@]}" --csv "$output" >/dev/null ||
      fail "hairpin-sweep.exe --csv $output ended with status $?"
  done
  for written in new.csv existing.csv target.csv; do
    cmp -s "$kinds/$written" "$sweep_scratch/native/out.csv" || fail "hairpin-sweep.exe: $written is not the CSV"
  done
  [ -L "$kinds/link.csv" ] || fail "hairpin-sweep.exe: link.csv is no longer a symbolic link"
  leftovers=$(ls -A "$kinds" | grep -v -x -e new.csv -e existing.csv -e target.csv -e link.csv || true)
  [ -z "$leftovers" ] || fail "hairpin-sweep.exe: other files beside the outputs: $leftovers"
  ! ls -d NUL nul 2>/dev/null || fail "hairpin-sweep.exe --csv NUL made a file"
  echo "hairpin-sweep.exe: a new path, an existing file, a symbolic link and NUL written as such"
  # Magnitude-angle and dB pairs go through the sine, cosine and 10^(x/20)
  # of the program's own maths: their CSV must be the native bytes too.
  for fixture in s_ma_khz_r50.s1p s_db_hz_r75.s1p; do
    for side in windows native; do
      if [ "$side" = windows ]; then sweep=("$WINE" build-win/hairpin-sweep.exe); else sweep=("$native/hairpin-sweep"); fi
      "${sweep[@]}" "tests/sweep/fixtures/$fixture" --frequency 14.2 --csv "$sweep_scratch/$side/$fixture.csv" >/dev/null ||
        fail "hairpin-sweep ($side) on $fixture ended with status $?"
    done
    cmp -s "$sweep_scratch/windows/$fixture.csv" "$sweep_scratch/native/$fixture.csv" ||
      fail "hairpin-sweep.exe: the CSV of $fixture differs from the native program's"
  done
  echo "hairpin-sweep.exe: the CSV of an MA and of a DB sweep, the same bytes as the native program"
  # Ctrl-C in the middle of writing a large output (Wine turns the
  # process's SIGINT into the console's CTRL_C_EVENT): the handler removes
  # the temporary files, the run ends with 0xC000013A (58 to a Linux
  # parent), and the earlier file stays as it was.
  interrupted=$sweep_scratch/interrupted
  mkdir "$interrupted"
  /usr/bin/python3 bench/sweep/make_sweep.py "$interrupted/large.s1p" 1000000 >/dev/null
  echo "earlier run" >"$interrupted/out.csv"
  "$WINE" build-win/hairpin-sweep.exe "$interrupted/large.s1p" --frequency 14.2 --band all --quiet \
    --csv "$interrupted/out.csv" --json "$interrupted/out.json" >/dev/null 2>&1 &
  sweep_pid=$!
  temporary=""
  for _ in $(seq 1200); do
    temporary=$(ls -A "$interrupted" | grep '\.tmp$' | head -1 || true)
    [ -n "$temporary" ] && [ "$(stat -c %s "$interrupted/$temporary" 2>/dev/null || echo 0)" -gt 1000000 ] && break
    sleep 0.1
  done
  kill -INT "$sweep_pid"
  status=0
  wait "$sweep_pid" || status=$?
  [ -n "$temporary" ] || fail "hairpin-sweep.exe: no temporary file was seen being written"
  [ "$status" -eq 58 ] || fail "hairpin-sweep.exe: Ctrl-C while writing ended with status $status, expected 58 (0xC000013A)"
  left=$(ls -A "$interrupted" | grep -v -x -e large.s1p -e out.csv || true)
  [ -z "$left" ] || fail "hairpin-sweep.exe: Ctrl-C while writing left: $left"
  [ "$(cat "$interrupted/out.csv")" = "earlier run" ] || fail "hairpin-sweep.exe: Ctrl-C while writing changed out.csv"
  echo "hairpin-sweep.exe: Ctrl-C while writing $temporary: status $status, no temporary file left, out.csv as it was"
else
  echo "not run: no build-win/hairpin-sweep.exe (CLI11 or nlohmann/json not found)"
fi

echo "--- exit codes as a Windows parent sees them"
# session  exit code (signed, as cmd prints it): 0xC0000000 + the message
# number for a severe report, 3 after a math error, 0 after a normal end.
codes="example1_quit:0
ra_negative:3
end_of_input_at_prompt:$((0xC0000018 - 0x100000000))
syntax_error:$((0xC000003B - 0x100000000))
conversion_error:$((0xC0000040 - 0x100000000))"
windows_path() { "$WINE" winepath -w "$1" | tr -d '\r'; }
batch=$WINEPREFIX/exit_codes.bat
{
  printf '@echo off\r\n'
  while IFS=: read -r name _; do
    printf '"%s" < "%s" > NUL 2> NUL\r\necho %s %%errorlevel%%\r\n' \
      "$(windows_path "$program")" "$(windows_path "tests/e2e/transcripts/$name.in")" "$name"
  done <<<"$codes"
  printf 'exit /b 0\r\n'  # not the last session's code
} >"$batch"
seen=$("$WINE" cmd /c "$(windows_path "$batch")" | tr -d '\r')
while IFS=: read -r name code; do
  grep -qx "$name $code" <<<"$seen" || fail "exit code of $name: expected $code, cmd saw: $(grep "^$name " <<<"$seen")"
done <<<"$codes"

echo "--- Ctrl-C while the program waits for input"
scratch=$(mktemp -d "$WINEPREFIX/scratch.XXXXXX")  # removed with the prefix
mkfifo "$scratch/input"
# The writer keeps the pipe open, so the read waits until the event comes.
sleep 600 >"$scratch/input" &
writer=$!
"$WINE" "$program" <"$scratch/input" >"$scratch/out" 2>"$scratch/err" &
program_pid=$!
for _ in $(seq 600); do
  grep -q 'version' "$scratch/out" 2>/dev/null && break
  sleep 0.1
done
kill -INT "$program_pid"
status=0
wait "$program_pid" || status=$?
kill "$writer" 2>/dev/null || true
wait "$writer" 2>/dev/null || true
expected_report=$'dorvex: error (200): program aborting due to control-C event\r\r\n'
[ "$(cat "$scratch/err"; printf x)" = "${expected_report}x" ] || fail "Ctrl-C report: $(od -c "$scratch/err" | head -3)"
[ "$status" -eq 0 ] || fail "Ctrl-C status $status, expected 0"

echo "--- a console: prompts released by the reads, Ctrl-C as a console event"
# With a Linux terminal as standard input Wine gives the program a console
# of its own, drawn on the terminal with escape sequences: the screen is not
# the byte stream of the transcripts, but it shows what reached the console
# and when. script (util-linux) provides the terminal.
if command -v script >/dev/null 2>&1; then
  mkfifo "$scratch/keys"
  script -qfec "$(printf '%q %q' "$WINE" "$program")" /dev/null <"$scratch/keys" >"$scratch/screen" 2>&1 &
  session=$!
  exec 3>"$scratch/keys"
  on_screen() {
    for _ in $(seq 600); do
      grep -qF -- "$1" "$scratch/screen" && return 0
      kill -0 "$session" 2>/dev/null || break
      sleep 0.1
    done
    grep -qF -- "$1" "$scratch/screen"
  }
  # Each prompt must be on the screen while the program waits for its answer.
  on_screen 'Freq (MHz)?' || fail "console: the first prompt was not released by its read"
  printf '14.2\r' >&3
  on_screen 'Feed line impedance (FLI) in ohms ?' || fail "console: the second prompt was not released"
  printf '50\r' >&3
  on_screen 'Antenna feed point resistance (ohms)? Ra   Must be < FLI' || fail "console: the third prompt was not released"
  printf '\003' >&3  # Ctrl-C typed at the console
  status=0
  wait "$session" || status=$?
  exec 3>&-
  grep -qF 'dorvex: error (200): program aborting due to control-C event' "$scratch/screen" ||
    fail "console: no control-C report: $(od -c "$scratch/screen" | tail -5)"
  [ "$status" -eq 0 ] || fail "console: Ctrl-C ended the run with status $status, expected 0"
else
  echo "not run: script (util-linux) is not installed"
fi

echo "--- listing of a stripped hairpin.exe (routine names from its exports)"
x86_64-w64-mingw32-strip -o "$scratch/hairpin.exe" "$program"
status=0
printf 'abc\n' | "$WINE" "$scratch/hairpin.exe" >/dev/null 2>"$scratch/err" || status=$?
[ "$status" -eq 59 ] || fail "stripped hairpin.exe: status $status, expected 59"
frame=$(sed -n 3p "$scratch/err")
[ "${frame:0:19}" = "hairpin.exe        " ] || fail "stripped listing, image: $frame"
[ "${frame:29:19}" = "fatal_report       " ] || fail "stripped listing, routine: $frame"
grep -q 'read_real' "$scratch/err" || fail "stripped listing lacks read_real: $(cat "$scratch/err")"
! grep -q 'correlation disabled' "$scratch/err" || fail "stripped listing claims no routine tables"

echo "stage run time: $((SECONDS - started)) s"
[ "$failures" -eq 0 ]
