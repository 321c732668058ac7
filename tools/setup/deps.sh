#!/usr/bin/env bash
# Installs the Debian packages a build needs, only those missing.
#   deps.sh PACKAGE...
# As root, or where `sudo -n` works, through apt-get; otherwise it stops at
# once with the one command to run. On a system without dpkg it checks nothing
# and leaves the finding to CMake.
set -euo pipefail
command -v dpkg-query >/dev/null 2>&1 || exit 0

missing=()
for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    as_root=(sudo -n)
else
    echo "tavolux: missing ${missing[*]}; run: sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
echo "tavolux: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
