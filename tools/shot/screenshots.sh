#!/bin/sh
# The README's screenshots of the tour and of the examples, made with tvxshot:
#   screenshots.sh TVXSHOT TVXTOUR FOLDER FORM VIEWER
# (FORM and VIEWER: the programs of examples/form and examples/viewer).
# None of them holds a clock or a date, so the same build of the tour always
# gives the same files. The opening window is caught inside its effect by
# counting the pictures the tour draws (frames:9), not by timing.
set -eu
shot=$1 tour=$2 out=$3 form=$4 viewer=$5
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
