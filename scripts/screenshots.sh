#!/usr/bin/env bash
# Pictures of the main window with each ribbon tab open, at 1366x768, 1600x900 and 1920x1080, in
# English, Korean and Japanese, under a virtual X display (with openbox as its window manager when
# it is installed). Usage: scripts/screenshots.sh <output folder> [build folder]
# SIZES and LANGUAGES (blank-separated) choose fewer, e.g. SIZES=1366x768 LANGUAGES=Japanese.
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
# The window manager, when there is one, runs beside the program on the same display.
on_display='if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & manager=$!; sleep 1; fi
"$@"; result=$?
if [ -n "${manager:-}" ]; then kill "$manager" 2>/dev/null || true; fi
exit $result'
for size in ${SIZES:-1366x768 1600x900 1920x1080}; do
    for language in ${LANGUAGES:-English Korean Japanese}; do
        folder="$out/$language-$size"
        echo "== $language $size"
        QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 \
            xvfb-run -a -s "-screen 0 ${size}x24 -dpi 96" \
            bash -c "$on_display" run "$build/bin/ovScreenshots" "$folder" "$language" ||
            status=1
    done
done
exit $status
