#!/usr/bin/env bash
# The settings dialog's keys, typed from X: Enter presses the focused push
# button, and only Enter elsewhere saves and closes; Esc cancels.
# Usage: saver-dialog-keys-test.sh SAVER
set -euo pipefail
source "$(dirname "$0")/wine-gui.sh"
source "$(dirname "$0")/saver-env.sh"
saver=$1
title="Dalvane Lite Settings"
about="About Dalvane Lite Screensaver"

# Case: keys typed once the dialog is up with Save focused (tab order, top
# to bottom and left to right: Save, Cancel, Test, then round to the web
# button, the transitions box, the speed, About, Readme, the delay), then the
# outcome; "Speed=N" and "Delay=N" are saved with that value.
cases=(
  "Return|saved"
  "Tab Return|cancelled"
  "Tab Tab Return|test_run"
  "Tab Tab Tab Tab Tab Return|saved"
  "Tab Tab Tab Tab Tab Tab Return|about_box"
  "Escape|cancelled"
  "Tab Tab Tab Tab Tab Next Next Next Next Next Return|Speed=300"
  "Tab Tab Tab Tab Tab Next Prior Prior Return|Speed=120"
  "Tab Tab Tab Tab Tab Home Return|Speed=3"
  # 99 in the delay, left with Tab, shows as 10: back in it, one BackSpace leaves 1.
  "Tab Tab Tab Tab Tab Tab Tab Tab 9 9 Tab shift+Tab End BackSpace Return|Delay=1"
)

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
type_keys() {
  xdotool windowfocus --sync "$(xdotool search --onlyvisible --name "^$title\$" | head -1)" 2>/dev/null || true
  local key
  for key in "$@"; do
    xdotool key "$key"
    sleep 0.3
  done
}
unchanged() {
  cmp -s "$saver_user_ini" "$wine_gui_tmp/before.ini" || fail "$case: the settings file changed: $(cat "$saver_user_ini")"
}
closed() {
  wine_gui_wait_exit 15
  [[ "$wine_gui_exit_code" == 0 ]] || fail "$case: exit code $wine_gui_exit_code"
}

saver_settings 3 'C:\No Pictures Here'
saver_use_password none
wine_gui_start_display 1024x768x24
first=1
for case in "${cases[@]}"; do
  # Only the delay is in the file: a save writes every setting.
  printf '[Config]\r\nDelay=3\r\n' >"$saver_user_ini"
  cp "$saver_user_ini" "$wine_gui_tmp/before.ini"
  if ((first)); then wine_gui_launch "$saver" /C; else wine_gui_launch_again "$saver" /C; fi
  first=0
  wine_gui_wait_window "$title"
  read -r -a keys <<<"${case%|*}"
  type_keys "${keys[@]}"
  case "${case#*|}" in
    saved)
      closed
      grep -q '^Effects=' "$saver_user_ini" || fail "$case: not saved: $(cat "$saver_user_ini")"
      ;;
    Speed=* | Delay=*)
      closed
      tr -d '\r' <"$saver_user_ini" | grep -qx "${case#*|}" || fail "$case: saved $(cat "$saver_user_ini")"
      ;;
    cancelled)
      closed
      unchanged
      ;;
    test_run)
      wine_gui_wait_window ScrnFrm 20
      xdotool key Escape
      wait_gone ScrnFrm
      visible "$title" || fail "$case: the dialog closed"
      type_keys Escape
      closed
      unchanged
      ;;
    about_box)
      wine_gui_wait_window "$about" 20
      xdotool key Return
      wait_gone "$about"
      visible "$title" || fail "$case: the dialog closed"
      type_keys Escape
      closed
      unchanged
      ;;
  esac
  echo "ok: '${case%|*}' -> ${case#*|}"
done
