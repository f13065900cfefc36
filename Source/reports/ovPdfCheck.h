#pragma once

#include <QString>

// Whether the PDF file at `path` was written to its end. The PDF output writes straight into its
// file and ignores failed writes (a full disk, a size limit): a file cut short still has its
// first pages, so its size says nothing. A whole file ends with "%%EOF" after a "startxref" that
// points at its cross-reference table, and every object the table lists starts where the table
// says; a file cut anywhere, or with a hole where a write failed, fails one of these.
bool ovPdfIsWhole(const QString& path);
