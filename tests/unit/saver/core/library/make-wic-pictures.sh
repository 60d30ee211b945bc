#!/usr/bin/env bash
# Writes the pictures the WIC decoding tests read, with ImageMagick on the
# build machine: the quadrant picture (red, green / blue, white; 64 x 32) in
# each format Wine's codecs read, a TIFF marked as stored on its side, a
# two-frame GIF, a half-transparent PNG, damaged files, and one too large.
# Usage: make-wic-pictures.sh CONVERT FOLDER
set -euo pipefail
convert=$1
out=$2
mkdir -p "$out"
quadrant=(-size 32x16 xc:red -size 32x16 xc:lime +append
          '(' -size 32x16 xc:blue -size 32x16 xc:white +append ')' -append)
for format in png gif bmp tif; do
  "$convert" "${quadrant[@]}" "$out/quadrant.$format"
done
# Orientation 6: the stored picture is to be turned a quarter clockwise.
"$convert" "${quadrant[@]}" -orient RightTop "$out/quadrant-6.tif"
"$convert" "${quadrant[@]}" '(' -size 64x32 xc:black ')' -set delay 50 "$out/two-frames.gif"
"$convert" -size 32x16 xc:"rgb(255,128,0)" '(' -size 32x16 xc:"rgba(255,255,255,0.5)" ')' +append \
  +repage "PNG32:$out/half-transparent.png"
"$convert" "${quadrant[@]}" -quality 95 "$out/quadrant.jpg"
# Cut a few bytes into its picture data.
"$convert" "${quadrant[@]}" -strip "PNG24:$out/stripped.png"
data_at=$(grep -obUa IDAT "$out/stripped.png" | head -n 1 | cut -d: -f1)
head -c "$((data_at + 12))" "$out/stripped.png" >"$out/cut.png"
rm "$out/stripped.png"
printf 'not a picture at all' >"$out/junk.png"
# Past the 32 megapixels a picture may have when it is decoded whole.
"$convert" -size 6000x6000 xc:black -depth 1 "PNG8:$out/36-megapixels.png"
touch "$out/made"
