#!/usr/bin/env bash
# make install: the Release build in build/release installed into PREFIX.
#   install.sh PREFIX        (MAKE names the make to build with)
# A user's make install builds first, configured for PREFIX. Root in a
# checkout that belongs to someone else builds nothing there, so that no file
# of the user's build tree becomes root's: it installs the build that is
# there, or says what to run first when it is missing or older than the
# sources. The installed pkg-config file and CMake package find the prefix
# from where they lie, so installing a build configured for another prefix
# gives the same files.
set -euo pipefail
prefix=${1:?usage: install.sh PREFIX}
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$top/build/release
stamp=$build/built.stamp
cd "$top"

say() { echo "tavolux: $*" >&2; }

# Whose build tree it is: the owner of build/release, or of the nearest folder
# above it that exists.
owner_uid=$(stat -c %u "$build" 2>/dev/null || stat -c %u "$top/build" 2>/dev/null || stat -c %u "$top")
if [ "$(id -u)" -ne 0 ] || [ "$owner_uid" -eq 0 ]; then
    ${MAKE:-make} release PREFIX="$prefix"
else
    owner=$(id -nu "$owner_uid" 2>/dev/null || echo "uid $owner_uid")
    first="run \`make release\` as $owner first, then \`make install\` again as root"
    if [ ! -f "$stamp" ] || [ ! -f "$build/cmake_install.cmake" ]; then
        say "build/release is not built; $first (root builds nothing in $owner's tree)"
        exit 1
    fi
    newer=$(find toolkit demos tools cmake CMakeLists.txt -path tools/setup -prune -o \
        -type f -newer "$stamp" -print -quit)
    if [ -n "$newer" ]; then
        say "build/release is older than $newer; $first (root builds nothing in $owner's tree)"
        exit 1
    fi
fi

# The nearest folder of PREFIX that exists tells whether a user can write there.
existing=$prefix
while [ ! -e "$existing" ]; do existing=$(dirname "$existing"); done
if [ "$(id -u)" -ne 0 ] && [ ! -w "$existing" ]; then
    as_root="as root: make install"
    command -v sudo >/dev/null 2>&1 && as_root="sudo make install"
    say "$existing is not writable for $(id -nu); the build is ready: run $as_root PREFIX=$prefix," \
        "or install into a folder of yours: make install PREFIX=\$HOME/.local"
    exit 1
fi

cmake --install "$build" --prefix "$prefix"
# cmake --install writes its list of installed files into the build tree:
# it stays the tree owner's.
[ -f "$build/install_manifest.txt" ] && chown "$owner_uid" "$build/install_manifest.txt"
exit 0
