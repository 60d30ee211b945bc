#!/usr/bin/env bash
# The installer in a Wine prefix of its own, made afresh: a silent install
# puts the saver into the Windows folder and the pictures, documents and
# setup tool into Program Files, registers the uninstaller, and the
# installed saver shows an installed picture without any settings. The
# installed setup tool's /tx names the installed saver. A silent uninstall
# leaves no file, folder or key of ours, clears the saver entries that name
# ours and keeps the user's settings file and the library's saved rounds; a
# second round keeps what the user chose, added, or put in the place of a
# shipped picture, through a reinstall and the uninstall. The finish page's
# offer makes the saver the user's through Explorer and the installed
# shortcut. The programs carry the version resource and icon.
# Usage: installer-test.sh INSTALLER HELPER PICTURES VERSION PREFIX
set -euo pipefail
installer=$1 helper=$2 pictures=$3 version=$4
export DALVANE_WINEPREFIX=$5
source "$(dirname "$0")/wine-gui.sh"
source "$(dirname "$0")/saver-env.sh"
run() { "$wine_gui_repo/scripts/windows/wine-run.sh" "$@"; }
saver_restore+=("rm -rf '$DALVANE_WINEPREFIX' '$DALVANE_WINEPREFIX.lock'")

windows="$saver_drive_c/windows"
folder="$saver_drive_c/Program Files/Trevanox/Dalvanes"
installed_saver="$windows/Dalvane Lite.scr"
uninstaller="$folder/Uninstall Dalvane Lite.exe"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\DalvaneLite'
desktop='HKCU\Control Panel\Desktop'
installed_files=(dalvane01.jpg dalvane02.jpg dalvane03.jpg dalvane04.jpg OrderForm.rtf Readme.doc
                 dalvane-setup.exe places.idx "Uninstall Dalvane Lite.exe" "Make Dalvane Lite my screen saver.lnk")
saved_rounds="$saver_drive_c/users/$(id -un)/AppData/Local/Dalvane"

step() { echo "-- $1 (at ${SECONDS}s)"; }

step "fresh prefix"
rm -rf "$DALVANE_WINEPREFIX"
"$wine_gui_repo/scripts/windows/setup-prefix.sh"
wine_gui_start_display 1024x768x24

install_silently() {
  local code=0
  run "$installer" /S >/dev/null 2>&1 || code=$?
  ((code == 0)) || fail "silent install ended with $code"
  [[ -f "$installed_saver" ]] || fail "no $installed_saver"
  local file
  for file in "${installed_files[@]}"; do [[ -s "$folder/$file" ]] || fail "not installed: $file"; done
}

# reg_value KEY NAME: the value's data as reg query prints it, empty if none.
reg_value() {
  run reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}
ini_entry() { tr -d '\r' <"$windows/system.ini" | sed -n 's/^SCRNSAVE\.EXE=//p'; }

step "silent install"
install_silently
for picture in dalvane01.jpg dalvane02.jpg dalvane03.jpg dalvane04.jpg OrderForm.rtf Readme.doc; do
  cmp -s "$pictures/$picture" "$folder/$picture" || fail "$picture differs from the build's"
done

step "uninstall key"
want_values=("DisplayName=Dalvane Lite" "Publisher=Trevanox" "DisplayVersion=$version"
             'DisplayIcon=C:\windows\Dalvane Lite.scr,0'
             'UninstallString="C:\Program Files\Trevanox\Dalvanes\Uninstall Dalvane Lite.exe"'
             'QuietUninstallString="C:\Program Files\Trevanox\Dalvanes\Uninstall Dalvane Lite.exe" /S'
             "NoModify=0x1" "NoRepair=0x1")
for pair in "${want_values[@]}"; do
  got=$(reg_value "$key" "${pair%%=*}")
  [[ "${got,,}" == "${pair#*=}" || "$got" == "${pair#*=}" ]] || fail "${pair%%=*} is '$got', wanted '${pair#*=}'"
done
size=$(reg_value "$key" EstimatedSize)
(( size > 1000 && size < 20000 )) || fail "EstimatedSize $size KB"
# Wine's own list of installed programs reads the same key.
run uninstaller --list | tr -d '\r' | grep -q '|||Dalvane Lite$' || fail "not in the list of installed programs"

