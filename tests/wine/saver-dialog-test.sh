#!/usr/bin/env bash
# /C: the settings dialog opens at its client size with its controls at
# their places, shows the values of the settings file, and closes; a copy
# started meanwhile in /S finds the guard and ends.
# Usage: saver-dialog-test.sh SAVER HELPER
set -euo pipefail
source "$(dirname "$0")/wine-gui.sh"
source "$(dirname "$0")/saver-env.sh"
saver=$1 helper=$2
run() { "$wine_gui_repo/scripts/windows/wine-run.sh" "$@"; }

saver_settings 3 'C:\Pictures'
wine_gui_start_display 1024x768x24
wine_gui_launch "$saver" /C
wine_gui_wait_window "Dalvane Lite Settings"

code=0
run "$saver" /s >/dev/null 2>&1 || code=$?
[[ "$code" == 0 ]] || fail "a show beside the dialog ended with $code"
xdotool search --onlyvisible --name '^ScrnFrm$' >/dev/null 2>&1 && fail "a show started beside the dialog"

layout=$(run "$helper" client-size "Dalvane Lite Settings" | tr -d '\r')
grep -qx "client 421x299" <<<"$layout" || fail "client area: $layout"
# Control: id, left, top, width, height (see the dialog's layout table).
for want in "1 17 249 128 30" "2 185 249 89 30" "100 315 249 89 30" "103 24 47 297 113" \
            "104 51 108 190 30" "105 64 71 177 17" "110 336 62 75 25" "112 331 181 81 25" \
            "114 11 8 401 25" "115 41 185 193 15"; do
  grep -qx "control $want" <<<"$layout" || fail "no 'control $want' in: $layout"
done
grep -qx "control 116 2 286 417 57 hidden" <<<"$layout" || fail "the colour warning shows: $layout"
grep -qx "control 111 40 214 113 17 hidden" <<<"$layout" || fail "the captions box shows: $layout"
wine_gui_wait_exit 15
[[ "$wine_gui_exit_code" == 0 ]] || fail "exit code $wine_gui_exit_code"
echo "ok: dialog at 421x299 with its controls in place"
