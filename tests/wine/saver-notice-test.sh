#!/usr/bin/env bash
# The notice instead of a picture: yellow text at the top of a black screen,
# for missing pictures on a true-colour display and for any picture on a
# 256-colour one. A key still ends the show.
# Usage: saver-notice-test.sh SAVER SCREEN PICTURES(present|missing)
set -euo pipefail
source "$(dirname "$0")/wine-gui.sh"
source "$(dirname "$0")/saver-env.sh"
saver=$1 screen=$2 pictures=$3
width=${screen%%x*}

folder="$wine_gui_tmp/pictures"
[[ "$pictures" == present ]] && saver_pictures "$folder" "rgb(200,40,30)" "rgb(200,40,30)"
saver_settings 10 "$(saver_windows_path "$folder")"
saver_use_password none

wine_gui_start_display "$screen"
wine_gui_launch "$saver" /S
wine_gui_wait_window ScrnFrm
# Yellow pixels in the band of the first notice, nothing but black below it.
yellow=0
for _ in $(seq 50); do
  import -window root "$wine_gui_tmp/shot.png" 2>/dev/null
  yellow=$(convert "$wine_gui_tmp/shot.png" -crop "${width}x60+0+0" +repage -fuzz 10% \
           -fill black +opaque yellow -fill white -opaque yellow -format "%[fx:int(mean*w*h+0.5)]" info:)
  ((yellow > 20)) && break
  sleep 0.3
done
((yellow > 20)) || fail "no yellow notice at the top ($yellow pixels)"
wine_gui_wait_pixel $((width / 2)) 300 0,0,0 5
xdotool key space
wine_gui_wait_exit 15
[[ "$wine_gui_exit_code" == 0 ]] || fail "exit code $wine_gui_exit_code"
echo "ok: notice shown on $screen with pictures $pictures"
