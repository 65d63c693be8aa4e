# Sourced: runs Windows programs under Wine with a prefix of its own inside the Windows build
# folder ($windows), no display, and the DLLs found where the build put them.
export WINEPREFIX="$windows/wine"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
WINEPATH="$windows/bin"
export WINEPATH
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
winepath() { "$wine" winepath.exe "$@" 2>/dev/null | tr -d '\r'; }
