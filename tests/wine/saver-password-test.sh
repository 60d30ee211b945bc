#!/usr/bin/env bash
# The password paths with stand-in providers: /A calls MPR.DLL's
# PwdChangePasswordA; in the show a refused password keeps it running and a
# verified one ends it; without PASSWORD.CPL, or without its function, a key
# ends the show unchecked. An MPR.DLL without the function changes nothing.
# The provider's prompt is answered through its OK button.
# Usage: saver-password-test.sh SAVER HELPER MPR_STAND_IN PASSWORD_STAND_IN
set -euo pipefail
source "$(dirname "$0")/wine-gui.sh"
source "$(dirname "$0")/saver-env.sh"
saver=$1 helper=$2 mpr=$3 password=$4
run() { "$wine_gui_repo/scripts/windows/wine-run.sh" "$@"; }

# answer_prompt: the provider's prompt shows; it is answered with OK.
answer_prompt() {
  wine_gui_wait_window "Screen Saver Password"
  run "$helper" press "Screen Saver Password" 1 >/dev/null 2>&1 || fail "no prompt to answer"
}

wine_gui_start_display 800x600x24

# /A: the stand-in gets the key name, the window and two zeros; no window of ours.
saver_stand_in "$mpr" mpr.dll
code=0
DALVANE_WINEDLLOVERRIDES="mpr=n" run "$saver" /a 12345 >/dev/null 2>&1 || code=$?
[[ "$code" == 0 ]] || fail "/a ended with $code"
grep -qx "change SCRSAVE 12345 0 0000000000000000" <<<"$(saver_log)" || fail "PwdChangePasswordA call: $(saver_log)"

# An MPR.DLL without PwdChangePasswordA: nothing is called, the run ends with 0.
saver_stand_in "$password" mpr.dll
code=0
DALVANE_WINEDLLOVERRIDES="mpr=n" run "$saver" /a 12345 >/dev/null 2>&1 || code=$?
[[ "$code" == 0 ]] || fail "/a without the function ended with $code"
[[ -z "$(saver_log)" ]] || fail "something was called: $(saver_log)"

saver_pictures "$wine_gui_tmp/pictures" "rgb(30,160,60)" "rgb(30,160,60)"
saver_settings 10 "$(saver_windows_path "$wine_gui_tmp/pictures")"
saver_use_password 1

# With the provider: refused, then verified.
saver_stand_in "$password" password.cpl
saver_answer 0
wine_gui_launch "$saver" /S
wine_gui_wait_window ScrnFrm
xdotool key a
answer_prompt
for _ in $(seq 50); do grep -q "^verify" <<<"$(saver_log)" && break; sleep 0.2; done
grep -qx "verify window no" <<<"$(saver_log)" || fail "no refused verification: $(saver_log)"
sleep 2
kill -0 "$wine_gui_program" 2>/dev/null || fail "a refused password ended the show"
saver_answer 1
xdotool key b
answer_prompt
wine_gui_wait_exit 15
[[ "$wine_gui_exit_code" == 0 ]] || fail "exit code $wine_gui_exit_code"
[[ $(grep -c "^verify" <<<"$(saver_log)") == 2 ]] || fail "wanted two verifications: $(saver_log)"
grep -qx "verify window yes" <<<"$(saver_log)" || fail "no verified call: $(saver_log)"

# The desktop writes the value as a text: "0" asks for nothing, the key
# ends the show unchecked; "1" asks, as a number 1 does.
saver_reg add 'HKCU\Control Panel\Desktop' /v ScreenSaveUsePassword /t REG_SZ /d 0 /f
wine_gui_launch "$saver" /S
wine_gui_wait_window ScrnFrm
xdotool key a
wine_gui_wait_exit 15
[[ "$wine_gui_exit_code" == 0 ]] || fail "exit code $wine_gui_exit_code with a text 0"
[[ $(grep -c "^verify" <<<"$(saver_log)") == 2 ]] || fail "a text 0 called the provider: $(saver_log)"
saver_reg add 'HKCU\Control Panel\Desktop' /v ScreenSaveUsePassword /t REG_SZ /d 1 /f
saver_answer 1
wine_gui_launch "$saver" /S
wine_gui_wait_window ScrnFrm
xdotool key a
answer_prompt
wine_gui_wait_exit 15
[[ "$wine_gui_exit_code" == 0 ]] || fail "exit code $wine_gui_exit_code with a text 1"
[[ $(grep -c "^verify" <<<"$(saver_log)") == 3 ]] || fail "a text 1 did not ask: $(saver_log)"
saver_use_password 1

# Without the provider, or with one lacking the function, the show ends on
# the first key, as the system would.
for provider in none "$mpr"; do
  rm -f "$saver_drive_c/windows/system32/password.cpl"
  [[ "$provider" != none ]] && cp "$provider" "$saver_drive_c/windows/system32/password.cpl"
  wine_gui_launch "$saver" /S
  wine_gui_wait_window ScrnFrm
  xdotool key a
  wine_gui_wait_exit 15
  [[ "$wine_gui_exit_code" == 0 ]] || fail "exit code $wine_gui_exit_code with provider $provider"
done
[[ $(grep -c "^verify" <<<"$(saver_log)") == 3 ]] || fail "an unchecked end called the provider: $(saver_log)"
echo "ok: password change, refused, verified and missing provider"
