#!/usr/bin/env bash
# Fails when a Windows program lacks the PE header's hardening: a relocatable
# image Windows may load at a random base (DYNAMIC_BASE, with its .reloc
# section), no executable data (NX_COMPAT), and the whole 64-bit address
# range for that randomness (HIGH_ENTROPY_VA).
# Usage: check-pe-hardening.sh PROGRAM... [--installer INSTALLER]
# The installer is NSIS's prebuilt stub with our data appended: the stub
# Debian's nsis ships has its relocations stripped, so it carries the flags
# but cannot be moved; only the flags are checked there.
set -euo pipefail
status=0
check() {
  local program=$1 movable=$2
  [[ -f "$program" ]] || { echo "missing: $program" >&2; status=1; return; }
  local header flags
  header=$(x86_64-w64-mingw32-objdump -p "$program")
  flags=$(sed -n '/^DllCharacteristics/,/^[A-Z]/p' <<<"$header")
  for flag in DYNAMIC_BASE NX_COMPAT HIGH_ENTROPY_VA; do
    grep -qw "$flag" <<<"$flags" || { echo "$program: no $flag" >&2; status=1; }
  done
  if [[ $movable == yes ]]; then
    # Without relocations a dynamic base is only a wish: the loader keeps the image where it was linked.
    x86_64-w64-mingw32-objdump -h "$program" | grep -qw '\.reloc' || { echo "$program: no .reloc section" >&2; status=1; }
  fi
  echo "$program: $(grep -o 'DllCharacteristics.*' <<<"$header" | tr -s '\t ' ' ')$(
        grep -q 'relocations stripped' <<<"$header" && echo ', relocations stripped')"
}
while [[ $# -gt 0 ]]; do
  if [[ $1 == --installer ]]; then
    [[ $# -ge 2 ]] && check "$2" no
    shift 2
  else
    check "$1" yes
    shift
  fi
done
exit $status
