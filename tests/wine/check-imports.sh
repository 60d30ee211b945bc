#!/usr/bin/env bash
# Fails when a Windows program imports a DLL that is not part of Windows,
# e.g. libstdc++-6.dll or libwinpthread-1.dll after a link without -static:
# such a program would not start on a machine without mingw's runtime.
# Usage: check-imports.sh PROGRAM...
set -euo pipefail
system_dlls='^(kernel32|user32|gdi32|advapi32|shell32|comctl32|comdlg32|ole32|oleaut32|shlwapi|winmm|version|mpr|msimg32|msvcrt|ucrtbase|ws2_32|bcrypt|imm32|uxtheme|windowscodecs|api-ms-win-[a-z0-9-]+)\.dll$'
status=0
for program in "$@"; do
  [[ -f "$program" ]] || { echo "missing: $program" >&2; status=1; continue; }
  mapfile -t dlls < <(x86_64-w64-mingw32-objdump -p "$program" |
                      sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z')
  [[ ${#dlls[@]} -gt 0 ]] || { echo "$program: no imports found" >&2; status=1; }
  for dll in "${dlls[@]}"; do
    if [[ ! "$dll" =~ $system_dlls ]]; then
      echo "$program imports $dll, which Windows does not ship" >&2
      status=1
    fi
  done
done
exit $status
