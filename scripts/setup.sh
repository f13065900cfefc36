#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing ORVI needs.
# Quick when everything is already there: apt is only called for what is missing.
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build ccache pkg-config git
    qtbase5-dev qtbase5-dev-tools libqt5sql5-sqlite libqt5opengl5-dev libqt5svg5-dev libqt5svg5
    qttools5-dev qttools5-dev-tools qttranslations5-l10n libqt5x11extras5-dev
    libopencv-dev libjpeg-dev libpng-dev libtiff-dev zlib1g-dev libdcmtk-dev dcmtk libqcustomplot-dev libqwtplot3d-qt5-dev libsingleapplication-dev
    libglu1-mesa-dev libgl1-mesa-dev libxcb1-dev libxcb-keysyms1-dev libx11-xcb-dev
    libminizip-dev libxlsxwriter-dev libbenchmark-dev libsqlite3-dev mold
    fonts-crosextra-caladea fonts-crosextra-carlito fonts-noto-cjk fonts-dejavu-core
    python3 python3-xlrd python3-openpyxl poppler-utils sqlite3
    xvfb xauth x11-apps imagemagick
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
    echo "setup: all packages present"
fi
