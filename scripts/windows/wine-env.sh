# Sourced: the Wine environment every Windows run in this repository uses.
# A private 64-bit prefix under build/win, no Mono or Gecko installer dialogs
# when the prefix is made, and of Wine's own messages only its errors: a
# program Wine fails to load then says why rather than ending in silence.
# DALVANE_WINEDEBUG replaces that choice, e.g. "+seh,+loaddll" to trace.
dalvane_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
export WINEPREFIX="${DALVANE_WINEPREFIX:-$dalvane_root/build/win/wineprefix}"
export WINEARCH=win64
export WINEDEBUG="${DALVANE_WINEDEBUG:-fixme-all}"
# A test may add its own, e.g. DALVANE_WINEDLLOVERRIDES="mpr=n" to load a
# stand-in MPR.DLL from system32 rather than Wine's built-in one.
export WINEDLLOVERRIDES="mscoree,mshtml=${DALVANE_WINEDLLOVERRIDES:+;$DALVANE_WINEDLLOVERRIDES}"
# The 64-bit loader directly: the wine wrapper only adds a hint about wine32.
if [[ -x /usr/lib/wine/wine64 ]]; then
  dalvane_wine=/usr/lib/wine/wine64
  export WINELOADER=$dalvane_wine
else
  dalvane_wine=$(command -v wine64 || command -v wine)
fi