step "version resources and icons"
digest() { run "$helper" file-info "$1" | tr -d '\r' | sed -n 's/^icon 32x32 //p'; }
saver_icon=$(digest "$installed_saver")
[[ -n "$saver_icon" ]] || fail "the installed saver has no 32x32 icon"
for program in "$installer" "$installed_saver" "$folder/dalvane-setup.exe" "$uninstaller"; do
  info=$(run "$helper" file-info "$program" | tr -d '\r') || fail "no version resource in $program"
  for line in "CompanyName: Trevanox" "ProductName: Dalvane Lite" "ProductVersion: $version" \
              "FileVersion: $version" "version $version.0" "icon 32x32 $saver_icon"; do
    grep -qxF "$line" <<<"$info" || fail "$program: no '$line' in: $info"
  done
  grep -q '^FileDescription: Dalvane Lite .' <<<"$info" || fail "$program has no description: $info"
done

step "the installed saver shows an installed picture"
# No settings file: the saver's default picture folder is where they went.
rm -f "$saver_user_ini" "$windows/Dalvane.INI"
for n in 1 2 3 4; do
  convert "$folder/dalvane0$n.jpg" -resize '1024x768!' "$wine_gui_tmp/want$n.png"
done
wine_gui_launch 'C:\windows\Dalvane Lite.scr' /S
wine_gui_wait_window ScrnFrm
# The share of the screen within 8% of a picture, as whole per cent.
best=0
deadline=$((SECONDS + 30))
while ((SECONDS < deadline && best <= 50)); do
  import -window root "$wine_gui_tmp/shot.png" 2>/dev/null
  for n in 1 2 3 4; do
    differing=$(compare -metric AE -fuzz 8% "$wine_gui_tmp/shot.png" "$wine_gui_tmp/want$n.png" null: 2>&1 || true)
    share=$(( (1024 * 768 - ${differing%%.*}) * 100 / (1024 * 768) ))
    ((share > best)) && best=$share
  done
  ((best > 50)) || sleep 0.5
done
((best > 50)) || fail "at most $best% of the screen shows an installed picture"
echo "   $best% of the screen shows an installed picture"
xdotool key Escape
wine_gui_wait_exit 15
[[ "$wine_gui_exit_code" == 0 ]] || fail "the installed saver ended with $wine_gui_exit_code"

step "the installed setup tool names the installed saver"
printf '[boot]\r\nSCRNSAVE.EXE=C:\\windows\\other.scr\r\n' >>"$windows/system.ini"
run "$folder/dalvane-setup.exe" /tx >/dev/null 2>&1 || fail "setup /tx did not end with 0"
entry=$(ini_entry)
[[ "$entry" != 'C:\windows\other.scr' && "${entry,,}" == *.scr ]] || fail "SCRNSAVE.EXE=$entry after /tx"
short=$(run "$helper" short-path 'C:\windows\Dalvane Lite.scr' | tr -d '\r')
[[ "${entry,,}" == "${short,,}" ]] || fail "SCRNSAVE.EXE=$entry, the installed saver is $short"
# The per-user entry as Windows keeps it, in another letter case.
run reg add "$desktop" /v SCRNSAVE.EXE /d 'c:\WINDOWS\dalvane lite.SCR' /f >/dev/null 2>&1
wine_gui_end_session

# uninstall_silently [KEPT...]: the files named stay, as the user's.
uninstall_silently() {
  local code=0
  run "$uninstaller" /S >/dev/null 2>&1 || code=$?
  ((code == 0)) || fail "silent uninstall ended with $code"
  # The uninstaller goes on from a copy of itself in the temporary folder.
  local until=$((SECONDS + 60))
  while ((SECONDS < until)); do
    [[ -e "$uninstaller" || -e "$installed_saver" ]] || break
    sleep 0.5
  done
  wine_gui_end_session
  [[ ! -e "$installed_saver" ]] || fail "the saver is still in the Windows folder"
  local file
  for file in "${installed_files[@]}"; do
    [[ " $* " == *" $file "* || ! -e "$folder/$file" ]] || fail "left behind: $file"
  done
  run reg query "$key" >/dev/null 2>&1 && fail "the uninstall key is still there"
  return 0
}

