#!/usr/bin/env bash
# Renders the TUTORIAL tab's pages and sample boards into Source/ribbons/tutorials/<folder>/ with
# ImageMagick, and the PCB tutorial's template with the built ovTutorialTemplate. The guide texts
# live in Source/ribbons/tutorials/guides.txt and guides-<kr|zh|jp>.txt ("@folder|Title" starts a
# page). Run by hand after changing a text (--guides-only draws the guide pages alone); the files
# are kept in git.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)/Source/ribbons/tutorials"
font="DejaVu-Sans"
bold="DejaVu-Sans-Bold"

page() { # folder title body-file output-name font bold-font text-size footer
    mkdir -p "$here/$1"
    convert -size 1280x760 xc:'#1e2329' \
        -fill '#3d8fe0' -draw 'rectangle 0,0 1280,90' \
        -font "$6" -pointsize 40 -fill white -annotate +40+62 "$2" \
        -font "$5" -pointsize "$7" -fill '#e8e8e8' -interline-spacing 12 -annotate +40+150 "$(cat "$3")" \
        -font "$5" -pointsize 18 -fill '#8a9199' -annotate +40+735 "$8" \
        -type Grayscale -depth 8 "$here/$1/$4"
}

# Each language's guide pages from its own text file ("@folder|Title" starts a page): English in
# guide.png, the others in guide_<code>.png, which their tutorial lists name.
guides() { # text-file output-name font bold-font text-size footer
    local tmp folder
    tmp=$(mktemp -d)
    folder=""
    while IFS= read -r line; do
        if [[ "$line" == @* ]]; then
            folder="${line#@}"; folder="${folder%%|*}"
            echo "${line#*|}" > "$tmp/$folder.title"
            : > "$tmp/$folder.body"
        elif [ -n "$folder" ]; then
            echo "$line" >> "$tmp/$folder.body"
        fi
    done < "$here/$1"
    for t in "$tmp"/*.title; do
        local f
        f=$(basename "$t" .title)
        page "$f" "$(cat "$t")" "$tmp/$f.body" "$2" "$3" "$4" "$5" "$6"
    done
    rm -rf "$tmp"
}
guides guides.txt guide.png "$font" "$bold" 25 \
    "ORVI tutorial - the images of this tutorial are listed in the Image List dock"
guides guides-kr.txt guide_kr.png Noto-Sans-CJK-KR Noto-Sans-CJK-KR-Bold 22 \
    "ORVI 튜토리얼 - 이 튜토리얼의 이미지는 이미지 목록 도크에 있습니다"
guides guides-zh.txt guide_zh.png Noto-Sans-CJK-SC Noto-Sans-CJK-SC-Bold 22 \
    "ORVI 教程 - 本教程的图像列在图像列表停靠窗中"
guides guides-jp.txt guide_jp.png Noto-Sans-CJK-JP Noto-Sans-CJK-JP-Bold 22 \
    "ORVI チュートリアル - このチュートリアルの画像は画像リスト ドックにあります"
if [ "${1:-}" = "--guides-only" ]; then
    echo "guide pages written to $here"
    exit 0
fi

# Sample boards: X-ray grey levels (metal absorbs, so parts are dark on a light board). The QFP's
# plastic body lets most rays through: its leads are darker than its body, as its robot expects.
board() { # output extra-draw-commands...
    local out="$1"; shift
    convert -size 1400x1000 xc:'gray(74%)' -fill 'gray(30%)' \
        -draw 'circle 80,80 96,80' -draw 'circle 1320,920 1336,920' \
        -fill 'gray(60%)' -draw 'rectangle 180,160 420,400' \
        -fill 'gray(20%)' -draw 'rectangle 150,200 180,216' -draw 'rectangle 150,240 180,256' -draw 'rectangle 150,280 180,296' \
        -draw 'rectangle 150,320 180,336' -draw 'rectangle 420,200 450,216' -draw 'rectangle 420,240 450,256' \
        -draw 'rectangle 420,280 450,296' -draw 'rectangle 420,320 450,336' \
        -fill 'gray(35%)' -draw 'rectangle 560,200 640,240' -draw 'rectangle 560,300 640,340' -draw 'rectangle 700,200 780,240' \
        -fill 'gray(45%)' -draw 'circle 1000,300 1060,300' -fill 'gray(74%)' -draw 'circle 1000,300 1030,300' \
        "$@" -blur 0x1.2 -type Grayscale -depth 8 "$out"
}
balls() { # fill-of-void(or none) extra
    local args=()
    for x in 600 680 760 840 920 1000 1080; do
        for y in 560 640 720 800 880; do
            args+=(-fill 'gray(18%)' -draw "circle $x,$y $((x + 26)),$y")
        done
    done
    printf '%s\n' "${args[@]}"
}
mapfile -t B < <(balls)
board "$here/measure/board_ruler.png" "${B[@]}" -fill 'gray(15%)' -draw 'rectangle 150,880 550,892' \
    -draw 'rectangle 150,860 154,900' -draw 'rectangle 350,866 354,900' -draw 'rectangle 546,860 550,900' \
    -font "$bold" -pointsize 28 -draw "text 320,950 '10 mm'"
board "$here/template/board_template.png" "${B[@]}"
board "$here/pcb/board_good.png" "${B[@]}"
# The bad board: a chip missing, a QFP lead missing, the ring broken on its right, two balls shorted.
board "$here/pcb/board_bad.png" "${B[@]}" -fill 'gray(74%)' -draw 'rectangle 690,190 790,250' \
    -draw 'rectangle 421,278 455,298' -draw 'rectangle 1025,290 1065,310' \
    -fill 'gray(60%)' -draw 'rectangle 416,278 420,298' \
    -fill 'gray(18%)' -draw 'rectangle 760,710 840,730'
mkdir -p "$here/batch"
board "$here/batch/tray_1.png" "${B[@]}"
board "$here/batch/tray_2.png" "${B[@]}" -fill 'gray(74%)' -draw 'rectangle 550,290 650,350'
# A BGA with voids: brighter spots inside the balls.
args=()
i=0
for x in 250 400 550 700 850 1000 1150; do
    for y in 200 350 500 650 800; do
        args+=(-fill 'gray(16%)' -draw "circle $x,$y $((x + 55)),$y")
        r=$(( (i * 7) % 23 ))
        if [ $r -gt 4 ]; then
            args+=(-fill 'gray(34%)' -draw "circle $((x + (i % 5) * 6 - 12)),$((y - (i % 3) * 8 + 8)) $((x + (i % 5) * 6 - 12 + r)),$((y - (i % 3) * 8 + 8))")
        fi
        i=$((i + 1))
    done
done
mkdir -p "$here/voids"
convert -size 1400x1000 xc:'gray(70%)' "${args[@]}" -blur 0x1.5 -type Grayscale -depth 8 \
    "$here/voids/bga_voids.png"
# The PCB tutorial's template, made from its clean board by the program's own code.
maker="${ORVI_TUTORIAL_TEMPLATE:-$(dirname "$0")/../build-test/bin/ovTutorialTemplate}"
if [ -x "$maker" ]; then
    QT_QPA_PLATFORM=offscreen "$maker" "$here/pcb"
else
    echo "ovTutorialTemplate not built: the PCB tutorial's template was not made again" >&2
fi
echo "tutorial pages written to $here"
