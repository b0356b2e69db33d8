#!/usr/bin/env bash
# Installs every Debian package the build and the tests need.
# Idempotent: does nothing when all are present; runs 'apt-get update' only
# when something is missing.
set -euo pipefail

packages=(
  # toolchain and test frameworks
  build-essential cmake ninja-build pkg-config git
  # parser generator of the configuration grammar
  bison
  libgtest-dev libgmock-dev libbenchmark-dev
  # X, Motif, GL
  xvfb xauth x11-apps x11-utils xdotool imagemagick mesa-utils
  libx11-dev libxt-dev libxext-dev libxtst-dev libxmu-dev libxpm-dev libxft-dev
  libxcomposite-dev
  libmotif-dev libglw1-mesa-dev
  libgl-dev libglu1-mesa-dev libgl1-mesa-dri libegl-dev libegl-mesa0
  xfonts-base xfonts-75dpi xfonts-100dpi fonts-dejavu-core
  # the Inventor 3-D toolkit and its image loader
  libcoin-dev libsimage-dev
  # file alteration monitor
  libgamin-dev gamin
  # media
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev libswresample-dev ffmpeg
  libjpeg-dev libsndfile1-dev libasound2-dev libcdio-dev libcdio-cdda-dev libcdio-paranoia-dev
  # image files of exported frames
  libtiff-dev libgif-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: missing packages: ${missing[*]} (run as root to install them)" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
