#!/bin/sh
# The tour's screenshots in the README, made with tvxshot:
#   screenshots.sh TVXSHOT TVXTOUR FOLDER
# None of them holds a clock or a date, so the same build of the tour always
# gives the same files. The opening window is caught inside its effect by
# counting the pictures the tour draws (frames:9), not by timing.
set -eu
shot=$1 tour=$2 out=$3
mkdir -p "$out"
"$shot" --keys 'Alt+W' --out "$out/tour-menu.svg" "$tour"
"$shot" --keys "Alt+W Down Enter x x x frames:9 shot:$out/tour-window-opening.svg" "$tour"
"$shot" --keys 'Alt+I Down Enter' --out "$out/tour-input-types.svg" "$tour"
"$shot" --keys 'Alt+I Down Down Enter' --out "$out/tour-select-list.svg" "$tour"
"$shot" --keys 'Alt+V d Enter Enter Enter Enter Enter r o s' --out "$out/tour-dialogues.svg" "$tour"
