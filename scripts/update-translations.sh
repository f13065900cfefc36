#!/usr/bin/env bash
# Refreshes the translation sources (Source/ovLanguages/orvi_*.ts) from every tr(),
# QT_TR_NOOP and QT_TRANSLATE_NOOP text of Source/ (ORVI and the side programs share them).
# Existing translations stay as they are; texts no longer in the code are dropped; texts new
# in the code come in unfinished and are listed at the end, per language, so they can be
# translated before the next release.
#
#   scripts/update-translations.sh          refresh, then list what is unfinished
#   scripts/update-translations.sh --check  list only (the files are left alone); exit 1
#                                           when anything is unfinished
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
lupdate=${LUPDATE:-$(command -v lupdate 2>/dev/null || echo /usr/lib/qt5/bin/lupdate)}
ts_files=("$root"/Source/ovLanguages/orvi_ko.ts "$root"/Source/ovLanguages/orvi_zh.ts "$root"/Source/ovLanguages/orvi_ja.ts)

if [[ "${1:-}" != "--check" ]]; then
    # No source locations: line numbers would change the files with every edit of the code.
    (cd "$root" && "$lupdate" -silent -locations none -no-obsolete -extensions cpp,h Source -ts "${ts_files[@]}")
fi
exec python3 "$root/scripts/translation-status.py" "${ts_files[@]}"
