#!/usr/bin/env bash
# Installs the cross compilers, Wine and the tools the Windows stage needs
# (the list is the "windows" stage of the project's installer). The -posix
# mingw compilers are the ones with std::thread and std::mutex; nasm builds
# libjpeg-turbo's SIMD code; dpkg-dev unpacks its source package; nsis makes
# the installer. A second run is instant: dpkg is asked first, apt only runs
# for what is missing.
set -euo pipefail
exec "$(dirname "$0")/../install-deps.sh" windows
