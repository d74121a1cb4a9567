#!/usr/bin/env bash
# Installs the Debian packages the project needs; does nothing when they are all present.
# `--bench` also installs what scripts/bench.sh compares the game against (Neverball, a peer for
# frame-rate figures only) and the frame probe's tools.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  libsdl2-dev libbullet-dev libglm-dev nlohmann-json3-dev libicu-dev libstb-dev
  libgles-dev libegl-dev libfontconfig-dev fonts-dejavu-core libharfbuzz-dev fonts-noto-core fonts-noto-cjk
  libgtest-dev libgmock-dev libbenchmark-dev libimgui-dev
  xvfb xauth libgl1-mesa-dri mesa-utils clang clang-tidy clang-format libclang-rt-14-dev python3
  python3-matplotlib
)
if [[ "${1:-}" == --bench ]]; then packages+=(neverball x11-apps x11-utils time procps); fi
# `--web` adds what the web build needs: emscripten, dpkg-dev (scripts/web/deps.sh unpacks Debian's
# sources of the libraries with it), fonttools (scripts/web/fonts.py cuts the big fonts down) and
# Chromium for the browser test.
if [[ "${1:-}" == --web ]]; then packages+=(emscripten dpkg-dev fonttools fontconfig chromium); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
