#!/usr/bin/env bash
# Pictures of the main window with each ribbon tab open, at 1600x900 and 1920x1080, in English and
# Korean, under a virtual X display. Usage: scripts/screenshots.sh <output folder> [build folder]
# Writes <output>/<Language>-<W>x<H>/tabNN.png (NN in tab order: TUTORIAL, FILE, VIEW, ...) with the
# docks a first start shows, bottom-tabNN.png with the bottom dock open as well, and left-*.png with
# the tool properties dock open at the left and a tool selected.
set -euo pipefail
out="${1:?usage: scripts/screenshots.sh <output folder> [build folder]}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${2:-$root/build-test}"
cmake --build "$build" -j3 --target ovScreenshots orvi_translations orvi_tutorials
mkdir -p "$out"
status=0
for size in 1600x900 1920x1080; do
    for language in English Korean; do
        folder="$out/$language-$size"
        echo "== $language $size"
        QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 \
            xvfb-run -a -s "-screen 0 ${size}x24 -dpi 96" "$build/bin/ovScreenshots" "$folder" "$language" ||
            status=1
    done
done
exit $status
