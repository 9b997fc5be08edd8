# Shared by scripts/run, scripts/test and .ci/run: install what is missing, then build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PACKAGES=(
  cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev fp-utils
  qt6-base-dev libx11-dev libxext-dev libxtst-dev
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev gstreamer1.0-x
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
  gstreamer1.0-plugins-ugly gstreamer1.0-libav
  xvfb xauth trayer ffmpeg fonts-dejavu-core x11-utils desktop-file-utils python3 python3-icalendar
  calcurse libical-dev khal openbox at-spi2-core python3-pyatspi dbus libcurl4-openssl-dev radicale
  python3-caldav xdg-utils gstreamer1.0-tools libexpat1-dev xandikos
  libwayland-dev libwayland-bin wayland-protocols qt6-base-private-dev qt6-wayland sway xwayland grim
  x11-xserver-utils metacity libxss-dev qt6-translations-l10n python3-recurring-ical-events
)

install_missing() {
  local missing=()
  local p
  for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  if ((${#missing[@]} == 0)); then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
}

# build DIR [cmake options...]
build() {
  local dir="$1"
  shift
  cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$(nproc)"
}
