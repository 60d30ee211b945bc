#!/usr/bin/env bash
# Installs the Debian packages a stage needs, skipping the work when all are there.
# Usage: scripts/install-deps.sh build|run|test|package|package-check|bench|windows-build|windows [more stages...]
#
# Each stage names every package it uses itself: nothing is left to a
# Recommends (apt runs with --no-install-recommends) or to what a base
# system happens to hold beyond Debian's essential packages. A package whose
# use is not plain from its name says why it is there.
set -euo pipefail

packages_for() {
  case "$1" in
    # Compilers and the libraries the programs link.
    # PNG and GIF: dalvane-tool; PNG, WebP, HEIF: the photo library, whose
    # decoder process is confined with libseccomp.
    # The Wayland show: libwayland-bin has wayland-scanner, which makes the
    # protocol code at build time from wayland-protocols' descriptions;
    # FreeType draws its text from the fonts fontconfig finds.
    # Pango shapes the show's text and cairo draws it, for both Linux
    # screens; the X screen lays it over its windows with XRender.
    # Captions: ICU writes dates in the user's language; iso-codes' list of
    # countries becomes the table its translations are looked up by.
    # The idle start: sd-bus (libsystemd-dev) for GNOME's idle monitor, and
    # plasma-wayland-protocols for sway 1.7's org_kde_kwin_idle description.
    build) echo cmake ninja-build g++ \
                libjpeg62-turbo-dev libfltk1.3-dev libpam0g-dev \
                libx11-dev libxext-dev libxss-dev libxft-dev libfontconfig-dev libxinerama-dev libxrandr-dev \
                libpango1.0-dev libcairo2-dev libxrender-dev \
                libpng-dev libgif-dev \
                pkg-config libwebp-dev libheif-dev libseccomp-dev \
                libwayland-dev libwayland-bin wayland-protocols libxkbcommon-dev libfreetype-dev libpixman-1-dev \
                libicu-dev iso-codes \
                libsystemd-dev plasma-wayland-protocols ;;
    # What the programs use at run time besides their libraries, and what
    # run.sh uses to show them without a display (Xvfb, xdpyinfo, import, xdotool).
    # fontconfig builds the cache the font look-ups read.
    # Place captions: GeoNames' places (libtimezonemap-data) and the
    # countries' translated names (iso-codes).
    run)   echo fonts-liberation fonts-dejavu-core fontconfig xdg-utils \
                xvfb x11-utils xdotool imagemagick \
                libtimezonemap-data iso-codes ;;
    # The tests and benchmarks, on top of the build and run stages.
    # libxtst-dev: the end-to-end tests send input with XTest; procps: pgrep
    # and pkill in the XScreenSaver daemon test; openbox: the window manager
    # test; clang and its runtime libraries: the libFuzzer smoke run;
    # x11-xserver-utils: xrandr, which changes a test server's size;
    # libexif-dev: the oracle the EXIF reader's fuzz target compares against.
    # desktop-file-utils and appstream: the checks of the menu entry and the
    # AppStream description the package installs.
    # sway, grim, wtype, swayidle: the Wayland tests' headless compositor,
    # its screenshots, its keys and its idle daemon (setpriv, which runs sway
    # as another user, is util-linux's, in every Debian system); swaybg: the
    # wallpaper the background show must lie above; swaylock: the README's
    # locker for sway 1.7, over the show.
    # fonts-wqy-microhei and fonts-noto-color-emoji: the Japanese, Chinese
    # and emoji captions of the text tests (DejaVu Sans has the Arabic).
    # locales: the definitions the tests' German locale is generated from.
    # The idle start's sessions: kwin-wayland (KWin's virtual backend),
    # mutter and gnome-session-bin (GNOME's compositor, session manager and
    # gnome-session-inhibit), dbus-daemon for their private buses; xdg-utils'
    # xdg-screensaver with x11-utils' xprop and x11-xserver-utils' xset.
    test)  echo libgtest-dev libgmock-dev libbenchmark-dev libxtst-dev locales \
                desktop-file-utils libxml2-utils xscreensaver procps openbox \
                clang libclang-rt-14-dev x11-xserver-utils libexif-dev \
                sway grim wtype swayidle swaybg swaylock appstream xwayland \
                fonts-wqy-microhei fonts-noto-color-emoji \
                kwin-wayland mutter gnome-session-bin dbus-daemon xdg-utils x11-utils ;;
    # CPack's Debian generator: dpkg-shlibdeps works out the Depends line and
    # needs file to tell the programs among the packaged files.
    package) echo dpkg-dev file ;;
    # scripts/check-deb.sh: Debian's own checks of the package, lintian and
    # devscripts' hardening-check; binutils' objdump reads the programs.
    package-check) echo lintian devscripts binutils ;;
    # bench/peers.sh: the programs it measures the show against, with
    # software GL for the GL one; Google Benchmark, as the bench folder
    # builds only with it. bench/wayland.sh: the headless sway.
    bench) echo feh xscreensaver-data xscreensaver-gl libgl1-mesa-dri libbenchmark-dev sway ;;
    # Cross-build for Windows (64-bit only) and make its installer.
    # g++ and libjpeg build the picture generator for the build machine;
    # nasm assembles libjpeg-turbo's SIMD code; dpkg-dev unpacks its source
    # package; imagemagick makes the program icon; nsis makes the installer;
    # libtimezonemap-data: the GeoNames files the index of places the
    # installer ships is made from.
    windows-build) echo g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
                        g++ libjpeg62-turbo-dev nsis nasm cmake ninja-build dpkg-dev imagemagick \
                        libtimezonemap-data ;;
    # The Windows tests under Wine, on top of windows-build: googletest brings
    # the test framework's sources for the cross build; libxinerama-dev builds
    # the stand-in Xinerama library through which Wine sees two monitors on
    # one Xvfb.
    windows) echo "$(packages_for windows-build)" wine wine64 googletest xvfb xdotool x11-utils libxinerama-dev ;;
    *) echo "unknown stage: $1" >&2; exit 2 ;;
  esac
}

# The locale the tests write dates and country names in, beside C.UTF-8.
test_locales=(de_DE.UTF-8)

wanted=()
wants_test_locales=0
for stage in "$@"; do
  [[ $stage == test ]] && wants_test_locales=1
  read -r -a list <<<"$(packages_for "$stage")"
  wanted+=("${list[@]}")
done

missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done

sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
if [[ ${#missing[@]} -gt 0 ]]; then
  # Remove duplicates while keeping the order.
  mapfile -t missing < <(printf '%s\n' "${missing[@]}" | awk '!seen[$0]++')
  echo "Installing: ${missing[*]}"
  # Wait for the dpkg lock when another install is running on the machine.
  lock=(-o DPkg::Lock::Timeout=600)
  $sudo apt-get "${lock[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get "${lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi

# localedef (from the locales package's definitions) adds each to the
# system's locale archive; a locale already there is left alone.
if ((wants_test_locales)); then
  for name in "${test_locales[@]}"; do
    base=${name%%.*}
    locale -a 2>/dev/null | grep -qix "${base}.utf8" && continue
    echo "Generating the locale $name"
    $sudo localedef -i "$base" -c -f UTF-8 "$name"
  done
fi
