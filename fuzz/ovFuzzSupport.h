// Shared set-up of the fuzz targets: a headless application with an isolated home (so no
// target ever touches the real settings), quiet logging, and scratch files.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace ovFuzz {
// Builds the application once (offscreen platform, Qt's test paths, a temporary home that is
// removed at exit), gives the image manager peers that answer every box and dialog at once
// (a modal box would stop the fuzzer), and silences the debug output, which would only slow
// the fuzzer down.
void start();

// The memory guard the targets run under, in MiB: the image manager's guard is set to it, and
// an input that makes the process grow past it fails the run (the replay measures the peak
// resident memory of each input; libFuzzer is given it as -malloc_limit_mb and, with what the
// instrumented process takes before any input, as -rss_limit_mb).
constexpr int kGuardMB = 256;
constexpr int kBaselineMB = 512;

// What the replay lets one input add to the peak resident memory: the guard, unless a target's
// own reader is bounded otherwise (it sets this before its first input).
inline int inputLimitMB = kGuardMB;

// A scratch folder below the temporary home, the same for the whole run.
QString scratchDir();

// Writes bytes to a file of that name in the scratch folder and returns its path.
QString writeScratch(const QString& name, const QByteArray& bytes);

// The input as a byte array (copied, so Qt never reads past the fuzzer's buffer).
inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size));
}
} // namespace ovFuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
