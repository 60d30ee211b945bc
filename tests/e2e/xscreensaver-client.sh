#!/usr/bin/env bash
# The real XScreenSaver daemon runs the installed saver: dalvane-setup /tx
# registers it, activation starts `dalvane --root` and pictures reach the
# screen, deactivation ends it with SIGTERM.
# Usage: xscreensaver-client.sh DALVANE DALVANE_SETUP PICTURES_DIR
set -euo pipefail
saver=$1 setup=$2 pictures=$3
skip() { echo "SKIP: $*"; exit 77; }
[[ $(id -u) -eq 0 ]] || skip "needs root to run the daemon as another user"
command -v xscreensaver >/dev/null || skip "xscreensaver is not installed"
command -v setpriv >/dev/null || skip "setpriv is not installed"

nobody=65534
# A chroot unpacked with its root folder closed to other users lets nobody
# run no program at all: a state of the machine, not of the saver.
setpriv --reuid=$nobody --regid=$nobody --clear-groups true 2>/dev/null ||
  skip "user nobody cannot run programs here (is / closed to other users?)"
work=$(mktemp -d /tmp/dalvane-xss.XXXXXX)
xvfb="" daemon=""
cleanup() {
  [[ -n "$daemon" ]] && kill "$daemon" 2>/dev/null
  pkill -u $nobody -f "$work/prefix/bin/dalvane" 2>/dev/null || true
  [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# An installed layout the daemon's user can read: the saver and the setup tool side by side.
mkdir -p "$work/prefix/bin" "$work/prefix/share/dalvane/pictures" "$work/home" "$work/stubs"
cp "$saver" "$setup" "$work/prefix/bin/"
# Installed pictures beside the program: found without any ImageDir setting.
cp "$pictures"/dalvane0*.jpg "$work/prefix/share/dalvane/pictures/"
# The setup tool opens the daemon's settings program; a stand-in keeps the screen clear.
printf '#!/bin/sh\nexit 0\n' > "$work/stubs/xscreensaver-settings"
chmod -R a+rX "$work"
chmod 755 "$work/stubs/xscreensaver-settings"
mkdir -p "$work/home/.config/dalvane"
printf '[Config]\nDelay=10\nSpeed=300\n' > "$work/home/.config/dalvane/Dalvane.INI"
chown -R $nobody:$nobody "$work/home"

# -ac: the daemon runs as another user than the server.
source "$(dirname "$0")/../../scripts/private-xvfb.sh"
private_xvfb 800x600x24 -ac || { echo "FAIL: Xvfb did not start"; exit 1; }
xvfb=$private_xvfb_pid
display=$private_xvfb_display

as_nobody() {
  setpriv --reuid=$nobody --regid=$nobody --clear-groups \
    env -i HOME="$work/home" DISPLAY="$display" PATH="$work/stubs:/usr/bin:/bin" "$@"
}

as_nobody "$work/prefix/bin/dalvane-setup" /tx
grep -q "$work/prefix/bin/dalvane --root" "$work/home/.xscreensaver" || { echo "FAIL: no entry"; cat "$work/home/.xscreensaver"; exit 1; }
# A long idle time and no locking: the test decides when the saver runs.
sed -i -e 's/^timeout:.*/timeout:\t8:00:00/' -e 's/^lock:.*/lock:\t\tFalse/' "$work/home/.xscreensaver"
grep -q '^timeout:' "$work/home/.xscreensaver" || printf 'timeout:\t8:00:00\nlock:\t\tFalse\n' >> "$work/home/.xscreensaver"

# Runs the command until it succeeds, for at most 30 s (a busy machine is
# slow); fails when it never does.
wait_for() {
  local deadline=$((SECONDS + 30))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}
daemon_answers() { as_nobody xscreensaver-command -time >/dev/null 2>&1; }
saver_runs() { pgrep -u $nobody -f "$work/prefix/bin/dalvane --root" >/dev/null; }
saver_gone() { ! saver_runs; }
# A list picture on the screen (the closing one is 40 s away): far from a
# black screen with at most a notice on it.
picture_shown() {
  spread=$(DISPLAY=$display import -window root -colorspace gray -format '%[fx:standard_deviation]' info: 2>/dev/null || echo 0)
  awk -v s="$spread" 'BEGIN { exit !(s > 0.08) }'
}

as_nobody xscreensaver -no-splash >"$work/daemon.log" 2>&1 &
daemon=$!
wait_for daemon_answers || { echo "FAIL: the daemon never answered"; cat "$work/daemon.log"; exit 1; }
as_nobody xscreensaver-command -activate >/dev/null
wait_for saver_runs || { echo "FAIL: the daemon did not start dalvane"; cat "$work/daemon.log"; exit 1; }
spread=0
wait_for picture_shown || { echo "FAIL: no picture on the screen (spread $spread)"; exit 1; }

as_nobody xscreensaver-command -deactivate >/dev/null
wait_for saver_gone || { echo "FAIL: dalvane still runs after deactivation"; pgrep -a -u $nobody; exit 1; }
echo "1 passed, 0 failed"
exit 0
