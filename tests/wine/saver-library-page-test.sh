#!/usr/bin/env bash
# The photo library page of "Dalvane Lite.scr" /C, driven from X with keys:
# "A folder of mine" opens the system's folder chooser (Wine's), where the
# folder is typed into its name field; OK writes [Library] and a Test run
# shows the folder, and so does the preview (/P). Cancel and Esc leave the
# file byte for byte; a folder typed into the page's own field that cannot
# be read is refused with the page left open.
# Usage: saver-library-page-test.sh SAVER HELPER
set -euo pipefail
source "$(dirname "$0")/wine-gui.sh"
source "$(dirname "$0")/saver-env.sh"
saver=$1 helper=$2
title="Dalvane Lite Settings"
page="My Pictures"
chooser="Choose the folder of your pictures"

library="$wine_gui_tmp/My Photos"
mkdir -p "$library"
# 800 x 600 in two halves: fitted, it fills a 4:3 screen.
convert -size 400x600 "xc:rgb(200,40,30)" -size 400x600 "xc:rgb(30,60,220)" +append -quality 95 \
  "$library/IMG_0001.JPG"
library_windows=$(saver_windows_path "$library")

saver_settings 10 'C:\No Pictures Here'
saver_use_password none
wine_gui_start_display 1024x768x24

visible() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
# wait_gone TITLE: waits up to 10 s for no window of that title to show.
wait_gone() {
  local _
  for _ in $(seq 50); do
    visible "$1" || return 0
    sleep 0.2
  done
  fail "$case: '$1' still shows"
}
# keys TITLE KEY...: each key to the window of that title, one by one.
keys() {
  local window key
  # A window of Wine's may go while it is looked at: that is no failure here.
  window=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1) || true
  shift
  [[ -n "$window" ]] && { xdotool windowfocus --sync "$window" 2>/dev/null || true; }
  for key in "$@"; do
    xdotool key "$key"
    sleep 0.3
  done
}
typed() {
  xdotool type --delay 40 "$1"
  sleep 0.3
}
first=1
open_page() {
  cp "$saver_user_ini" "$wine_gui_tmp/before.ini"
  if ((first)); then wine_gui_launch "$saver" /C; else wine_gui_launch_again "$saver" /C; fi
  first=0
  wine_gui_wait_window "$title"
  keys "$title" alt+m
  wine_gui_wait_window "$page" 20
}
unchanged() {
  cmp -s "$saver_user_ini" "$wine_gui_tmp/before.ini" ||
    fail "$case: the settings file changed: $(cat -A "$saver_user_ini")"
}
closed() {
  keys "$title" Escape
  wine_gui_wait_exit 15
  [[ "$wine_gui_exit_code" == 0 ]] || fail "$case: exit code $wine_gui_exit_code"
}

case="the folder from the chooser"
printf '[Config]\r\nDelay=10\r\nSpeed=300\r\n' >"$saver_user_ini"
open_page
keys "$page" alt+f
wine_gui_wait_window "$chooser" 30
# The chooser takes a folder typed into its name field.
keys "$chooser"
typed "$library_windows"
keys "$chooser" Return
wait_gone "$chooser"
keys "$page" alt+l alt+a alt+z alt+r alt+w
unchanged
keys "$page" Return
wait_gone "$page"
for line in "[Library]" "Folder=$library_windows" "Recursive=True" "Fit=Fill" "Caption=Date" "Motion=PanZoom" \
  "Transition=Crossfade" "Pairs=True"; do
  tr -d '\r' <"$saver_user_ini" | grep -qxF "$line" || fail "$case: no '$line' in: $(cat "$saver_user_ini")"
done
grep -q $'^Delay=10\r$' "$saver_user_ini" || fail "$case: the other settings changed: $(cat -A "$saver_user_ini")"
# Test runs the show with the saved folder.
keys "$title" alt+t
wine_gui_wait_window ScrnFrm 20
wine_gui_wait_pixel_near 200 384 200,40,30 12
wine_gui_wait_pixel_near 824 384 30,60,220 12
xdotool key x
wait_gone ScrnFrm
cp "$saver_user_ini" "$wine_gui_tmp/before.ini"
closed
unchanged
echo "ok: $case"

case="the preview"
# 152 x 112 at (100, 100): the 4:3 picture fitted is 149 x 112, one or two
# columns of black at each side, red at the left and blue at the right.
wine_gui_launch_again "$helper" host-preview "$(saver_windows_path "$saver")" 152 112
for _ in $(seq 150); do grep -q "^saver exit" <<<"$(wine_gui_output)" && break; sleep 0.2; done
grep -qx "saver exit 0" <<<"$(wine_gui_output)" || fail "$case: the preview did not end with 0"
wine_gui_wait_pixel_near $((100 + 30)) $((100 + 56)) 200,40,30 12 5
wine_gui_wait_pixel_near $((100 + 120)) $((100 + 56)) 30,60,220 12 5
echo "ok: $case"

for leave in Escape alt+c; do
  case="left with $leave"
  printf '; mine\r\n[Config]\r\nDelay=4\r\n[Library]\r\nFolder = %s\r\nFit=Fill' "$library_windows" >"$saver_user_ini"
  open_page
  keys "$page" alt+t alt+d "$leave"
  wait_gone "$page"
  unchanged
  closed
  unchanged
  echo "ok: $case"
done

case="a folder that cannot be read"
printf '[Library]\r\nFolder=%s\r\n' "$library_windows" >"$saver_user_ini"
open_page
# From OK: Cancel, the chosen source, then the field, whose text Tab selects.
keys "$page" Tab Tab Tab
typed 'Z:\no\such\folder'
keys "$page" Return
wine_gui_wait_window Error 20
visible "$page" || fail "$case: the page closed"
unchanged
keys Error Return
wait_gone Error
keys "$page" Escape
wait_gone "$page"
closed
unchanged
echo "ok: $case"
