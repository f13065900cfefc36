// The page set-up of the report and print panels: the set-up dialog on a copy of the panel's
// printer, whose choices reach the printer and the preview only when the dialog is accepted.
#pragma once

class QPrinter;
class QPrintPreviewWidget;
class QString;
class QWidget;

namespace ovReportPageSetup {
void run(QWidget* parent, QPrinter* printer, QPrintPreviewWidget* preview, const QString& printerName);

// Prints the preview's pages on the printer. Without a printer installed the user is told and
// nothing is written: the printer would otherwise fall back to PDF output, into the file an
// earlier PDF output named.
bool print(QWidget* parent, QPrinter* printer, QPrintPreviewWidget* preview);
} // namespace ovReportPageSetup
