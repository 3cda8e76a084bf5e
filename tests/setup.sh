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
# The packages, each with what the stages take from it, are the table in
# tests/packages.sh; add what a new stage needs there, with its reason.
set -euo pipefail
here=$(dirname "$0")
source "$here/packages.sh"
mapfile -t packages < <(packages_of_table)

# npm comes with Debian's nodejs as a package of its own, and within other
# builds of nodejs: asked for only where the command is missing.
command -v npm >/dev/null 2>&1 || packages+=(npm)

source "$here/../tools/apt_install.sh"
install_missing_packages setup

# Every command, file and Python module the stages take from the packages,
# looked up now: a package missing from the table (or one that no longer
# brings what the table says) stops here, naming both, instead of making a
# stage skip or fail an hour later.
missing=$(missing_from_table)
if [ -n "$missing" ]; then
  echo "setup: still missing after the installation (each with the package that should bring it):"
  sed 's/^/  /' <<<"$missing"
  if command -v apt-get >/dev/null 2>&1; then
    exit 1
  fi
  echo "setup: going on; the stages that need them say so"
fi

# The page's JavaScript packages (xterm, puppeteer-core), exactly as
# web/package-lock.json pins them; again only when the lock file changed.
web="$here/../web"
if [ ! -f "$web/node_modules/.package-lock.json" ] || [ "$web/package-lock.json" -nt "$web/node_modules/.package-lock.json" ]; then
  echo "setup: npm ci in web/"
  (cd "$web" && npm ci --no-audit --no-fund --loglevel=error)
fi
