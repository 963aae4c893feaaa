# Shared by the scripts in this folder, which source it. Leaves the project's root current.

set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# Installs those of packages.txt, and of the arguments, that are missing.
install_packages() {
  local missing=() package
  for package in $(grep -v '^#' scripts/packages.txt) "$@"; do
    if [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) != installed ]]; then
      missing+=("$package")
    fi
  done
  ((${#missing[@]})) || return 0

  echo "Installing ${missing[*]}" >&2
  local apt=(env DEBIAN_FRONTEND=noninteractive apt-get -qq)
  ((EUID == 0)) || apt=(sudo "${apt[@]}")
  "${apt[@]}" update >&2
  "${apt[@]}" install --yes --no-install-recommends "${missing[@]}" >&2
}

# build PRESET [TARGET...]: installs what is missing, configures, and builds the targets or all.
build() {
  local preset=$1
  shift
  install_packages
  cmake --preset "$preset" --log-level=WARNING >/dev/null
  cmake --build --preset "$preset" --target "${@:-all}" >&2
}

# Prints the project's C++ files, each ended by a zero byte.
cxx_files() {
  find . \( -path './build*' -o -path './.*' \) -prune -o \( -name '*.h' -o -name '*.cpp' \) -print0
}
