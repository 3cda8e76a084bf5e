# Installs the Debian packages named in the array `packages` that this
# machine lacks, with apt-get, as root or through sudo, saying what it
# installs; quick and silent when all are there. Sourced by build.sh and
# tests/setup.sh, each with its own list:
#
#   packages=(g++ cmake ninja-build)
#   source tools/apt_install.sh && install_missing_packages "setup"
#
# Elsewhere than Debian or Ubuntu it lists what it would install and
# returns 0: the caller goes on, and whatever lacks a package says so.
install_missing_packages() {
  local who=$1
  if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
    echo "$who: no dpkg/apt-get here; install the equivalents of these Debian packages yourself:"
    printf '  %s\n' "${packages[@]}"
    return 0
  fi
  local missing=() package status
  for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null || true)
    [[ $status == ii* ]] || missing+=("$package")
  done
  if [ "${#missing[@]}" -eq 0 ]; then
    echo "$who: all ${#packages[@]} packages are installed"
    return 0
  fi
  echo "$who: installing ${#missing[@]} missing package(s): ${missing[*]}"
  local as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      as_root=(sudo -n)
    else
      echo "$who: not root and no sudo: run as root: apt-get install ${missing[*]}" >&2
      return 1
    fi
  fi
  # Wait for another apt or dpkg run instead of failing on its lock.
  local apt_options=(-o DPkg::Lock::Timeout=600 -o Acquire::Retries=3)
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${apt_options[@]}" update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${apt_options[@]}" install -y -qq \
    --no-install-recommends "${missing[@]}"
  echo "$who: done"
}
