#!/usr/bin/env bash
# Installs the cross compilers, Wine and the tools the Windows test stage needs.
# A second run is instant: dpkg is asked first and apt only runs for what is missing.
set -euo pipefail

packages=(
  g++-mingw-w64-x86-64-posix   # the -posix flavour has std::thread and std::mutex
  binutils-mingw-w64-x86-64    # windres for the .rc resources
  wine wine64                  # 64-bit Wine is enough for x86_64 programs
  nasm                         # SIMD parts of libjpeg-turbo
  cmake ninja-build dpkg-dev   # dpkg-dev unpacks the libjpeg-turbo source package
  googletest                   # GoogleTest sources, built for mingw by the tests
  xvfb xdotool x11-utils imagemagick
)

missing=()
for pkg in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
# Other engineers may be installing at the same moment: wait for the dpkg lock.
lock=(-o DPkg::Lock::Timeout=600)
$sudo apt-get "${lock[@]}" update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get "${lock[@]}" install -y -qq \
  --no-install-recommends "${missing[@]}"
