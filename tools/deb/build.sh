#!/usr/bin/env bash
# Builds the Debian packages from a clean export of HEAD (nothing uncommitted,
# nothing of build/ gets in), then runs lintian on them.
#   build.sh OUT JOBS
# The packages land in OUT (libtavolux1, libtavolux-dev, tavolux-demos and
# their -dbgsym), the whole dpkg-buildpackage log in OUT/build.log.
# DEB_BUILD_OPTIONS from the environment is passed on (nocheck skips the
# package's own tests).
set -euo pipefail
out=$1 jobs=$2

fail() { echo "FAILED: $*" >&2; exit 1; }
step() { echo "== $* (at ${SECONDS}s)"; }

top=$(git rev-parse --show-toplevel 2>/dev/null) ||
    fail "not a git checkout: in an unpacked source tree, run dpkg-buildpackage -us -uc -b there"

# The version a package gets is the changelog's; it must be the project's.
upstream=$(sed -n 's/^project(tavolux VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
packaged=$(cd "$top" && dpkg-parsechangelog -S Version)
[ "${packaged%-*}" = "$upstream" ] ||
    fail "debian/changelog is at $packaged but CMakeLists.txt at $upstream: add a changelog entry (dch -v $upstream-1)"

if [ -n "$(git -C "$top" status --porcelain --untracked-files=no)" ]; then
    echo "note: uncommitted changes are not in the packages (they are built from HEAD)"
fi

src=$out/tavolux-$upstream
step "export HEAD ($(git -C "$top" rev-parse --short HEAD)) into $src"
rm -rf "$out"
mkdir -p "$src"
git -C "$top" archive HEAD | tar -x -C "$src"

step "dpkg-buildpackage -us -uc -b (log: $out/build.log)"
export DEB_BUILD_OPTIONS="parallel=$jobs ${DEB_BUILD_OPTIONS:-}"
if ! (cd "$src" && dpkg-buildpackage -us -uc -b) >"$out/build.log" 2>&1; then
    tail -n 60 "$out/build.log" >&2
    fail "dpkg-buildpackage (whole log: $out/build.log)"
fi
tail -n 12 "$out/build.log"
# New functions in the library are not an error, but they belong in
# debian/libtavolux1.symbols with the version that brings them.
if grep -q '^dpkg-gensymbols: warning' "$out/build.log"; then
    sed -n '/^dpkg-gensymbols: warning/,/^ *dh_/p' "$out/build.log"
fi

step "lintian"
changes=$out/tavolux_${packaged}_$(dpkg-architecture -qDEB_HOST_ARCH).changes
status=0
report=$(lintian --display-info --pedantic --show-overrides --fail-on error --tag-display-limit 0 "$changes" 2>&1) ||
    status=$?
report=$(grep -v '^running with root privileges is not recommended' <<<"$report" || true)
echo "${report:-lintian: nothing to report}"
[ "$status" -eq 0 ] || fail "lintian found errors (exit status $status)"
ls "$out"/*.deb
