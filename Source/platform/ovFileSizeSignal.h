#pragma once

// A write past the process's file-size limit (`ulimit -f`) ends the process with SIGXFSZ unless
// the signal is ignored. Ignored, such a write fails with EFBIG as one on a full disk fails, and
// every writer of ours already handles that: the save is reported as failed and the previous
// file stays (QSaveFile, the settings and INI stores, SQLite's journal). Each program calls this
// first thing in main().
void ovIgnoreFileSizeSignal();
