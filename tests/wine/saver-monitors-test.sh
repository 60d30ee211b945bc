#!/usr/bin/env bash
# The saver over two monitors of different sizes and shapes on one Xvfb:
# Wine reads its monitors through Xinerama when told not to use XRandR, and
# a stand-in libXinerama (XineramaMonitors.c) reports a 800 x 600 primary at
# the right of a 768 x 1024 portrait one, so the virtual screen starts left
# of the primary. The cases, one after the other in one Wine session:
#   pictures  each monitor shows a whole picture fitted to its own shape;
#   notice    the notice for missing pictures stands on the primary only;
#   dialog    the settings dialog is centred on the primary;
#   prompt    the password provider's prompt (the stand-in) is on the primary.
# Usage: saver-monitors-test.sh SAVER HELPER PASSWORD_STAND_IN XINERAMA_SOURCE
set -euo pipefail
source "$(dirname "$0")/wine-gui.sh"
source "$(dirname "$0")/saver-env.sh"
saver=$1 helper=$2 password=$3 xinerama_source=$4
run() { "$wine_gui_repo/scripts/windows/wine-run.sh" "$@"; }

# The monitors on the X screen: left, top, width, height. Windows puts its
# desktop origin at the primary's corner, so there the primary is at 0,0.
primary_x=(768 0 800 600)
side_x=(0 0 768 1024)
export DALVANE_TEST_MONITORS="800x600+768+0 768x1024+0+0"

# The stand-in library, built for this machine; Wine finds it first.
mkdir -p "$wine_gui_tmp/xinerama"
cc -shared -fPIC -o "$wine_gui_tmp/xinerama/libXinerama.so.1" "$xinerama_source" ||
  fail "could not build the Xinerama stand-in"
export LD_LIBRARY_PATH="$wine_gui_tmp/xinerama${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"

# in_rect X Y W H LEFT TOP WIDTH HEIGHT: whether the first rectangle lies
# wholly within the second.
in_rect() { (($1 >= $5 && $2 >= $6 && $1 + $3 <= $5 + $7 && $2 + $4 <= $6 + $8)); }

# x_window_on_primary TITLE: the X window of that title comes to lie on the
# primary (a window may be moved just after it shows).
x_window_on_primary() {
  local X=0 Y=0 WIDTH=0 HEIGHT=0 WINDOW SCREEN
  local deadline=$((SECONDS + 10))
  while ((SECONDS < deadline)); do
    eval "$(xdotool search --onlyvisible --name "^$1\$" getwindowgeometry --shell | head -6)"
    in_rect "$X" "$Y" "$WIDTH" "$HEIGHT" "${primary_x[@]}" && return 0
    sleep 0.2
  done
  fail "'$1' at ${WIDTH}x$HEIGHT+$X+$Y on the screen, not on the primary monitor ${primary_x[*]}"
}

wine_gui_start_display 1568x1024x24
saver_restore+=("saver_reg delete 'HKCU\\Software\\Wine\\X11 Driver' /v UseXRandR /f")
saver_reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /t REG_SZ /d N /f || fail "could not set UseXRandR"
# Wine reads its monitors when a session starts.
wine_gui_end_session

# saver_run ARGS...: the saver in the session of the cases before.
saver_run() { wine_gui_launch_again "$saver" "$@"; }

# saver_ended: the program of a case has ended with 0.
saver_ended() {
  wine_gui_wait_exit 15
  [[ "$wine_gui_exit_code" == 0 ]] || fail "$1: exit code $wine_gui_exit_code"
}

# Quadrant colours of the test picture: top left, top right, bottom left, bottom right.
quadrants=("200,40,30" "30,60,220" "30,160,60" "180,60,200")

# picture_probes LEFT TOP WIDTH HEIGHT: "X,Y R,G,B" points the monitor shows
# when its picture is fitted to it: a 4:3 picture as wide as the monitor,
# centred, black bands above and below on a taller one.
picture_probes() {
  local left=$1 top=$2 width=$3 height=$4
  local band=$(((height - width * 3 / 4) / 2))
  local y0=$((top + band)) rows=$((height - 2 * band))
  echo "$((left + width / 4)),$((y0 + rows / 4)) ${quadrants[0]}"
  echo "$((left + 3 * width / 4)),$((y0 + rows / 4)) ${quadrants[1]}"
  echo "$((left + width / 4)),$((y0 + 3 * rows / 4)) ${quadrants[2]}"
  echo "$((left + 3 * width / 4)),$((y0 + 3 * rows / 4)) ${quadrants[3]}"
  # The quadrants meet in the monitor's middle, and the picture reaches its sides.
  echo "$((left + width / 2 - 4)),$((y0 + rows / 2 - 4)) ${quadrants[0]}"
  echo "$((left + width / 2 + 4)),$((y0 + rows / 2 + 4)) ${quadrants[3]}"
  echo "$((left + 2)),$((y0 + 2)) ${quadrants[0]}"
  echo "$((left + width - 3)),$((y0 + rows - 3)) ${quadrants[3]}"
  if ((band > 8)); then
    echo "$((left + width / 2)),$((top + band / 2)) 0,0,0"
    echo "$((left + width / 2)),$((top + height - band / 2)) 0,0,0"
  fi
}

# probes_match PROBE_LINE...: one screenshot shows every probe's colour;
# what it saw instead goes to $mismatch.
mismatch=""
probes_match() {
  local -a points=() wants=()
  local line got
  for line in "$@"; do
    points+=("${line%% *}")
    wants+=("${line#* }")
  done
  mapfile -t got < <(wine_gui_pixels "${points[@]}")
  mismatch=""
  local i
  for i in "${!points[@]}"; do
    wine_gui_colour_near "${got[i]:-none}" "${wants[i]}" 10 ||
      mismatch+=" ${points[i]} is ${got[i]:-none}, wanted ${wants[i]};"
  done
  [[ -z "$mismatch" ]]
}