step "silent uninstall"
settings="[Config]\r\nDelay=3\r\nImageDir=C:\\\\Mine\r\n"
mkdir -p "$(dirname "$saver_user_ini")" "$saved_rounds"
printf "$settings" >"$saver_user_ini"
cp "$saver_user_ini" "$wine_gui_tmp/settings.ini"
echo "a round" >"$saved_rounds/round-0123"
uninstall_silently
[[ ! -e "$folder" && ! -e "$(dirname "$folder")" ]] || fail "folders left in Program Files: $(ls -R "$(dirname "$folder")")"
cmp -s "$saver_user_ini" "$wine_gui_tmp/settings.ini" || fail "the user's settings file changed or went"
[[ "$(cat "$saved_rounds/round-0123" 2>/dev/null)" == "a round" ]] || fail "the library's saved rounds went"
[[ -z "$(ini_entry)" ]] || fail "SYSTEM.INI still names the saver: $(ini_entry)"
[[ -z "$(reg_value "$desktop" SCRNSAVE.EXE)" ]] || fail "the desktop entry still names the saver"

step "second round: what the user chose, added or put in place stays"
install_silently
printf '[boot]\r\nSCRNSAVE.EXE=C:\\windows\\other.scr\r\n' >>"$windows/system.ini"
run reg add "$desktop" /v SCRNSAVE.EXE /d 'C:\windows\other.scr' /f >/dev/null 2>&1
cp "$folder/dalvane01.jpg" "$folder/my own.jpg"
# A picture of the user's own in the place of a shipped one.
convert -size 1024x768 xc:orange -quality 95 "$wine_gui_tmp/mine.jpg"
cp "$wine_gui_tmp/mine.jpg" "$folder/dalvane02.jpg"
wine_gui_end_session
install_silently
cmp -s "$wine_gui_tmp/mine.jpg" "$folder/dalvane02.jpg" || fail "the reinstall replaced the user's dalvane02.jpg"
cmp -s "$pictures/dalvane01.jpg" "$folder/dalvane01.jpg" || fail "the reinstall did not put dalvane01.jpg back"
uninstall_silently dalvane02.jpg
[[ "$(ini_entry)" == 'C:\windows\other.scr' ]] || fail "SYSTEM.INI's other saver went: $(ini_entry)"
[[ "$(reg_value "$desktop" SCRNSAVE.EXE)" == 'C:\windows\other.scr' ]] || fail "the other desktop entry went"
[[ "$(ls "$folder" | tr '\n' '|')" == "dalvane02.jpg|my own.jpg|" ]] || fail "the folder holds: $(ls "$folder")"
cmp -s "$wine_gui_tmp/mine.jpg" "$folder/dalvane02.jpg" || fail "the uninstall took the user's dalvane02.jpg"

step "the finish page's offer, through Explorer and the shortcut"
# The installer may run as an administrator's account: the offer goes
# through Explorer, the user's shell, and the installed shortcut.
wine_gui_launch "$installer"
wine_gui_wait_window "Dalvane Lite Setup" 60
# Next on the welcome page, Next once the files are in, then Finish with
# the offer ticked; Enter does nothing while the files go in.
deadline=$((SECONDS + 180))
while kill -0 "$wine_gui_program" 2>/dev/null && ((SECONDS < deadline)); do
  xdotool key Return 2>/dev/null || true
  sleep 1
done
wine_gui_wait_exit 5
[[ "$wine_gui_exit_code" == 0 ]] || fail "the installer ended with $wine_gui_exit_code"
short=$(run "$helper" short-path 'C:\windows\Dalvane Lite.scr' | tr -d '\r')
deadline=$((SECONDS + 60))
# The first entry is the one Windows reads; the rounds before left others.
until [[ "$(ini_entry | head -n 1 | tr '[:upper:]' '[:lower:]')" == "${short,,}" ]]; do
  ((SECONDS < deadline)) || fail "after the finish page SYSTEM.INI names '$(ini_entry | head -n 1)', not $short"
  sleep 0.5
done
wine_gui_end_session

echo "ok: installed, shown ($best%), uninstalled twice, finish page in ${SECONDS}s"
