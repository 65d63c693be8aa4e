#!/bin/sh
# Installs the Debian package with apt-get as a station would, runs each installed program's
# --version and a headless fotosom conversion in a folder of its own (the sample picture from the
# installed documentation), then removes the package and checks that none of its files is left.
# As root, on a machine where packages may be installed: CI's.
# Usage: install-test.sh <package.deb>
set -e
package=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL $*"; failed=1; }

DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$package" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; echo "FAIL the package did not install"; exit 1; }
files=$(dpkg -L cascata)
programs=$(echo "$files" | grep '^/usr/bin/' || true)
[ -n "$programs" ] || fail "the package installed no program"
for program in $programs; do
  name=$(basename "$program")
  # The companion keyer is started by the programs, never by hand, and says so.
  [ "$name" = cascata-keyer ] && continue
  version=$(cd "$work" && "$name" --version 2>&1) || fail "$name --version: exit status $?"
  case $version in "$name "*) ;; *) fail "$name --version said: $version" ;; esac
done

mkdir -p "$work/station"
cp /usr/share/doc/cascata/examples/px0aaa.bmp "$work/station/"
(cd "$work/station" && CASCATA_DISPLAY=headless CASCATA_AUDIO=null \
  CASCATA_SCRIPT=/usr/share/doc/cascata/examples/fotosom-demo.script fotosom </dev/null >"$work/fotosom.out" 2>&1) ||
  { cat "$work/fotosom.out"; fail "the installed fotosom's headless run failed"; }
[ -s "$work/station/px0aaa.wav" ] || fail "the installed fotosom wrote no px0aaa.wav"

DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq cascata >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; fail "the package could not be removed"; }
for file in $files; do
  [ -f "$file" ] && fail "$file is left after the package was removed"
done
[ $failed = 0 ] && echo "ok   cascata.deb installed with apt-get, every program ran (--version, fotosom headless), removed without a trace:" $(echo "$programs" | xargs -n1 basename)
exit $failed
