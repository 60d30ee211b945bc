# Sourced after wine-gui.sh by the saver's Wine tests: the settings file,
# pictures of known colours, the desktop registry value and the password
# stand-ins, each put back by the EXIT trap.
source "$wine_gui_repo/scripts/windows/wine-env.sh"
saver_drive_c="$WINEPREFIX/drive_c"
saver_user_ini="$saver_drive_c/users/$(id -un)/AppData/Roaming/Dalvane/Dalvane.INI"
saver_restore=()

saver_cleanup() {
  local item
  for item in "${saver_restore[@]}"; do eval "$item" || true; done
  wine_gui_cleanup
}
trap saver_cleanup EXIT

# saver_windows_path UNIX_PATH: the same place as Wine programs name it.
saver_windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# saver_pictures FOLDER COLOUR_LEFT COLOUR_RIGHT: the four list pictures,
# each a 1024 x 768 JPEG in two halves, padded past the 40000-byte minimum
# after the end-of-image marker, where decoders stop reading.
saver_pictures() {
  mkdir -p "$1"
  convert -size 512x768 "xc:$2" -size 512x768 "xc:$3" +append -quality 95 "$1/dalvane01.jpg"
  truncate -s 50000 "$1/dalvane01.jpg"
  local n
  for n in 02 03 04; do cp "$1/dalvane01.jpg" "$1/dalvane$n.jpg"; done
}

# saver_settings DELAY IMAGE_DIR: the per-user settings file (the one found
# at the first call is kept aside and put back at the end).
saver_settings() {
  mkdir -p "$(dirname "$saver_user_ini")"
  if [[ -z "${saver_settings_kept:-}" ]]; then
    saver_settings_kept=yes
    if [[ -f "$saver_user_ini" ]]; then
      cp "$saver_user_ini" "$wine_gui_tmp/user.ini"
      saver_restore+=("cp '$wine_gui_tmp/user.ini' '$saver_user_ini'")
    else
      saver_restore+=("rm -f '$saver_user_ini'")
    fi
  fi
  printf '[Config]\r\nDelay=%s\r\nEffects=True\r\nSpeed=300\r\nImageDir=%s\r\n' "$1" "$2" >"$saver_user_ini"
}

# saver_reg ARGS...: the reg tool of the prefix.
saver_reg() { "$wine_gui_repo/scripts/windows/wine-run.sh" reg "$@" >/dev/null 2>&1; }

# saver_use_password 0|1|none: HKCU\Control Panel\Desktop ScreenSaveUsePassword.
saver_use_password() {
  saver_restore+=("saver_reg delete 'HKCU\\Control Panel\\Desktop' /v ScreenSaveUsePassword /f")
  if [[ "$1" == none ]]; then
    saver_reg delete 'HKCU\Control Panel\Desktop' /v ScreenSaveUsePassword /f || true
  else
    saver_reg add 'HKCU\Control Panel\Desktop' /v ScreenSaveUsePassword /t REG_DWORD /d "$1" /f
  fi
}

# saver_stand_in DLL NAME: puts a stand-in into system32 under NAME, keeping
# whatever was there; its calls go to C:\standin.log.
saver_stand_in() {
  local target="$saver_drive_c/windows/system32/$2" saved="$wine_gui_tmp/$2.saved"
  # The first stand-in of a name keeps the original; later ones replace it.
  if [[ ! -e "$saved" && ! -e "$saved.none" ]]; then
    if [[ -e "$target" ]]; then
      cp "$target" "$saved"
      saver_restore+=("cp '$saved' '$target'")
    else
      touch "$saved.none"
      saver_restore+=("rm -f '$target'")
    fi
    saver_restore+=("rm -f '$saver_drive_c/standin.log' '$saver_drive_c/standin-answer.txt'")
  fi
  cp "$1" "$target"
  rm -f "$saver_drive_c/standin.log"
}

# saver_answer 0|1: what the PASSWORD.CPL stand-in answers next.
saver_answer() { printf '%s' "$1" >"$saver_drive_c/standin-answer.txt"; }

# saver_log: the stand-ins' calls so far.
saver_log() { tr -d '\r' <"$saver_drive_c/standin.log" 2>/dev/null || true; }
