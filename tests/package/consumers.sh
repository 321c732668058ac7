#!/usr/bin/env bash
# Installs Tavolux into a temporary prefix, static and shared, moves it, and builds
# programs against the installed copy as a user would: through the CMake
# package and through pkg-config; then embeds the checkout with
# add_subdirectory. Checks what the install holds and what the shared library
# exports.
#   consumers.sh SOURCE WORK CC CXX
set -euo pipefail
src=$1 work=$2 cc=$3 cxx=$4
here=$(cd "$(dirname "$0")" && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
rm -rf "$work"
mkdir -p "$work"

fail() { echo "FAILED: $*" >&2; exit 1; }
step() { echo "== $*"; }
# quiet LOG COMMAND...: the command's output goes to LOG, shown if it fails.
quiet() {
    local log=$work/$1.log
    shift
    "$@" >"$log" 2>&1 || { cat "$log" >&2; fail "$*"; }
}

# Configured for one prefix, installed into another (as make install does
# from a build configured before), then moved: the consumers use it only
# where it ends, so the pkg-config file and the CMake package must find their
# prefix from where they lie, with a libdir one or two folders deep.
configure_and_install() {  # kind shared(ON/OFF) programs(ON/OFF) libdir
    local kind=$1 shared=$2 programs=$3 libdir=$4
    step "install ($kind, $libdir, moved after installing)"
    quiet "install-$kind" cmake -S "$src" -B "$work/build-$kind" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
        -DBUILD_SHARED_LIBS="$shared" -DTVX_TESTS=OFF -DTVX_BENCH=OFF -DTVX_PROGRAMS="$programs" \
        -DCMAKE_INSTALL_PREFIX="$work/configured-$kind" -DCMAKE_INSTALL_LIBDIR="$libdir"
    quiet "install-$kind" cmake --build "$work/build-$kind" -j "$jobs"
    quiet "install-$kind" cmake --install "$work/build-$kind" --prefix "$work/installed-$kind"
    [ ! -e "$work/configured-$kind" ] || fail "the install wrote into the configured prefix"
    mv "$work/installed-$kind" "$work/prefix-$kind"
    [ -f "$work/prefix-$kind/$libdir/pkgconfig/tavolux.pc" ] || fail "no tavolux.pc in $libdir/pkgconfig"
    local named
    named=$(grep -rlF -e "$work/configured-$kind" -e "$work/installed-$kind" "$work/prefix-$kind" \
        --include='*.pc' --include='*.cmake' || true)
    [ -z "$named" ] || fail "the install names the prefix it was configured or installed for: $named"
}

check_include_folder() {  # prefix
    local found
    found=$(cd "$1/include" && find . -mindepth 1 | sort | tr '\n' ' ')
    [ "$found" = "./tavolux.h ./tavolux_headless.h " ] || fail "include folder holds: $found"
}

libdir_of() { dirname "$(dirname "$(find "$1" -name tavolux.pc -print -quit)")"; }

consume_with_cmake() {  # kind
    local prefix=$work/prefix-$1
    step "find_package consumer ($1)"
    quiet "consumer-$1" cmake -S "$here/consumer" -B "$work/consumer-$1" -DCMAKE_C_COMPILER="$cc" \
        -DCMAKE_PREFIX_PATH="$prefix" -DHELLO_SOURCE="$src/demos/hello/hello.c"
    quiet "consumer-$1" cmake --build "$work/consumer-$1"
    "$work/consumer-$1/headless_check" || fail "find_package consumer ($1) did not run"
}

consume_with_pkg_config() {  # kind
    local prefix=$work/prefix-$1 libdir flags
    libdir=$(libdir_of "$prefix")
    step "pkg-config consumer ($1)"
    flags=$(PKG_CONFIG_PATH="$libdir/pkgconfig" pkg-config --cflags --libs tavolux) ||
        fail "pkg-config knows no tavolux"
    # shellcheck disable=SC2086
    "$cc" "$src/demos/hello/hello.c" $flags -o "$work/hello-pc-$1"
    # shellcheck disable=SC2086
    "$cc" "$here/consumer/headless_check.c" $flags -o "$work/headless-pc-$1"
    LD_LIBRARY_PATH="$libdir" "$work/headless-pc-$1" || fail "pkg-config consumer ($1) did not run"
    [ "$(PKG_CONFIG_PATH="$libdir/pkgconfig" pkg-config --modversion tavolux)" = "$version" ] ||
        fail "pkg-config version is not $version"
}

check_shared_library() {
    local libdir so soname exported
    libdir=$(libdir_of "$work/prefix-shared")
    step "shared library"
    so="$libdir/libtavolux.so.$version"
    [ -f "$so" ] || fail "no $so"
    soname=$(objdump -p "$so" | awk '$1 == "SONAME" { print $2 }')
    [ "$soname" = "libtavolux.so.${version%%.*}" ] || fail "soname is '$soname'"
    exported=$(nm -D --defined-only "$so" | awk 'NF == 3 { print $3 }' | sort)
    [ -n "$exported" ] || fail "the shared library exports nothing"
    local stray
    stray=$(grep -Ev '^(Tvx_|tvx_headless_)' <<<"$exported" || true)
    [ -z "$stray" ] || fail "exported beyond the public API: $(echo $stray | head -c 400)"
    grep -qx Tvx_init <<<"$exported" || fail "Tvx_init is not exported"
    grep -qx tvx_headless_enable <<<"$exported" || fail "tvx_headless_enable is not exported"
}

build_embedded() {
    step "add_subdirectory"
    # Every optional finder is disabled: the embedding must not need them.
    quiet embed cmake -S "$here/subproject" -B "$work/embed" -DCMAKE_C_COMPILER="$cc" \
        -DCMAKE_CXX_COMPILER="$cxx" -DTAVOLUX_SOURCE="$src" \
        -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_PkgConfig=ON
    quiet embed cmake --build "$work/embed" -j "$jobs"
}

version=$(sed -n 's/^project(tavolux VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
[ -n "$version" ] || fail "no version in CMakeLists.txt"

# The three builds are independent: side by side (a failing one ends the
# others).
trap 'kill $(jobs -p) 2>/dev/null || true' EXIT
configure_and_install static OFF ON lib &
static_build=$!
configure_and_install shared ON OFF "lib/$(uname -m)-linux-gnu" &
shared_build=$!
build_embedded &
embedded_build=$!
for build in $static_build $shared_build $embedded_build; do
    wait "$build" || exit 1
done

for kind in static shared; do
    check_include_folder "$work/prefix-$kind"
    consume_with_cmake "$kind"
    consume_with_pkg_config "$kind"
done
for program in tvxtour tvxloop tvxhello tvxkeys; do
    [ -x "$work/prefix-static/bin/$program" ] || fail "$program is not installed"
done
check_shared_library
"$work/embed/headless_check" || fail "the embedded build did not run"
echo "package consumers: static and shared installs (moved after installing), find_package, pkg-config," \
    "add_subdirectory"
