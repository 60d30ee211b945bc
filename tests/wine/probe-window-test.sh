#!/usr/bin/env bash
# Runs the probe screen saver under Wine on an Xvfb of the given depth: the
# window must cover the screen in its colour, report the colour depth the
# saver's 256-colour check will see, and end on input sent from X.
# Usage: probe-window-test.sh PROGRAM SCREEN(WxHxD) BITS INPUT CODE LINE
#   INPUT: key:<xdotool key name> | click:<button> | move:<x>,<y> (from the middle)
#   CODE: the exit code the input must cause; LINE: the report line it prints
set -euo pipefail
source "$(dirname "$0")/wine-gui.sh"
program=$1 screen=$2 wantBits=$3 input=$4 wantCode=$5 wantLine=$6
width=${screen%%x*}
rest=${screen#*x}
height=${rest%%x*}
depth=${rest#*x}
# The probe paints RGB(32,192,64); a palette display shows the nearest entry.
fill="32,192,64"
[[ "$depth" == 8 ]] && fill="0,255,0"

wine_gui_start_display "$screen"
wine_gui_launch "$program" /S
wine_gui_wait_window "Dalvane Probe"
for point in "$((width / 2)) $((height / 2))" "0 0" "$((width - 1)) $((height - 1))"; do
  read -r x y <<<"$point"
  wine_gui_wait_pixel "$x" "$y" "$fill"
done
out=$(wine_gui_output)
grep -qx "args /S" <<<"$out" || fail "the .scr did not get its argument"
grep -qx "bits $wantBits" <<<"$out" || fail "wanted 'bits $wantBits'"
grep -qx "screen ${width}x${height}" <<<"$out" || fail "wanted 'screen ${width}x${height}'"

case "$input" in
  key:*)   xdotool key "${input#key:}" ;;
  click:*) xdotool click "${input#click:}" ;;
  # Two steps: Wine learns where the pointer is, then sees it go far.
  # The pointer starts in the middle of the screen, where Wine reports it
  # first; a nudge of 5 pixels must not end the program, the far move must.
  move:*)  to=${input#move:}
           xdotool mousemove $((width / 2 + 5)) $((height / 2 + 5))
           sleep 1
           kill -0 "$wine_gui_program" 2>/dev/null || fail "a 5 pixel move ended it"
           xdotool mousemove "${to%,*}" "${to#*,}" ;;
  *) fail "unknown input $input" ;;
esac
wine_gui_wait_exit 10
[[ "$wine_gui_exit_code" == "$wantCode" ]] || fail "exit code $wine_gui_exit_code, wanted $wantCode"
grep -qx "$wantLine" <<<"$(wine_gui_output)" || fail "no line '$wantLine'"
echo "ok: $screen bits $wantBits, $input -> $wantCode"
