# Sourced: private_sway WIDTHxHEIGHT starts a headless sway of this script's
# own with one output of that size and sets private_sway_pid,
# private_sway_socket (an absolute WAYLAND_DISPLAY) and private_sway_ipc (a
# SWAYSOCK); it returns 1 when no compositor came up. private_sway_stop ends it.
#
# sway refuses to run as root: it runs as nobody, from a folder of its own
# with a runtime folder that is nobody's alone, as a session's is; clients
# (root too) reach it through the absolute socket path. Where nobody cannot
# walk to the programs (a root folder of mode 0700), a user namespace runs it
# as nobody's stand-in instead. The Wayland tests' fixture (tests/wayland/
# SwayServer) starts it the same way.
private_sway() {
  local size=$1 folder
  folder=$(mktemp -d /tmp/dalvane-sway-XXXXXX)
  chmod 755 "$folder"
  mkdir "$folder/run"
  chown 65534:65534 "$folder/run"
  chmod 700 "$folder/run"
  printf 'output HEADLESS-1 resolution %s position 0 0\ndefault_border none\n' "$size" >"$folder/config"
  chmod 644 "$folder/config"
  private_sway_folder=$folder
  local run
  for run in "setpriv --reuid=65534 --regid=65534 --clear-groups --" \
             "unshare --user --map-user=65534 --map-group=65534 --"; do
    # shellcheck disable=SC2086  # the launcher is a word list on purpose
    env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$folder/run" XDG_RUNTIME_DIR="$folder/run" \
      WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
      $run sway -c "$folder/config" >"$folder/sway.log" 2>&1 &
    private_sway_pid=$!
    for _ in $(seq 100); do
      private_sway_socket=$(find "$folder/run" -name 'wayland-*' ! -name '*.lock' 2>/dev/null | head -n1)
      private_sway_ipc=$(find "$folder/run" -name 'sway-ipc.*' 2>/dev/null | head -n1)
      [[ -n $private_sway_socket && -n $private_sway_ipc ]] &&
        SWAYSOCK=$private_sway_ipc swaymsg nop >/dev/null 2>&1 && return 0
      kill -0 "$private_sway_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$private_sway_pid" 2>/dev/null
  done
  private_sway_pid=""
  return 1
}

private_sway_stop() {
  if [[ -n ${private_sway_pid:-} ]]; then
    kill "$private_sway_pid" 2>/dev/null
    wait "$private_sway_pid" 2>/dev/null || true
  fi
  [[ -n ${private_sway_folder:-} ]] && rm -rf "$private_sway_folder"
  private_sway_pid=""
}
