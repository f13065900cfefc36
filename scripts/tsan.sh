#!/usr/bin/env bash
# Builds the ThreadSanitizer build (build-tsan) and runs under it the tests that judge, read and
# quit beside the window: every race report fails its test. Not part of scripts/test.sh (the
# instrumented build is a build of its own, and its tests run several times slower).
# usage: scripts/tsan.sh [-j N]      N build jobs and parallel tests (default: the cores)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
[ "${1:-}" = "-j" ] && jobs=$2

# The judging and line tests, the reading tests and the quitting tests.
tests=(
    tst_linejudging tst_udpserver tst_udpclient tst_remoteprotocol tst_remoteprogram tst_boardinspection
    tst_ringcentre tst_batchassign tst_batchexport tst_batchtool tst_batchbuttons tst_watcher tst_watcherorvi
    tst_imagemanager tst_newimages tst_newimages_handoffs tst_picturepreview tst_viewshot
    tst_boarddisplay tst_boardverdict tst_listedboards tst_earlyboards
    tst_picturereader tst_allowance tst_hostileimages tst_libraryroad tst_image tst_largebuffers
    tst_shownpictures tst_thumbnail tst_memoryallowance tst_readsinflight tst_largereads
    tst_quitprogram tst_quitinflight tst_linequit tst_executor tst_threadaffinity
    tst_mainwindow tst_memorybox
)
# The picture roads test reads every sample on every road and takes long uninstrumented: under
# ThreadSanitizer only the functions that cross the reader's threads on each road are run.
roads=(everyFileOfAnImportIsChecked libraryImportSumsUpRefusedDicomAndPipe)

export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
cmake -S "$root" -B "$root/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVI_TSAN=ON \
    -DORVI_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build-tsan" -j "$jobs" --target "${tests[@]}" tst_pictureroads ORVI ovUDPClient \
    ovDirectoryWatcher

cd "$root/build-tsan"
status=0
# CTest sets each test's TSAN_OPTIONS (the suppressions, exit code 66 on a report).
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" -R "^($(IFS='|'; echo "${tests[*]}"))\$" || status=1
# The same environment CTest gives it (tests/CMakeLists.txt), for the functions named.
QT_QPA_PLATFORM=offscreen QTEST_FUNCTION_TIMEOUT=3600000 ORVI_TEST_SOURCE_DIR="$root/tests" \
    TSAN_OPTIONS="suppressions=$root/tests/support/tsan.supp:exitcode=66:second_deadlock_stack=1:print_suppressions=0" \
    bin/tst_pictureroads "${roads[@]}" || status=1
exit $status
