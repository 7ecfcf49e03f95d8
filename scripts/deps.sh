#!/usr/bin/env bash
# Installs the Debian packages the client, its tests and benchmarks need, when missing.
# Shared by the run command, the test command and CI.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-multimedia-dev qt6-positioning-dev
  qt6-webengine-dev qt6-pdf-dev qt6-l10n-tools libqt6opengl6-dev
  libsqlite3-dev zlib1g-dev libjpeg62-turbo-dev libopencore-amrnb-dev libzxing-dev libicu-dev libsecret-1-dev
  libcpp-httplib-dev libgtest-dev libgmock-dev libbenchmark-dev
  lld
  fonts-noto-cjk fonts-noto-color-emoji
  xvfb xauth
  ffmpeg
)

# One query for all: a package unknown to dpkg prints nothing and counts as missing.
declare -A installed=()
while read -r name state; do
  [ "$state" = "installed" ] && installed["${name%%:*}"]=1
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${PACKAGES[@]}" 2>/dev/null || true)
missing=()
for p in "${PACKAGES[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
