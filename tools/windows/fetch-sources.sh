#!/bin/sh
# Fetches Debian's source packages of the libraries the Windows build links, through apt with a
# source list of its own inside the build folder: the system's apt set-up is left as it is, and
# apt checks every file against the signed archive's checksums.
# Usage: fetch-sources.sh <apt folder> <download folder> <source package>...
set -e
apt_dir=$(realpath -m "$1"); downloads=$(realpath -m "$2"); shift 2
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d" "$downloads"
cat > "$apt_dir/sources.list.d/debian-sources.sources" <<LIST
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
LIST
: > "$apt_dir/sources.list"
apt_options="-o Dir::Etc::SourceList=$apt_dir/sources.list -o Dir::Etc::SourceParts=$apt_dir/sources.list.d
 -o Dir::State::Lists=$apt_dir/lists -o Dir::Cache=$apt_dir/cache -o Dir::State::status=/var/lib/dpkg/status
 -o Debug::NoLocking=1 -o APT::Sandbox::User=root"
# shellcheck disable=SC2086
apt-get $apt_options update -qq
cd "$downloads"
# shellcheck disable=SC2086
apt-get $apt_options source -qq "$@"
