#!/usr/bin/env bash
# What the idle start costs while it waits: `dalvane --idle` (idle time two
# hours, so no show comes) on a private Xvfb, a headless sway 1.7, KWin's
# virtual backend and a headless mutter, each measured over the same span:
# resident and proportional memory (RSS, PSS), CPU time, and how often the
# process woke (context switches). Not a test; it prints the figures.
# Usage: bench/idle-resident.sh [SECONDS] (default 60); needs ./test.sh's build/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
# The tests' copy of the program: the same but for its locks, which lie where
# DALVANE_TEST_LOCK_ROOT says, so the four idle starts of one user can run at once.
program=$PWD/build/tests/e2e/dalvane_under_test
[[ -x $program ]] || { echo "$program is missing: run ./test.sh (or cmake --build build) first" >&2; exit 1; }
scripts/install-deps.sh build run test
source scripts/private-xvfb.sh
source scripts/private-sway.sh
work=$(mktemp -d /tmp/dalvane-idle-bench-XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [[ -n ${private_xvfb_pid:-} ]] && kill "$private_xvfb_pid" 2>/dev/null
  [[ -n ${private_sway_pid:-} ]] && private_sway_stop
  rm -rf "$work"
}
trap cleanup EXIT

# Switches and CPU ticks of a process, and its memory in kB.
sample() {
  local pid=$1
  local voluntary involuntary
  voluntary=$(awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$pid/status")
  involuntary=$(awk '/^nonvoluntary_ctxt_switches/ {print $2}' "/proc/$pid/status")
  echo "$((voluntary + involuntary)) $(awk '{print $14 + $15}' "/proc/$pid/stat")"
}
memory() {
  local pid=$1
  echo "RSS $(awk '/^VmRSS/ {print $2}' "/proc/$pid/status") kB, PSS $(awk '/^Pss:/ {print $2}' "/proc/$pid/smaps_rollup") kB"
}

# Starts the idle start with the environment given; its pid in $idle_pid.
start_idle() {
  local name=$1; shift
  mkdir -p "$work/$name/home/run"
  chmod 700 "$work/$name/home/run"
  env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$work/$name/home" XDG_RUNTIME_DIR="$work/$name/home/run" \
    DALVANE_TEST_LOCK_ROOT="$work/$name" "$@" "$program" --idle --idle-after 7200 2>"$work/$name/idle.log" &
  idle_pid=$!
  pids+=("$idle_pid")
}

# Every session at once, then all measured over the same span.
declare -A watched
private_xvfb 1920x1080x24 || { echo "no Xvfb" >&2; exit 1; }
start_idle x11 DISPLAY="$private_xvfb_display" DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
watched[x11]=$idle_pid
private_sway 1920x1080 || { echo "no sway" >&2; exit 1; }
start_idle sway WAYLAND_DISPLAY="$private_sway_socket" DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
watched[sway]=$idle_pid

# KWin and mutter each on a session bus of their own.
# Sets bus_address; the daemon joins the pids ended at the end.
private_bus() {
  local file=$1
  dbus-daemon --session --nofork --nopidfile --print-address=1 >"$file" 2>/dev/null &
  pids+=($!)
  for _ in $(seq 100); do [[ -s $file ]] && break; sleep 0.05; done
  bus_address=$(head -n1 "$file")
}
for name in kwin mutter; do mkdir -p "$work/$name/run"; chmod 700 "$work/$name/run"; done
private_bus "$work/kwin/bus"
kwin_bus=$bus_address
cp /usr/bin/kwin_wayland "$work/kwin/kwin_wayland"  # without the file capability a container refuses
env -i PATH=/usr/bin:/bin HOME="$work/kwin" XDG_RUNTIME_DIR="$work/kwin/run" DBUS_SESSION_BUS_ADDRESS="$kwin_bus"   KWIN_COMPOSE=Q QT_QPA_PLATFORM=offscreen   "$work/kwin/kwin_wayland" --virtual --no-lockscreen --no-global-shortcuts --socket wayland-bench   >"$work/kwin/kwin.log" 2>&1 &
pids+=($!)
private_bus "$work/mutter/bus"
mutter_bus=$bus_address
env -i PATH=/usr/bin:/bin HOME="$work/mutter" XDG_RUNTIME_DIR="$work/mutter/run" DBUS_SESSION_BUS_ADDRESS="$mutter_bus"   GSETTINGS_BACKEND=memory mutter --headless --wayland --no-x11 --wayland-display=wayland-bench   --virtual-monitor 1920x1080 >"$work/mutter/mutter.log" 2>&1 &
pids+=($!)
for _ in $(seq 200); do
  [[ -S $work/kwin/run/wayland-bench && -S $work/mutter/run/wayland-bench ]] && break
  sleep 0.1
done
sleep 1  # mutter names its idle monitor on the bus just after its socket
start_idle kwin WAYLAND_DISPLAY="$work/kwin/run/wayland-bench" DBUS_SESSION_BUS_ADDRESS="$kwin_bus"
watched[kwin]=$idle_pid
start_idle mutter WAYLAND_DISPLAY="$work/mutter/run/wayland-bench" DBUS_SESSION_BUS_ADDRESS="$mutter_bus"
watched[mutter]=$idle_pid

sleep 2
declare -A before
for name in x11 sway kwin mutter; do
  pid=${watched[$name]}
  kill -0 "$pid" 2>/dev/null || { echo "$name: the idle start ended: $(cat "$work/$name/idle.log")" >&2; exit 1; }
  before[$name]=$(sample "$pid")
done
echo "waiting $seconds s ..."
sleep "$seconds"
for name in x11 sway kwin mutter; do
  pid=${watched[$name]}
  read -r switches0 ticks0 <<<"${before[$name]}"
  read -r switches1 ticks1 <<<"$(sample "$pid")"
  printf '%-7s %s (%s), %d wake-ups and %d CPU ticks (1/%d s) in %d s\n' "$name" "$(memory "$pid")" \
    "$(tr '\0' ' ' <"/proc/$pid/cmdline" | cut -c1-12)" $((switches1 - switches0)) $((ticks1 - ticks0)) \
    "$(getconf CLK_TCK)" "$seconds"
done
