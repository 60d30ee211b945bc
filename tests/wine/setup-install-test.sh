#!/usr/bin/env bash
# The setup tool's /tx: SYSTEM.INI [boot] SCRNSAVE.EXE names the short path
# of "Dalvane Lite.scr" in the Windows directory; without that file the entry
# is left alone. Other switches change nothing. Exit code 0 always.
# Usage: setup-install-test.sh SETUP SAVER
set -euo pipefail
source "$(dirname "$0")/wine-gui.sh"
source "$(dirname "$0")/saver-env.sh"
setup=$1 saver=$2
run() { "$wine_gui_repo/scripts/windows/wine-run.sh" "$@"; }
system_ini="$saver_drive_c/windows/system.ini"
installed="$saver_drive_c/windows/Dalvane Lite.scr"
cp "$system_ini" "$wine_gui_tmp/system.ini"
saver_restore+=("cp '$wine_gui_tmp/system.ini' '$system_ini'" "rm -f '$installed'")
entry() { tr -d '\r' <"$system_ini" | sed -n 's/^SCRNSAVE\.EXE=//p'; }

wine_gui_start_display 640x480x24
# Nothing installed: the entry stays as it was.
rm -f "$installed"
printf '[boot]\r\nSCRNSAVE.EXE=C:\\WINDOWS\\OLD.SCR\r\n' >>"$system_ini"
run "$setup" /tx >/dev/null 2>&1 || fail "setup /tx without the saver did not end with 0"
[[ "$(entry)" == 'C:\WINDOWS\OLD.SCR' ]] || fail "entry changed without the saver: $(entry)"

run "$setup" >/dev/null 2>&1 || fail "setup without a switch did not end with 0"
for other in /TX -tx tx; do
  run "$setup" "$other" >/dev/null 2>&1 || fail "setup $other did not end with 0"
done
[[ "$(entry)" == 'C:\WINDOWS\OLD.SCR' ]] || fail "another switch changed the entry: $(entry)"

cp "$saver" "$installed"
run "$setup" /txanything >/dev/null 2>&1 || fail "setup /tx did not end with 0"
value=$(entry)
[[ "$value" =~ ^[A-Za-z]:\\[A-Za-z0-9_~\\]+\\[A-Za-z0-9_~]{1,8}\.[Ss][Cc][Rr]$ ]] || fail "not a short path: '$value'"
[[ "$value" != *" "* ]] || fail "long path written: '$value'"
echo "ok: SCRNSAVE.EXE=$value"
