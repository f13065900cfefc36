// Workbooks handed to the report integrator: the .xlsx reader over the archive, its parts and
// their XML, within the bounds it takes from the file's size; then what the integrator does with
// each sheet it lets through (formulas moved to another block, picture headers).
#include "ovFuzzSupport.h"

#include "reports/ovXlsxSheetReader.h"

#include <QFile>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ovFuzz::start();
    // The reader's own bounds let even a small workbook hold a quarter of a million cells and
    // millions of merged cells, a few hundred MB once read: bounded by the reader, not by the
    // image guard.
    ovFuzz::inputLimitMB = 512;
    static quint64 count = 0;
    const QString path = ovFuzz::writeScratch(QStringLiteral("report-%1.xlsx").arg(++count), ovFuzz::bytes(data, size));
    ovXlsxSheet sheet;
    QString error;
    if (ovReadXlsxFirstSheet(path, sheet, error))
    {
        for (const ovXlsxCell& cell : qAsConst(sheet.cells))
        {
            if (cell.style < 0 || cell.style >= sheet.styles.size())
                std::abort(); // every cell names a format of the sheet
            if (!cell.formula.isEmpty())
                (void)ovShiftFormula(cell.formula, 1000, 0);
        }
        for (const ovXlsxPicture& picture : qAsConst(sheet.pictures))
        {
            int width = 0, height = 0;
            (void)ovPictureHeaderSize(picture.bytes, width, height);
        }
    }
    else if (error.isEmpty())
        std::abort(); // a refusal always says why
    QFile::remove(path);
    return 0;
}
