#!/usr/bin/env bash
# /P <hwnd>: the preview picture lands unscaled at the top-left of a window
# another program made; nothing is drawn beyond the window or the picture.
# A handle that names no window ends the saver with status 1.
# Usage: saver-preview-test.sh SAVER HELPER PREVIEW_BMP
set -euo pipefail
source "$(dirname "$0")/wine-gui.sh"
saver=$1 helper=$2 bitmap=$3

wine_gui_start_display 640x480x24
bmp_pixel() {
  convert "$bitmap" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:
}

# A window one pixel smaller than the picture each way, at (100, 100).
wine_gui_launch "$helper" host-preview "$(printf 'Z:%s' "${saver//\//\\}")" 152 112
for _ in $(seq 150); do grep -q "^saver exit" <<<"$(wine_gui_output)" && break; sleep 0.2; done
grep -qx "saver exit 0" <<<"$(wine_gui_output)" || fail "the preview did not end with 0"
for point in "0 0" "151 111" "76 56" "10 100"; do
  read -r x y <<<"$point"
  wine_gui_wait_pixel $((100 + x)) $((100 + y)) "$(bmp_pixel "$x" "$y")" 5
done

# A window larger than the picture keeps its own colour beyond it.
wine_gui_launch "$helper" host-preview "$(printf 'Z:%s' "${saver//\//\\}")" 200 150
for _ in $(seq 150); do grep -q "^saver exit" <<<"$(wine_gui_output)" && break; sleep 0.2; done
grep -qx "saver exit 0" <<<"$(wine_gui_output)" || fail "the preview did not end with 0"
wine_gui_wait_pixel 100 100 "$(bmp_pixel 0 0)" 5
wine_gui_wait_pixel $((100 + 180)) $((100 + 130)) "255,0,255" 5

code=0
"$wine_gui_repo/scripts/windows/wine-run.sh" "$saver" /p 12345 >/dev/null 2>&1 || code=$?
[[ "$code" == 1 ]] || fail "a dead handle ended with $code, wanted 1"
echo "ok: preview drawn at the host's top-left, dead handle refused"
