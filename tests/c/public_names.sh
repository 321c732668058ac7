#!/bin/sh
# public_names.sh NM LIBRARY
# Fails when LIBRARY (the static archive, or the shared library's dynamic
# symbols) defines for the linker a name a C program could also define: every
# defined external symbol that is a C identifier not reserved to the
# implementation (a leading underscore) must be a public function, Tvx_* or
# tvx_headless_*. Data, gnu-unique and weak symbols count as much as code.
# C++ names (mangled, _Z...) and the tools' own (DW.ref..., __odr_asan...)
# are reserved names, which no C program may take.
nm=$1
library=$2
case $library in
*.so | *.so.*) listing=$("$nm" -D --defined-only "$library") ;;
*) listing=$("$nm" -g --defined-only "$library") ;;
esac || { echo "cannot list the symbols of $library" >&2; exit 1; }

# A listing without the public functions read the wrong file or nothing.
if ! printf '%s\n' "$listing" | grep -q ' T Tvx_init$'; then
    echo "$library: no Tvx_init among its symbols" >&2
    exit 1
fi

printf '%s\n' "$listing" | awk -v library="$library" '
    NF == 3 && $3 ~ /^[A-Za-z][A-Za-z0-9_]*$/ {
        if (($2 == "T" || $2 == "W") && $3 ~ /^(Tvx_|tvx_headless_)/) next
        printf "%s defines %s (%s), a name of the program'"'"'s\n", library, $3, $2
        found = 1
    }
    END { exit found }'
