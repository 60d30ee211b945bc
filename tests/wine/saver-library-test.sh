#!/usr/bin/env bash
# "Dalvane Lite.scr" /S with a [Library] folder: a JPEG deep in the tree,
# far beyond the list pictures' size bounds, is shown with its shape kept,
# while junk beside it is passed over; a key ends the show.
# Usage: saver-library-test.sh SAVER
set -euo pipefail
source "$(dirname "$0")/wine-gui.sh"
source "$(dirname "$0")/saver-env.sh"
saver=$1

library="$wine_gui_tmp/My Photos"
mkdir -p "$library/2024/June" "$library/.hidden"
# 1600 x 800 (2:1) in two halves, padded after its end marker (where
# decoders stop reading) past the list pictures' 200000-byte bound.
convert -size 800x800 "xc:rgb(200,40,30)" -size 800x800 "xc:rgb(30,60,220)" +append \
  -quality 95 "$library/2024/June/IMG_0001.JPG"
truncate -s 300000 "$library/2024/June/IMG_0001.JPG"
printf 'not a picture' >"$library/broken.jpg"
printf 'notes' >"$library/notes.txt"
convert -size 64x64 "xc:rgb(0,255,0)" "$library/.hidden/green.jpg"

saver_settings 10 "$(saver_windows_path "$wine_gui_tmp/nowhere")"
printf '[Library]\r\nFolder=%s\r\nFit=Fit\r\n' "$(saver_windows_path "$library")" >>"$saver_user_ini"
saver_use_password none

wine_gui_start_display 1024x768x24
wine_gui_launch "$saver" /S
wine_gui_wait_window ScrnFrm
# Fit: 1024 x 512 in the middle, black bars of 128 rows above and below.
wine_gui_wait_pixel_near 200 384 200,40,30 12
wine_gui_wait_pixel_near 824 384 30,60,220 12
wine_gui_wait_pixel_near 512 40 0,0,0 12
wine_gui_wait_pixel_near 512 728 0,0,0 12

xdotool key Escape
wine_gui_wait_exit 15
