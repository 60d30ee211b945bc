#!/usr/bin/env bash
# "Dalvane Lite.scr" /S with a [Library] folder that changes during the show:
# a picture copied in is shown within a few pictures; one deleted is not
# seen again; a key ends the show.
# Usage: saver-live-folder-test.sh SAVER
set -euo pipefail
source "$(dirname "$0")/wine-gui.sh"
source "$(dirname "$0")/saver-env.sh"
saver=$1

library="$wine_gui_tmp/Live Photos"
staging="$wine_gui_tmp/staging"
mkdir -p "$library" "$staging"
# 4:3 pictures of two halves each: fitted to the whole 1024 x 768 screen.
picture() { convert -size 400x600 "xc:rgb($2)" -size 400x600 "xc:rgb($3)" +append -quality 95 "$1"; }
picture "$library/red-blue.jpg" 200,40,30 30,60,220

saver_settings 1 "$(saver_windows_path "$wine_gui_tmp/nowhere")"
printf '[Library]\r\nFolder=%s\r\n' "$(saver_windows_path "$library")" >>"$saver_user_ini"
saver_use_password none

wine_gui_start_display 1024x768x24
wine_gui_launch "$saver" /S
wine_gui_wait_window ScrnFrm
wine_gui_wait_pixel_near 200 384 200,40,30 16
wine_gui_wait_pixel_near 824 384 30,60,220 16

# Copied in: made beside the folder, moved in whole.
picture "$staging/green-red.jpg" 30,200,40 200,40,30
mv "$staging/green-red.jpg" "$library/"
wine_gui_wait_pixel_near 200 384 30,200,40 16 30

# Deleted, and another copied in: the new one comes, the deleted one never again.
rm "$library/red-blue.jpg"
picture "$staging/yellow-blue.jpg" 230,220,20 30,60,220
mv "$staging/yellow-blue.jpg" "$library/"
wine_gui_wait_pixel_near 200 384 230,220,20 16 30
deadline=$((SECONDS + 5))
while ((SECONDS < deadline)); do
  wine_gui_colour_near "$(wine_gui_pixel 200 384)" 200,40,30 16 && fail "the deleted picture was shown again"
  sleep 0.2
done

xdotool key Escape
wine_gui_wait_exit 15
