#!/bin/sh
# The README's screenshots of the tour and of the examples, made with tvxshot:
#   screenshots.sh TVXSHOT TVXTOUR FOLDER FORM VIEWER ADDRESS_BOOK CLOCK UTF8_FORM
# (FORM ... UTF8_FORM: the programs of examples/form ... examples/utf8_form).
# Only the clock example shows the time of day, and its picture has a fixed
# time written over it (--cover), so the same build always gives the same
# files; its worker's five files take a second, the picture is made after
# two. The opening window is caught inside its effect by counting the
# pictures the tour draws (frames:9), not by timing.
set -eu
shot=$1 tour=$2 out=$3 form=$4 viewer=$5 address_book=$6 clock=$7 utf8_form=$8
sample=$(cd "$(dirname "$0")/../../examples/viewer" && pwd)/sample.txt
mkdir -p "$out"
"$shot" --keys 'Alt+W' --out "$out/tour-menu.svg" "$tour"
"$shot" --keys "Alt+W Down Enter x x x frames:9 shot:$out/tour-window-opening.svg" "$tour"
"$shot" --keys 'Alt+I Down Enter' --out "$out/tour-input-types.svg" "$tour"
"$shot" --keys 'Alt+I Down Down Enter' --out "$out/tour-select-list.svg" "$tour"
"$shot" --keys 'Alt+V d Enter Enter Enter Enter Enter r o s' --out "$out/tour-dialogues.svg" "$tour"
"$shot" --keys '"Nicola Rossi" Enter "Bianchi" Enter "torino" Enter "ab-12" Enter "12" Enter "004217" Enter "1234.5" Enter' \
    --out "$out/example-form.svg" "$form"
"$shot" --keys 'PgDn Right Right' --out "$out/example-viewer.svg" "$viewer" "$sample"
"$shot" --keys 'Alt+R Enter' --out "$out/example-address-book.svg" "$address_book"
"$shot" --keys '"Ada" wait:2s' --cover 0,24,10:30:00 --out "$out/example-clock.svg" "$clock"
"$shot" --keys '"Peña Müller" Enter "città"' --out "$out/example-utf8-form.svg" "$utf8_form"