case_pictures() {
  local folder="$wine_gui_tmp/pictures"
  mkdir -p "$folder"
  convert \( -size 512x384 "xc:rgb(${quadrants[0]})" -size 512x384 "xc:rgb(${quadrants[1]})" +append \) \
          \( -size 512x384 "xc:rgb(${quadrants[2]})" -size 512x384 "xc:rgb(${quadrants[3]})" +append \) \
          -append -quality 95 "$folder/dalvane01.jpg"
  truncate -s 50000 "$folder/dalvane01.jpg"
  for n in 02 03 04; do cp "$folder/dalvane01.jpg" "$folder/dalvane$n.jpg"; done
  saver_settings 1 "$(saver_windows_path "$folder")"
  saver_use_password none
  saver_run /S
  wine_gui_wait_window ScrnFrm
  local -a probes
  mapfile -t probes < <(picture_probes "${primary_x[@]}"; picture_probes "${side_x[@]}")
  local deadline=$((SECONDS + 30))
  until probes_match "${probes[@]}"; do
    ((SECONDS < deadline)) || fail "not a whole picture on each monitor:$mismatch"
    sleep 0.5
  done
  xdotool key space
  saver_ended pictures
}

case_notice() {
  saver_settings 1 "$(saver_windows_path "$wine_gui_tmp/no-pictures")"
  saver_use_password none
  saver_run /S
  wine_gui_wait_window ScrnFrm
  # The bounding box of the yellow pixels in the top band of the screen.
  local box="" box_width=0 box_height=0 box_left=0 middle wanted
  for _ in $(seq 60); do
    import -window root "$wine_gui_tmp/shot.png" 2>/dev/null
    box=$(convert "$wine_gui_tmp/shot.png" -crop 1568x120+0+0 +repage -fuzz 10% -fill black +opaque yellow \
          -fill white -opaque yellow -trim -format "%w %h %X %Y" info: 2>/dev/null | tr -d '+')
    read -r box_width box_height box_left _ <<<"$box"
    ((box_width > 20 && box_height > 5)) && break
    sleep 0.3
  done
  ((box_width > 20 && box_height > 5)) || fail "no notice at the top of the screen ($box)"
  in_rect "$box_left" 0 "$box_width" 1 "${primary_x[@]}" ||
    fail "the notice reaches past the primary monitor: $box_width wide from $box_left"
  middle=$((box_left + box_width / 2)) wanted=$((primary_x[0] + primary_x[2] / 2))
  ((middle - wanted <= 40 && wanted - middle <= 40)) ||
    fail "the notice's middle is at $middle, the primary's at $wanted"
  xdotool key space
  saver_ended notice
}

case_dialog() {
  local title="Dalvane Lite Settings" layout width height
  saver_settings 3 'C:\No Pictures Here'
  saver_use_password none
  saver_run /C
  wine_gui_wait_window "$title"
  x_window_on_primary "$title"
  layout=$(run "$helper" client-size "$title" | tr -d '\r')
  read -r _ width height < <(sed -n 's/^window \([0-9]*\)x\([0-9]*\)$/window \1 \2/p' <<<"$layout")
  [[ -n "${height:-}" ]] || fail "no window size: $layout"
  grep -qx "position $(((primary_x[2] - width) / 2)) $(((primary_x[3] - height) / 2))" <<<"$layout" ||
    fail "not centred on the primary: $layout"
  saver_ended dialog
}

case_prompt() {
  local left top right bottom
  saver_pictures "$wine_gui_tmp/pictures" "rgb(30,160,60)" "rgb(30,160,60)"
  saver_settings 10 "$(saver_windows_path "$wine_gui_tmp/pictures")"
  saver_use_password 1
  saver_stand_in "$password" password.cpl
  saver_answer 1
  saver_run /S
  wine_gui_wait_window ScrnFrm
  xdotool key a
  wine_gui_wait_window "Screen Saver Password"
  x_window_on_primary "Screen Saver Password"
  run "$helper" press "Screen Saver Password" 1 >/dev/null 2>&1 || fail "no prompt to answer"
  for _ in $(seq 50); do grep -q "^verify" <<<"$(saver_log)" && break; sleep 0.2; done
  grep -qx "verify window yes" <<<"$(saver_log)" || fail "no verified call: $(saver_log)"
  read -r _ left top right bottom < <(grep "^prompt " <<<"$(saver_log)") || fail "no prompt: $(saver_log)"
  ((left == (primary_x[2] - (right - left)) / 2 && top == (primary_x[3] - (bottom - top)) / 2)) ||
    fail "prompt at $left,$top-$right,$bottom, not centred on the 800 x 600 primary"
  saver_ended prompt
}

# Wine must see the two monitors, or none of the rest means anything.
monitors=$(run "$helper" monitors | tr -d '\r')
grep -qx "monitor 0 0 800 600 primary" <<<"$monitors" || fail "no 800 x 600 primary at the origin: $monitors"
grep -qx "monitor -768 0 0 1024" <<<"$monitors" || fail "no portrait monitor left of it: $monitors"
grep -qx "virtual -768 0 1568 1024" <<<"$monitors" || fail "virtual screen: $monitors"
for case in pictures notice dialog prompt; do
  "case_$case"
  echo "ok: $case over two monitors"
done
