#!/usr/bin/env bash
# Cross-builds libjpeg-turbo for x86_64-w64-mingw32 as a static library from
# Debian's own source package, so Linux and Windows decode with the same code.
# Usage: scripts/windows/build-libjpeg.sh <output dir>   (default build/win/libjpeg)
# The result (include/, lib/libjpeg.a) is kept; a second run does nothing.
# SIMD is required: without nasm the build fails rather than decoding slowly.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$(realpath -m "${1:-$root/build/win/libjpeg}")
version="1:2.1.5-2"             # the epoch is part of the version apt matches
stamp="$out/.built-$version"
[[ -f "$stamp" ]] && exit 0

work="$out/src"
rm -rf "$out"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial"

# The archive address comes from the system's own sources; only a private
# deb-src list is written, the system's apt configuration stays untouched.
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
archive_uri() {
  # deb822 stanzas first (Debian 12 default), then one-line lists.
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f "$f" ]] || continue
    awk -v want="$codename" 'BEGIN { RS = ""; FS = "\n" }
      {
        types = ""; uris = ""; suites = ""; enabled = "yes"
        for (i = 1; i <= NF; i++) {
          if ($i ~ /^Types:/)   types = $i
          if ($i ~ /^URIs:/)    uris = $i
          if ($i ~ /^Suites:/)  suites = $i
          if ($i ~ /^Enabled:/) enabled = tolower($i)
        }
        if (types ~ /deb/ && enabled !~ /no/ && (" " suites " ") ~ (" " want " ")) {
          sub(/^URIs:[ \t]*/, "", uris); split(uris, u, /[ \t]+/); print u[1]; exit
        }
      }' "$f"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f "$f" ]] || continue
    awk -v want="$codename" '$1 == "deb" {
        i = 2; if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
        if ($(i + 1) == want) { print $i; exit }
      }' "$f"
  done
}
uri=$(archive_uri | head -n 1)
[[ -n "$uri" ]] || { echo "no Debian archive for $codename in the apt sources" >&2; exit 1; }
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
echo "deb-src [signed-by=$keyring] $uri $codename main" >"$work/apt/sources.list"

apt_opts=(
  -o Dir::Etc::SourceList="$work/apt/sources.list"
  -o Dir::Etc::SourceParts=/dev/null
  -o Dir::State::Lists="$work/apt/lists"
  -o Dir::Cache="$work/apt/cache"
  -o APT::Sandbox::User=root
)
echo "-- fetching libjpeg-turbo $version source from $uri"
apt-get "${apt_opts[@]}" update -qq
(cd "$work" && apt-get "${apt_opts[@]}" source -qq "libjpeg-turbo=$version" >/dev/null)
src=$(find "$work" -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n 1)
[[ -d "$src" ]] || { echo "libjpeg-turbo source did not unpack" >&2; exit 1; }

echo "-- cross-building libjpeg-turbo (static)"
cmake -S "$src" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$out" \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
  -DWITH_TURBOJPEG=OFF -DWITH_JPEG8=OFF -DWITH_SIMD=ON -DREQUIRE_SIMD=ON \
  -DCMAKE_POSITION_INDEPENDENT_CODE=OFF -Wno-dev >/dev/null
# Only the static library: the command-line tools and test programs of the
# package would double the build time and are not used.
cmake --build "$work/build" -j "${DALVANE_JOBS:-2}" --target jpeg-static >/dev/null
mkdir -p "$out/include" "$out/lib"
cp "$src"/{jpeglib.h,jmorecfg.h,jerror.h} "$work/build/jconfig.h" "$out/include/"
cp "$work/build/libjpeg.a" "$out/lib/"
[[ -f "$out/lib/libjpeg.a" ]] || { echo "libjpeg.a missing after install" >&2; exit 1; }
rm -rf "$work"
touch "$stamp"
echo "-- libjpeg-turbo ready in $out"
