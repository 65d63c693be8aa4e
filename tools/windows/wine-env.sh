# Sourced: runs Windows programs under Wine with a prefix of its own inside the Windows build
# folder ($windows), no display, and the DLLs found where the build put them.
export WINEPREFIX="$windows/wine"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
WINEPATH="$windows/bin"
export WINEPATH
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
winepath() { "$wine" winepath.exe "$@" 2>/dev/null | tr -d '\r'; }
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
# Wine's first start in a prefix sets it up and starts its services; a program started while
# that is under way may run before its console is ready. The prefix is made ready first.
wine_ready() { "$wine" wineboot.exe >/dev/null 2>&1; "$wineserver" -w; "$wine" cmd.exe /c exit >/dev/null 2>&1; }
