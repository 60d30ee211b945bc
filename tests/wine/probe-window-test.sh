#!/usr/bin/env bash
# Runs the probe screen saver under Wine on an Xvfb of the given depth: the
# window must cover the screen in its colour, report the colour depth the
# saver's 256-colour check will see, and end on a key sent from X.
# Usage: probe-window-test.sh PROGRAM SCREEN(WxHxD) BITS KEY VK
set -euo pipefail
source "$(dirname "$0")/wine-gui.sh"
program=$1 screen=$2 wantBits=$3 key=$4 wantVk=$5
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

xdotool key "$key"
wine_gui_wait_exit 10
[[ "$wine_gui_exit_code" == "$wantVk" ]] || fail "exit code $wine_gui_exit_code, wanted $wantVk"
grep -qx "key $wantVk" <<<"$(wine_gui_output)" || fail "no 'key $wantVk' line"
echo "ok: $screen bits $wantBits, key $key -> $wantVk"
