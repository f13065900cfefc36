/*
 * Carries page settings between a print preview and its printer, and prints the preview. In run,
 * margins, paper size and paper source come from the printer but the orientation from the preview;
 * they go into a temporary printer that the dialog edits, and return to the same two places on
 * acceptance. In print, output is first switched to the native printer format, and the pages go
 * out only if that switch held.
 */
#include "reports/ovReportPageSetup.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>

namespace ovReportPageSetup {
void run(QWidget* parent, QPrinter* printer, QPrintPreviewWidget* preview, const QString& printerName)
{
    QPrinter temp(QPrinter::ScreenResolution);
    temp.setPrinterName(printerName);
    temp.setPageOrientation(preview->orientation() == QPrinter::Landscape ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait);
    temp.setPageMargins(printer->pageLayout().margins(QPageLayout::Millimeter), QPageLayout::Millimeter);
    temp.setPageSize(printer->pageLayout().pageSize());
    temp.setPaperSource(printer->paperSource());
    QPageSetupDialog dialog(&temp, parent);
    dialog.setContentsMargins(preview->contentsMargins());
    if (dialog.exec() != QDialog::Accepted)
        return;
    printer->setPageMargins(temp.pageLayout().margins(QPageLayout::Millimeter), QPageLayout::Millimeter);
    printer->setPageSize(temp.pageLayout().pageSize());
    printer->setPaperSource(temp.paperSource());
    preview->setOrientation(temp.pageLayout().orientation() == QPageLayout::Landscape ? QPrinter::Landscape
                                                                                      : QPrinter::Portrait);
    // Comes last, so that the pages are laid out with the margins and paper size just given to the
    // printer.
    preview->updatePreview();
}

bool print(QWidget* parent, QPrinter* printer, QPrintPreviewWidget* preview)
{
    // A file named by an earlier PDF output is never the printer's target.
    printer->setOutputFileName(QString());
    printer->setOutputFormat(QPrinter::NativeFormat);
    // The format is read back because asking for native output does not guarantee it.
    if (printer->outputFormat() != QPrinter::NativeFormat || QPrinterInfo::availablePrinterNames().isEmpty())
    {
        QMessageBox::information(
            parent, QCoreApplication::translate("ovReportPageSetup", "Print"),
            QCoreApplication::translate("ovReportPageSetup", "No printer is installed: nothing was printed."));
        return false;
    }
    preview->print();
    return true;
}
} // namespace ovReportPageSetup
