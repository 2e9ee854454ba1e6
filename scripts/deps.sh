# Installs the Debian packages the build needs, only those that are missing.
# Sourced by scripts/test and scripts/demo; works as root and through sudo.

TAMBLOR_PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libdeflate-dev libssl-dev openssl libboost-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libpng-dev fonts-dejavu-core
  nlohmann-json3-dev libsqlite3-dev sqlite3 libsodium-dev
  libcurl4-openssl-dev libsecret-1-dev
  libwebkit2gtk-4.1-dev libx11-dev libxtst-dev xvfb xauth
  libpugixml-dev curl lld
  dbus dbus-x11 gnome-keyring
  desktop-file-utils appstream man-db groff-base x11-utils xdotool
)

tamblor_install_deps() {
  local missing=()
  local pkg
  for pkg in "${TAMBLOR_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then sudo=(sudo); else
      echo "error: missing packages (${missing[*]}) and neither root nor sudo" >&2; return 1
    fi
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq || return 1
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" || return 1
}

tamblor_jobs() {
  local n
  n=$(nproc 2>/dev/null || echo 2)
  echo "$n"
}
