// The page set-up of the report and print panels: the set-up dialog on a copy of the panel's
// printer, whose choices reach the printer and the preview only when the dialog is accepted.
#pragma once

class QPrinter;
class QPrintPreviewWidget;
class QString;
class QWidget;

namespace ovReportPageSetup {
void run(QWidget* parent, QPrinter* printer, QPrintPreviewWidget* preview, const QString& printerName);
} // namespace ovReportPageSetup
