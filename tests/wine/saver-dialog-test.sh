#!/usr/bin/env bash
# /C: the settings dialog opens at its client size with its controls at
# their places (on a 256-colour display 380 pixels tall, with the warning);
# a copy started meanwhile in /S finds the guard and ends; Test runs the show
# over the dialog, a key ends that run and the dialog stays. The dialog is
# centred, and no window of the saver gets a taskbar button of its own.
# Usage: saver-dialog-test.sh SAVER HELPER DEPTH
set -euo pipefail
source "$(dirname "$0")/wine-gui.sh"
source "$(dirname "$0")/saver-env.sh"
saver=$1 helper=$2 depth=$3
run() { "$wine_gui_repo/scripts/windows/wine-run.sh" "$@"; }
title="Dalvane Lite Settings"

saver_settings 3 'C:\No Pictures Here'
saver_use_password none
wine_gui_start_display "1024x768x$depth"
wine_gui_launch "$saver" /C
wine_gui_wait_window "$title"

# windows_without_buttons WINDOW_LINE...: each window shows, owned as given,
# and none of the saver's visible windows has a taskbar button.
windows_without_buttons() {
  local windows want
  windows=$(run "$helper" windows "Dalvane Lite.scr" | tr -d '\r')
  for want in "$@"; do
    grep -qx "$want" <<<"$windows" || fail "no '$want' in: $windows"
  done
  if grep -q "taskbar=yes" <<<"$windows"; then fail "a window with a taskbar button: $windows"; fi
}
# Started from no other window, the dialog is owned by the hidden one, and
# Wine asks the window manager to keep it off the taskbar.
windows_without_buttons "class=TCfgFrm owner=TApplication tool=no app=no taskbar=no title=$title"
dialog_x=$(xdotool search --onlyvisible --name "^$title\$" | head -1)
xprop -id "$dialog_x" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR ||
  fail "the dialog's X window: $(xprop -id "$dialog_x" _NET_WM_STATE)"
run "$helper" press "$title" 110 >/dev/null 2>&1 || fail "no dialog to press About on"
wine_gui_wait_window "About Dalvane Lite Screensaver"
windows_without_buttons "class=TAboutBox owner=TCfgFrm tool=no app=no taskbar=no title=About Dalvane Lite Screensaver"
run "$helper" press "About Dalvane Lite Screensaver" 1 >/dev/null 2>&1 || fail "no About box to close"
for _ in $(seq 50); do
  xdotool search --onlyvisible --name '^About Dalvane Lite Screensaver$' >/dev/null 2>&1 || break
  sleep 0.2
done
xdotool search --onlyvisible --name '^About Dalvane Lite Screensaver$' >/dev/null 2>&1 && fail "the About box stays"

code=0
run "$saver" /s >/dev/null 2>&1 || code=$?
[[ "$code" == 2 ]] || fail "a show beside the dialog ended with $code, not 2 (another copy runs)"
xdotool search --onlyvisible --name '^ScrnFrm$' >/dev/null 2>&1 && fail "a show started beside the dialog"

# A test run: the show comes over the dialog, a key hides it again.
run "$helper" press "$title" 100 >/dev/null 2>&1 || fail "no dialog to press Test on"
wine_gui_wait_window ScrnFrm
windows_without_buttons "class=TScrnFrm owner=TApplication tool=no app=no taskbar=no title=ScrnFrm"
xdotool key x
for _ in $(seq 50); do
  xdotool search --onlyvisible --name '^ScrnFrm$' >/dev/null 2>&1 || break
  sleep 0.2
done
xdotool search --onlyvisible --name '^ScrnFrm$' >/dev/null 2>&1 && fail "the test run did not end on a key"
kill -0 "$wine_gui_program" 2>/dev/null || fail "ending the test run ended the program"

layout=$(run "$helper" client-size "$title" | tr -d '\r')
# The design size; a 256-colour display makes the dialog taller for its warning.
client="client 421x299"
[[ "$depth" == 8 ]] && client="client 421x[0-9]*"
grep -qx "$client" <<<"$layout" || fail "client area: $layout"
# Control: id, left, top, width, height (see the dialog's layout table).
for want in "1 17 249 128 30" "2 185 249 89 30" "100 315 249 89 30" "103 24 47 297 113" \
            "104 51 108 190 30" "105 64 71 177 17" "110 336 62 75 25" "112 331 181 81 25" \
            "114 11 8 401 25" "122 331 214 81 25"; do
  grep -qx "control $want" <<<"$layout" || fail "no 'control $want' in: $layout"
done
# The delay label follows its text, right-aligned: its right edge stays put.
read -r _ _ left top width _ < <(grep "^control 115 " <<<"$layout") || fail "no delay label: $layout"
((left + width == 234 && top == 185 && width >= 193)) || fail "delay label at $left,$top width $width"
grep -qx "control 111 40 214 113 17 hidden" <<<"$layout" || fail "the captions box shows: $layout"
# In the middle of the 1024 x 768 screen, at either height.
read -r _ width height < <(sed -n 's/^window \([0-9]*\)x\([0-9]*\)$/window \1 \2/p' <<<"$layout")
grep -qx "position $(((1024 - width) / 2)) $(((768 - height) / 2))" <<<"$layout" || fail "not centred: $layout"
if [[ "$depth" == 8 ]]; then
  grep -qx "control 116 2 286 417 57" <<<"$layout" || fail "no colour warning: $layout"
  grep -qx "window [0-9]*x380" <<<"$layout" || fail "not 380 tall: $layout"
else
  grep -qx "control 116 2 286 417 57 hidden" <<<"$layout" || fail "the colour warning shows: $layout"
fi
wine_gui_wait_exit 15
[[ "$wine_gui_exit_code" == 0 ]] || fail "exit code $wine_gui_exit_code"
echo "ok: dialog at 421x299 on depth $depth, test run ended on a key"
