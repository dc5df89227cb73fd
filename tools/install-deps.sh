#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and playing need, with the tools for a real window under
# Xvfb (xdotool, import) and for measuring a recorded mix (sox). Quiet when all are present.
set -euo pipefail
packages=(
  cmake ninja-build g++ ccache mold pkg-config
  libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri libbullet-dev librecast-dev libopenal-dev libfreetype-dev
  libimgui-dev nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev libglm-dev libfmt-dev libcli11-dev libstb-dev
  libgtest-dev libgmock-dev fonts-roboto fonts-material-design-icons-iconfont
  xvfb xauth xdotool x11-utils imagemagick sox
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  # A minimal system has no sudo; then root has to install them.
  if ! command -v sudo >/dev/null; then
    echo "sudo is not installed: as root, run  apt-get install ${missing[*]}" >&2
    exit 1
  fi
  sudo_cmd=(sudo)
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
