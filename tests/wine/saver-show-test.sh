#!/usr/bin/env bash
# "Dalvane Lite.scr" /S: the first picture covers the screen, a second copy
# ends at once while the first runs, and a key ends the show.
# The hidden application window carries the title "Quintaro" and no
# taskbar button; the show window is owned by it, so it has none either.
# Usage: saver-show-test.sh SAVER HELPER
set -euo pipefail
source "$(dirname "$0")/wine-gui.sh"
source "$(dirname "$0")/saver-env.sh"
saver=$1 helper=$2

saver_pictures "$wine_gui_tmp/pictures" "rgb(200,40,30)" "rgb(30,60,220)"
saver_settings 10 "$(saver_windows_path "$wine_gui_tmp/pictures")"
saver_use_password none

wine_gui_start_display 1024x768x24
wine_gui_launch "$saver" /S
wine_gui_wait_window ScrnFrm
wine_gui_wait_pixel_near 5 5 200,40,30 8
wine_gui_wait_pixel_near 500 760 200,40,30 8
wine_gui_wait_pixel_near 530 5 30,60,220 8
wine_gui_wait_pixel_near 1018 760 30,60,220 8

info=$("$wine_gui_repo/scripts/windows/wine-run.sh" "$helper" window-info Quintaro | tr -d '\r') ||
  fail "no application window titled Quintaro"
grep -qx "class TApplication" <<<"$info" || fail "application window: $info"
grep -qx "toolwindow yes" <<<"$info" || fail "the application window would show a taskbar button: $info"
windows=$("$wine_gui_repo/scripts/windows/wine-run.sh" "$helper" windows "Dalvane Lite.scr" | tr -d '\r')
grep -qx "class=TScrnFrm owner=TApplication tool=no app=no taskbar=no title=ScrnFrm" <<<"$windows" ||
  fail "show window: $windows"
grep -q "taskbar=yes" <<<"$windows" && fail "a window with a taskbar button: $windows"

# A second copy finds the guard and ends without a window, with status 2:
# the show it was started for did not start.
start=$SECONDS
second=0
"$wine_gui_repo/scripts/windows/wine-run.sh" "$saver" /s >/dev/null 2>&1 || second=$?
((second == 2)) || fail "second copy ended with $second, not 2"
((SECONDS - start < 15)) || fail "second copy took $((SECONDS - start))s"
kill -0 "$wine_gui_program" 2>/dev/null || fail "the first copy ended with the second"
[[ $(xdotool search --onlyvisible --name '^ScrnFrm$' | wc -l) == 1 ]] || fail "a second show window"

xdotool key Escape
wine_gui_wait_exit 15
[[ "$wine_gui_exit_code" == 0 ]] || fail "exit code $wine_gui_exit_code after the key"
echo "ok: first picture shown, second copy refused, key ended the show"
