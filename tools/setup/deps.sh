#!/usr/bin/env bash
# Installs the Debian packages a build needs, only those missing.
#   deps.sh PACKAGE...
# As root, or where `sudo -n` works, through apt-get with no recommended
# packages: the lists name everything a stage needs, so a minimal system gets
# the same set as any other. apt's and dpkg's output goes to build/setup.log
# and is shown only when installing fails. Without root and without
# password-less sudo it stops at once with the one command to run, the same
# installation. On a system without dpkg it checks nothing and leaves the
# finding to CMake.
set -euo pipefail
command -v dpkg-query >/dev/null 2>&1 || exit 0

missing=()
for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

apt_flags=(-y --no-install-recommends)
if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    as_root=(sudo -n)
else
    if command -v sudo >/dev/null 2>&1; then
        how="run: sudo apt-get update && sudo apt-get install ${apt_flags[*]} ${missing[*]}"
    else
        how="run as root: apt-get update && apt-get install ${apt_flags[*]} ${missing[*]}"
    fi
    echo "tavolux: packages missing; $how" >&2
    exit 1
fi

build=$(cd "$(dirname "$0")/../.." && pwd)/build
mkdir -p "$build"
log=$build/setup.log
echo "tavolux: installing ${missing[*]} (apt-get; its output goes to build/setup.log)"
apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q)
{
    echo "== $(date '+%F %T') apt-get install ${apt_flags[*]} ${missing[*]}"
    "${apt[@]}" update && "${apt[@]}" install "${apt_flags[@]}" "${missing[@]}"
} >"$log" 2>&1 || {
    status=$?
    tail -n 40 "$log" >&2
    echo "tavolux: installing ${missing[*]} failed (exit $status); the whole output is in build/setup.log" >&2
    exit "$status"
}
