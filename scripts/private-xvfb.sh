# Sourced: private_xvfb WIDTHxHEIGHTxDEPTH [more Xvfb options...] starts an
# Xvfb of this script's own and sets private_xvfb_pid and private_xvfb_display
# (":N"); it returns 1 when no server came up.
#
# The server picks a free display number itself (-displayfd): a number that
# looks free in /tmp may belong to a server this process cannot see there
# (one in another chroot or container), which still answers on the shared
# abstract socket, and a client would quietly talk to that one.
private_xvfb() {
  local geometry=$1; shift
  local number_file number=""
  number_file=$(mktemp)
  Xvfb -displayfd 9 -screen 0 "$geometry" -nolisten tcp "$@" 9>"$number_file" >/dev/null 2>&1 &
  private_xvfb_pid=$!
  for _ in $(seq 100); do
    # Only a whole line counts: the number may still be half written.
    read -r number <"$number_file" && [[ $number =~ ^[0-9]+$ ]] && break
    number=""
    kill -0 "$private_xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$number_file"
  if [[ -z $number ]]; then
    kill "$private_xvfb_pid" 2>/dev/null
    private_xvfb_pid=""
    return 1
  fi
  private_xvfb_display=":$number"
}
