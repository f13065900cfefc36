// The page painter of the inspection report: cover page, then one section per image with its
// picture, status, calibration, measurement-tool table and void table. The preview, the
// printer and the PDF output all come through here.
#include "reports/ovWidget_ImageReport.h"

#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"
#include "reports/ovMTReportFormat.h"
#include "reports/ovReportWidgetManager.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLineEdit>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace {
// Point sizes turn into pixels through the resolution of the device, while the rows and offsets
// below are fixed pixel counts. At 96 dpi a 9 point font is 12 pixels high and fits a 15 pixel
// row; at a higher resolution the text would grow and the row would not.
QFont pageFont(int points, bool bold = false)
{
    QFont font(QStringLiteral("Cambria"), points, bold ? 75 : QFont::Normal, false);
    return font;
}

QPen makePen(const QColor& colour, int width)
{
    return QPen(QBrush(colour), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// Six significant digits, not six decimals: 0.01234567 gives 0.0123457, and 1234567 switches to
// 1.23457e+06.
QString number6(double v)
{
    return QString::number(v, 'g', 6);
}

QList<int> columnWidths(const QList<double>& ratios, int pageWidth)
{
    QList<int> widths;
    // Without this return an empty ratio list would divide by zero below.
    if (ratios.isEmpty())
        return widths;
    // A ratio is a multiple of an equal share of the page, not a fraction of the whole. With a
    // page 700 wide and four ratios, the share is 175, so a ratio of 1.5 gives 262 after
    // truncation.
    const int unit = pageWidth / ratios.size();
    for (double f : ratios)
        widths << int(f * unit);
    return widths;
}

// One table on the pages: columns, header drawing, page breaks.
struct Table
{
    // The table borrows the caller's painter and device, so it must not outlive them. The running
    // height y stays with the caller and is passed by reference to the methods that move it.
    QPainter& p;
    QPagedPaintDevice* printer;
    int W;
    QStringList titles;
    QList<int> widths;
    int breakAt;   // y from which a row goes to the next page
    int titleBase; // baseline of the image name on a continued page
    int restartY;
    QString imageName;
    bool headerDue = true;

    int widthOf(int k, int x) const
    {
        // The last column takes whatever is left up to the right edge, so truncated widths leave
        // no gap and its own ratio is not used. x must therefore be the sum of the widths before
        // column k. A title without a ratio gets width 0.
        if (k == titles.size() - 1)
            return W - x;
        return k < widths.size() ? widths[k] : 0;
    }

    void breakIfNeeded(int& y)
    {
        // Only the top of the row is tested, not its height. With H = 1000 and breakAt = 970, a
        // row due at y = 969 is still drawn on this page and one due at 970 moves to the next.
        if (y < breakAt)
            return;
        printer->newPage();
        p.setFont(pageFont(20));
        const int tw = QFontMetrics(p.font()).horizontalAdvance(imageName);
        p.drawText(int((W - tw) * 0.5), titleBase, imageName);
        y = restartY;
        // Makes the next header() call repeat the titles on the new page, which is why callers
        // break first and ask for the header afterwards. The 20 point font set here also stays on
        // the painter, so the row font has to be set after both calls.
        headerDue = true;
    }

    void header(int& y, const QPen& body)
    {
        // Callers ask for the header before each row, and only the first request on a page draws
        // it. A table without rows thus shows no header at all.
        if (!headerDue)
            return;
        headerDue = false;
        p.setPen(body);
        p.setFont(pageFont(9, true));
        p.drawLine(0, y, W, y);
        p.drawLine(0, y + 15, W, y + 15);
        int x = 0;
        for (int k = 0; k < titles.size(); ++k)
        {
            const int w = widthOf(k, x);
            p.drawLine(x, y, x, y + 15);
            p.drawText(QRect(x, y, w, 15), Qt::AlignHCenter | Qt::AlignVCenter, titles[k]);
            x += w;
        }
        p.drawLine(W, y, W, y + 15);
        y += 15;
    }

    // Draws the texts and the vertical lines only; the caller draws the horizontal ones. A
    // statusPos of -1 matches no column, so the whole row keeps the body pen. lastFlags reaches
    // just the last column, the one that may wrap.
    void cells(const QStringList& texts, int y, int h, int statusPos, const QPen& body, const QPen& statusPen,
               int lastFlags)
    {
        int x = 0;
        for (int k = 0; k < titles.size(); ++k)
        {
            const int w = widthOf(k, x);
            p.setPen(body);
            p.drawLine(x, y, x, y + h);
            p.setPen(k == statusPos ? statusPen : body);
            const int flags = Qt::AlignHCenter | Qt::AlignVCenter | (k == titles.size() - 1 ? lastFlags : 0);
            // value() gives an empty text when the row has fewer texts than there are titles, so
            // short rows still get all their cell borders.
            p.drawText(QRect(x, y, w, h), flags, texts.value(k));
            p.setPen(body);
            x += w;
        }
        p.drawLine(W, y, W, y + h);
    }
};
} // namespace

QList<ovMTBase*> ovWidget_ImageReport::sortedTools(const ovImage* image) const
{
    // A copy: painting must not reorder the image's own list, which later exports and the
    // template writer follow.
    QList<ovMTBase*> tools = image->measurementTools();
    // The stable sort keeps tools with equal ids in the order of the image's list, so repeated
    // reports come out alike.
    std::stable_sort(tools.begin(), tools.end(),
                     [](const ovMTBase* a, const ovMTBase* b) { return a->id() < b->id(); });
    return tools;
}

// Reads the form's widgets, so it has to run on the window's thread. The result holds plain values
// that paintPages can use without the panel.
ovReportPages ovWidget_ImageReport::pagesHead(bool cover) const
{
    ovMTReportFormat* format = ovReportWidgetManager::instance()->mtReportFormat();
    ovReportPages pages;
    pages.cover = cover;
    if (cover)
    {
        pages.company = le_coverCompany->text();
        pages.title = le_coverTitle->text();
        pages.subtitle = le_coverSubtitle->text();
        pages.author = le_coverName->text();
        pages.date = le_coverDate->text();
        pages.description = te_coverDescription->toPlainText();
    }
    pages.withPictures = format->isImageIncluded();
    pages.withVoids = format->isVoidTableIncluded();
    pages.toolRatios = format->mtColumnRatios();
    pages.voidRatios = format->voidColumnRatios();
    pages.colours = ovMTReportFormat::statusColors();
    pages.toolStatusColumn = format->mtStatusColumn();
    pages.voidStatusColumn = format->voidStatusColumn();
    pages.voidStatusOption = format->isMTStatusChecked();
    return pages;
}

ovReportPages::Image ovWidget_ImageReport::pageOf(ovImage* image, const QPixmap& pixmap, const QImage& picture) const
{
    ovMTReportFormat* format = ovReportWidgetManager::instance()->mtReportFormat();
    ovReportPages::Image page;
    page.name = image->name();
    page.pixmap = pixmap;
    page.picture = picture;
    if (image->isInspected())
    {
        page.overviewColour = image->isNG() ? QColor(255, 0, 0) : QColor(0, 128, 0);
        page.overview = tr("Overview   --- Image is %1").arg(image->isNG() ? tr("NG") : tr("GOOD"));
    }
    else
    {
        page.overviewColour = QColor(0, 128, 0);
        page.overview = tr("Overview   --- Image is NOT Inspected");
    }
    const QString unitShort = image->isCalibrated() ? image->caliTargetUnitShort() : QStringLiteral("px");
    QString calibration =
        image->isCalibrated()
            ? tr("Calibration : 1 pixel = %1 %2.").arg(number6(image->calibratedLength(1.0)), image->caliTargetUnit())
            : tr("Calibration : NOT calibrated.");
    // An empty matrix is reported as 0 channels rather than asked for its type.
    const int channels = image->originalMat().empty() ? 0 : image->originalMat().channels();
    // The four texts go in with one call, so a percent sign in a unit name is not taken for a
    // placeholder; the two numbers then fill %5 and %6.
    calibration += tr(" | width=%1%2, height=%3%4, %5bit, %6channel")
                       .arg(number6(image->calibratedLength(image->width())), unitShort,
                            number6(image->calibratedLength(image->height())), unitShort)
                       .arg(image->bitDepth())
                       .arg(channels);
    page.summary = tr("Total ROI number : %1 | %2").arg(image->measurementTools().size()).arg(calibration);

    const QList<ovMTBase*> tools = sortedTools(image);
    page.hasTools = !tools.isEmpty();
    // The titles and both row lists stay empty here; paintPages looks at hasTools and skips both
    // tables.
    if (!page.hasTools)
        return page;
    page.toolTitles = format->mtHeaderTitles(image);
    for (ovMTBase* tool : tools)
    {
        ovReportPages::ToolRow row;
        row.texts = format->mtRowTexts(tool, &row.status);
        page.tools << row;
    }
    if (format->isVoidTableIncluded())
    {
        page.voidTitles = format->voidHeaderTitles(image);
        // Adds one entry per tool, even when the tool has no void rows, in the same id order as
        // the measurement table.
        for (ovMTBase* tool : tools)
        {
            ovReportPages::VoidRows rows;
            rows.rows = format->voidRows(tool);
            // The flags of the rows just made.
            rows.flags = format->voidStatusFlags();
            page.voids << rows;
        }
    }
    return page;
}

void ovWidget_ImageReport::slotPrintPreview(QPrinter* printer)
{
    if (m_images.isEmpty() || !printer)
        return;
    ovReportPages pages = pagesHead(gb_coverPage->isChecked());
    // Pictures are matched to images by index. An image beyond the end of the snapshot list gets a
    // null pixmap, and its page is painted without a picture.
    for (int i = 0; i < m_images.size(); ++i)
        pages.images << pageOf(m_images[i], i < m_snapshots.size() ? m_snapshots[i] : QPixmap(), QImage());
    paintPages(printer, printer->pageLayout().paintRectPixels(printer->resolution()), pages);
}

// One painter stays open over the whole document and newPage() is called on the device between
// pages. It works from its arguments alone, which lets it run beside the window, provided the
// images carry a QImage: a QPixmap belongs to the window's thread.
bool ovWidget_ImageReport::paintPages(QPagedPaintDevice* printer, const QRect& page, const ovReportPages& pages)
{
    if (pages.images.isEmpty() || !printer)
        return false;
    const bool withPictures = pages.withPictures;
    const bool withVoids = pages.withVoids;

    QPainter p;
    if (!p.begin(printer))
        return false;
    const int X0 = 0; // painter coordinates start at the printable area's left edge
    const int W = page.width();
    const int H = page.height();

    const QPen body = makePen(Qt::black, 1);
    const QPen rule = makePen(QColor(0, 128, 128), 2);

    if (pages.cover)
    {
        const int flags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWrapAnywhere;
        auto box = [&](int points, int y, int wanted, const QString& text) {
            p.setFont(pageFont(points));
            const int L = QFontMetrics(p.font()).lineSpacing();
            // The height is cut to whole lines: 200 wanted pixels with a line spacing of 19 give
            // 10 lines, 190 pixels.
            p.drawText(QRect(20, y, W - 40, L * (wanted / L)), flags, text);
        };
        p.setPen(QPen(Qt::black));
        box(12, 50, 200, pages.company);
        box(36, 300, 60, pages.title);
        p.setPen(rule);
        p.drawLine(X0, 370, W, 370);
        p.setPen(body);
        // The subtitle's font must be set before it is measured, because y1 places the subtitle
        // one line height below the rule. With a height of 34, y1 is 404, the author starts at 504
        // and the date at 524.
        p.setFont(pageFont(22));
        const int y1 = 370 + QFontMetrics(p.font()).height();
        box(22, y1, 100, pages.subtitle);
        const int y2 = y1 + 100;
        box(12, y2, 20, pages.author);
        const int y3 = y2 + 20;
        box(12, y3, 20, pages.date);
        box(10, H - 200, 200, pages.description);
        printer->newPage();
    }

    const QList<int> mtWidths = columnWidths(pages.toolRatios, W);
    const QList<int> voidWidths = columnWidths(pages.voidRatios, W);
    const QList<QColor>& colours = pages.colours;

    for (int i = 0; i < pages.images.size(); ++i)
    {
        const ovReportPages::Image& image = pages.images[i];
        p.setPen(QPen(Qt::black));
        p.setFont(pageFont(18));
        QFontMetrics fm(p.font());
        p.drawText(int((W - fm.horizontalAdvance(image.name)) * 0.5), 20, image.name);
        int y = fm.height() + 25;

        if (withPictures && !image.pixmap.isNull())
        {
            QPixmap pic = image.pixmap;
            if (pic.width() > W || pic.height() > H)
            {
                // Takes the smaller of the two scale factors so that the picture fits both ways,
                // its height limited to H / 1.2 to leave room for the texts. On a 700 by 1000
                // page, a 1400 by 1000 picture compares 0.5 with 0.83 and becomes 700 by 500. A
                // picture within the page size is not scaled.
                if (double(W) / pic.width() < (H / 1.2) / pic.height())
                    pic = pic.scaledToWidth(W, Qt::SmoothTransformation);
                else
                    pic = pic.scaledToHeight(int(H / 1.2), Qt::SmoothTransformation);
            }
            p.drawPixmap(QRect(int((W - pic.width()) * 0.5), y, pic.width(), pic.height()), pic);
            y += pic.height() + 30;
        }
        else if (withPictures && !image.picture.isNull())
        {
            QImage pic = image.picture;
            if (pic.width() > W || pic.height() > H)
            {
                if (double(W) / pic.width() < (H / 1.2) / pic.height())
                    pic = pic.scaledToWidth(W, Qt::SmoothTransformation);
                else
                    pic = pic.scaledToHeight(int(H / 1.2), Qt::SmoothTransformation);
            }
            p.drawImage(QRect(int((W - pic.width()) * 0.5), y, pic.width(), pic.height()), pic);
            y += pic.height() + 30;
        }

        p.setFont(pageFont(15));
        p.setPen(makePen(image.overviewColour, 15));
        p.drawText(0, y, image.overview);
        p.setPen(rule);
        p.drawLine(0, y + 8, W, y + 8);
        y += 23;

        p.setPen(body);
        p.setFont(pageFont(11));
        p.drawText(0, y, image.summary);

        if (image.hasTools)
        {
            // The choice follows the report option, not whether this image had a picture: with
            // pictures the tables start on a fresh page, without them they follow 30 pixels below
            // the summary.
            if (withPictures)
            {
                printer->newPage();
                y = 30;
            }
            else
            {
                y += 30;
            }
            p.setFont(pageFont(18));
            p.setPen(body);
            p.drawText(0, y, tr("Measurement Tools"));
            p.setPen(rule);
            p.drawLine(0, y + 5, W, y + 5);
            y += 15;
            p.setPen(body);

            Table table{p, printer, W, image.toolTitles, mtWidths, H - 30, 30, 60, image.name};
            int lastX = 0;
            // Adds up all columns but the last, which gives the last one's left edge and so the
            // width its text may use before wrapping.
            for (int k = 0; k + 1 < table.titles.size(); ++k)
                lastX += table.widthOf(k, lastX);
            const int extended = W - lastX;
            const int statusPos = pages.toolStatusColumn;
            for (const ovReportPages::ToolRow& row : image.tools)
            {
                table.breakIfNeeded(y);
                table.header(y, body);
                const QStringList& texts = row.texts;
                p.setFont(pageFont(8));
                int h = 15;
                if (!table.titles.isEmpty() && extended > 0)
                {
                    const int tw = QFontMetrics(p.font()).horizontalAdvance(texts.value(table.titles.size() - 1));
                    // The row grows by whole lines with the last cell's text: 250 pixels of text
                    // in a 100 pixel column need 3 lines, so h is 45. The guard on extended keeps
                    // the division away from zero.
                    if (tw > extended)
                        h = 15 * int(std::ceil(double(tw) / extended));
                }
                p.setPen(body);
                p.drawLine(0, y, W, y);
                // A status outside the colour list is drawn in black.
                table.cells(texts, y, h, statusPos, body, makePen(colours.value(row.status, Qt::black), 1),
                            Qt::TextWordWrap);
                p.drawLine(0, y + h, W, y + h);
                y += h;
            }
        }

        if (withVoids && image.hasTools)
        {
            if (y >= H - 30)
            {
                printer->newPage();
                y = 30;
            }
            y += 100;
            p.setFont(pageFont(20));
            // The heading must not stand alone at the foot of a page. With H = 1000 and a font
            // height of 31 the limit is 899: a table ending at y = 820 puts the heading at 920, so
            // it moves to a new page.
            if (y >= H - 20 - QFontMetrics(p.font()).height() - 50)
            {
                printer->newPage();
                y = 20;
            }
            p.setPen(body);
            p.drawText(0, y, tr("Image Defects"));
            p.setPen(rule);
            p.drawLine(0, y + 10, W, y + 10);
            y += 30;
            p.setPen(body);

            Table table{p, printer, W, image.voidTitles, voidWidths, H - 20, 20, 50, image.name};
            const int statusPos = pages.voidStatusColumn;
            const bool statusOption = pages.voidStatusOption;
            for (const ovReportPages::VoidRows& tool : image.voids)
            {
                const QList<QStringList>& rows = tool.rows;
                const QList<int>& flags = tool.flags;
                for (int r = 0; r < rows.size(); ++r)
                {
                    table.breakIfNeeded(y);
                    table.header(y, body);
                    p.setFont(pageFont(9));
                    p.setPen(body);
                    p.drawLine(0, y, W, y);
                    p.drawLine(0, y + 15, W, y + 15);
                    QPen statusPen = body;
                    // Flag 0 takes the first colour whatever the option says. Other rows, and rows
                    // without a flag, take the second colour when the option is on and the body
                    // pen otherwise.
                    if (r < flags.size() && flags[r] == 0)
                        statusPen = makePen(colours.value(0), 1);
                    else if (statusOption)
                        statusPen = makePen(colours.value(1), 1);
                    table.cells(rows[r], y, 15, statusPos, body, statusPen, 0);
                    y += 15;
                }
            }
        }

        // No page is started after the last image, which would leave a blank sheet at the end.
        if (i + 1 < pages.images.size())
            printer->newPage();
    }
    p.end();
    return true;
}
