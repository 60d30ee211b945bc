#!/usr/bin/env bash
# Installs the Debian packages a stage needs, skipping the work when all are there.
# Usage: scripts/install-deps.sh build|run|test [more stages...]
set -euo pipefail

packages_for() {
  case "$1" in
    build) echo cmake ninja-build g++ pkg-config libjpeg62-turbo-dev libfltk1.3-dev \
                libx11-dev libxext-dev libxss-dev libxtst-dev libpam0g-dev \
                libpng-dev libgif-dev \
                fonts-liberation fontconfig ;;
    run)   echo xvfb x11-utils xdotool imagemagick xdg-utils fonts-dejavu-core ;;
    test)  echo libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool x11-utils \
                imagemagick desktop-file-utils libxml2-utils dpkg-dev \
                xscreensaver xdg-utils openbox clang libclang-rt-14-dev ;;
    # Cross-build for Windows and run it under Wine (64-bit only).
    # g++ and libjpeg build the picture generator for the build machine;
    # nsis makes the installer.
    windows) echo g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 \
                  g++ libjpeg62-turbo-dev nsis \
                  nasm cmake ninja-build dpkg-dev googletest xvfb xdotool x11-utils \
                  imagemagick ;;
    *) echo "unknown stage: $1" >&2; exit 2 ;;
  esac
}

wanted=()
for stage in "$@"; do
  read -r -a list <<<"$(packages_for "$stage")"
  wanted+=("${list[@]}")
done

missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

# Remove duplicates while keeping the order.
mapfile -t missing < <(printf '%s\n' "${missing[@]}" | awk '!seen[$0]++')
echo "Installing: ${missing[*]}"
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
# Wait for the dpkg lock when another install is running on the machine.
lock=(-o DPkg::Lock::Timeout=600)
$sudo apt-get "${lock[@]}" update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get "${lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
