#!/usr/bin/env bash
# Installs the packages build.sh made into a scratch root and uses them as a
# Debian user would: builds the consumer programs of tests/package against
# libtavolux-dev through pkg-config (shared and static) and through
# find_package, runs them headless against libtavolux1, builds every example
# and its test from the sources libtavolux-dev installs and runs the tests
# against the snapshots installed beside them, and runs the first program in
# a pseudo-terminal under tavolux-demos' tvxshot.
#   check.sh OUT
set -euo pipefail
out=$(cd "$1" && pwd)
root=$out/root work=$out/check
arch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
libdir=$root/usr/lib/$arch
version=$(cd "$out"/tavolux-*/ && dpkg-parsechangelog -S Version)
upstream=${version%-*}
src=$out/tavolux-$upstream
cc=${CC:-cc}
examples=usr/share/doc/libtavolux-dev/examples
example_names=(address_book clock form utf8_form viewer)

fail() { echo "FAILED: $*" >&2; exit 1; }
step() { echo "== $* (at ${SECONDS}s)"; }
quiet() { "$@" >"$work/last.log" 2>&1 || { cat "$work/last.log" >&2; fail "$*"; }; }
inside_root() { case "$1" in "$root"/*) return 0 ;; *) return 1 ;; esac; }

unpack() {
    local pkg deb
    rm -rf "$root" "$work"
    mkdir -p "$root" "$work"
    for pkg in libtavolux1 libtavolux-dev tavolux-demos; do
        deb=$(ls "$out/${pkg}_${version}"_*.deb 2>/dev/null) || fail "no $pkg package in $out"
        step "dpkg -x $(basename "$deb")"
        dpkg -x "$deb" "$root"
    done
}

check_contents() {
    local f soname program
    step "contents"
    for f in usr/include/tavolux.h usr/include/tavolux_headless.h "usr/lib/$arch/libtavolux.a" \
        "usr/lib/$arch/pkgconfig/tavolux.pc" "usr/lib/$arch/cmake/Tavolux/TavoluxConfig.cmake"; do
        [ -f "$root/$f" ] || fail "$f is not installed"
    done
    [ "$(readlink "$libdir/libtavolux.so")" = libtavolux.so.1 ] || fail "libtavolux.so does not link to libtavolux.so.1"
    soname=$(objdump -p "$libdir/libtavolux.so.$upstream" | awk '$1 == "SONAME" { print $2 }')
    [ "$soname" = "libtavolux.so.${upstream%%.*}" ] || fail "soname is '$soname'"
    # The reference pages, a family's other names as links, the examples.
    for f in usr/share/man/man3/Tvx_open.3.gz usr/share/man/man3/Tvx_close.3.gz \
        usr/share/man/man3/tvx_headless_run.3.gz usr/share/man/man7/tavolux.7.gz; do
        [ -e "$root/$f" ] || fail "$f is not installed"
    done
    for f in "${example_names[@]}"; do
        [ -f "$root/$examples/$f/$f.c" ] && [ -f "$root/$examples/$f/${f}_test.c" ] &&
            [ -d "$root/$examples/$f/snapshots" ] || fail "the $f example is not installed whole in $examples"
    done
    [ -L "$root/usr/share/man/man3/Tvx_close.3.gz" ] || fail "Tvx_close(3) is not a link to its family's page"
    for program in tvxtour tvxloop tvxkeys tvxshot tvxhello; do
        [ -x "$root/usr/bin/$program" ] || fail "$program is not installed"
        [ -f "$root/usr/share/man/man1/$program.1.gz" ] || fail "$program has no manual page"
    done
}

# The program uses the scratch root's library, not one the system may have.
check_runs_from_root() {  # program
    local lib
    lib=$(LD_LIBRARY_PATH=$libdir ldd "$1" | awk '$1 == "libtavolux.so.1" { print $3 }')
    [ "$lib" = "$libdir/libtavolux.so.1" ] || fail "$1 loads libtavolux.so.1 from '${lib:-nowhere}'"
    LD_LIBRARY_PATH=$libdir "$1" || fail "$1 did not run (exit status $?)"
}

# The .pc file names /usr (then the sysroot moves it into the scratch root)
# or a prefix relative to itself (then it already lies there).
pkg_config() {
    local prefix
    prefix=$(PKG_CONFIG_LIBDIR=$libdir/pkgconfig pkg-config --variable=prefix tavolux) ||
        fail "pkg-config knows no tavolux"
    if inside_root "$(realpath -m "$prefix")"; then
        PKG_CONFIG_LIBDIR=$libdir/pkgconfig pkg-config "$@"
    else
        PKG_CONFIG_LIBDIR=$libdir/pkgconfig PKG_CONFIG_SYSROOT_DIR=$root pkg-config "$@"
    fi
}

check_flags_inside_root() {  # flags...
    local flag dir
    for flag in "$@"; do
        case "$flag" in -I* | -L*) dir=${flag:2} ;; *) continue ;; esac
        inside_root "$(realpath -m "$dir")" || fail "pkg-config points outside the scratch root: $flag"
    done
}

consume_with_pkg_config() {
    local flags
    step "pkg-config (shared): $(pkg_config --cflags --libs tavolux)"
    [ "$(pkg_config --modversion tavolux)" = "$upstream" ] || fail "pkg-config version is not $upstream"
    read -ra flags <<<"$(pkg_config --cflags --libs tavolux)"
    check_flags_inside_root "${flags[@]}"
    quiet "$cc" "$src/tests/package/consumer/headless_check.c" "${flags[@]}" -o "$work/headless-pc"
    quiet "$cc" "$src/demos/hello/hello.c" "${flags[@]}" -o "$work/hello-pc"
    check_runs_from_root "$work/headless-pc"

    step "pkg-config (static): $(pkg_config --static --cflags --libs tavolux)"
    read -ra flags <<<"$(pkg_config --static --cflags --libs tavolux)"
    check_flags_inside_root "${flags[@]}"
    flags=("${flags[@]/#-ltavolux/-l:libtavolux.a}")
    quiet "$cc" "$src/tests/package/consumer/headless_check.c" "${flags[@]}" -o "$work/headless-static"
    if objdump -p "$work/headless-static" | grep -q 'NEEDED.*libtavolux'; then
        fail "the static build needs libtavolux.so"
    fi
    "$work/headless-static" || fail "the program linked with libtavolux.a did not run"
}

consume_with_cmake() {
    local found
    step "find_package(Tavolux $upstream)"
    quiet cmake -S "$src/tests/package/consumer" -B "$work/cmake" -DCMAKE_C_COMPILER="$cc" \
        -DCMAKE_PREFIX_PATH="$root/usr" -DHELLO_SOURCE="$src/demos/hello/hello.c"
    found=$(sed -n 's/^Tavolux_DIR:PATH=//p' "$work/cmake/CMakeCache.txt")
    inside_root "$found" || fail "find_package took Tavolux from '$found'"
    echo "Tavolux_DIR=$found"
    quiet cmake --build "$work/cmake"
    check_runs_from_root "$work/cmake/headless_check"
}

# Each example as its test's first lines say: the program and the test
# built from the installed sources through pkg-config, and the test run
# against the installed snapshots (and data).
build_examples() {
    local name dir cflags libs
    read -ra cflags <<<"$(pkg_config --cflags tavolux)"
    read -ra libs <<<"$(pkg_config --libs tavolux)"
    for name in "${example_names[@]}"; do
        step "example $name: built from $examples/$name, its test run"
        dir=$root/$examples/$name
        mkdir -p "$work/$name"
        if [ -f "$dir/main.c" ]; then  # (SAMPLE_TEXT: the viewer's file)
            quiet "$cc" "${cflags[@]}" "$dir/$name.c" "$dir/main.c" "${libs[@]}" -o "$work/$name/$name"
            quiet "$cc" "${cflags[@]}" -DSNAPSHOT_DIR="\"$dir/snapshots\"" -DSAMPLE_TEXT="\"$dir/sample.txt\"" \
                "$dir/$name.c" "$dir/${name}_test.c" "${libs[@]}" -o "$work/$name/${name}_test"
        else  # the program's main is in NAME.c: the test runs it as NAME_main
            quiet "$cc" "${cflags[@]}" "$dir/$name.c" "${libs[@]}" -pthread -o "$work/$name/$name"
            quiet "$cc" "${cflags[@]}" -c -Dmain="${name}_main" "$dir/$name.c" -o "$work/$name/$name.o"
            quiet "$cc" "${cflags[@]}" -DSNAPSHOT_DIR="\"$dir/snapshots\"" "$work/$name/$name.o" \
                "$dir/${name}_test.c" "${libs[@]}" -pthread -o "$work/$name/${name}_test"
        fi
        check_runs_from_root "$work/$name/${name}_test"
    done
}

# The first program, built through pkg-config, on a terminal: tavolux-demos'
# tvxshot types a key once the window is up and keeps the screen.
run_in_terminal() {
    step "tvxshot: hello in a pseudo-terminal"
    LD_LIBRARY_PATH=$libdir quiet "$root/usr/bin/tvxshot" --keys "shot:$work/hello.txt x" "$work/hello-pc"
    grep -q "Press any key" "$work/hello.txt" || { cat "$work/hello.txt" >&2; fail "hello's window is not on the screen"; }
    grep "Press any key" "$work/hello.txt"
}

unpack
check_contents
consume_with_pkg_config
consume_with_cmake
build_examples
run_in_terminal
echo "deb check: the packages install, build programs and the examples through pkg-config and CMake, and run them"
