// The pixel preview: the magnified region, the centre colour text, the row and column profiles
// (also over a flat area, where nothing stale may stay), the empty preview near the edge, and
// the opacity while Alt is held; the scenes create this preview once it is installed.
#include "ovTestSupport.h"

#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <functional>

#include "docks/ovWidget_PixelPreview.h"

namespace {
// Builds the 15 by 15 source region by asking the function for each pixel's colour; the centre
// pixel is (7, 7). It returns a QPixmap, which needs the running GUI application, so call it only
// from inside a test.
QPixmap region(const std::function<QColor(int x, int y)>& colour)
{
    QImage image(15, 15, QImage::Format_RGB32);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x)
            image.setPixelColor(x, y, colour(x, y));
    return QPixmap::fromImage(image);
}
} // namespace

class tst_pixelpreview : public QObject
{
    Q_OBJECT
private slots:
    void magnifiesAndNamesCentre();
    void edgeProfileSteps();
    void flatAreaLeavesNothingStale();
    void nullRegionEmpties();
    void opacityPainted();
    void installedForScenes();
};

void tst_pixelpreview::magnifiesAndNamesCentre()
{
    ovWidget_PixelPreview preview;
    preview.setPreviewPixmap(
        region([](int x, int y) { return x == 7 && y == 7 ? QColor(255, 0, 0) : QColor(9, 9, 9); }));
    // 15 source pixels at 11 screen pixels each give 165.
    QCOMPARE(preview.magnified().size(), QSize(165, 165));
    QCOMPARE(preview.colourText(), QStringLiteral("RGB:(255,0,0)"));
    // The bounds exceed the magnified image by 20 in width, where the column profile runs, and by
    // 40 in height.
    QCOMPARE(preview.boundingRect(), QRectF(0, 0, 185, 205));
    QVERIFY(preview.flags() & QGraphicsItem::ItemIsFocusable);
}

// A profile has 165 points, 11 for each source pixel, plus one end point on the base line at
// either side, hence 167. In the centre row the source pixels 0 to 7 are black, so points 1 to 88
// are dark and point 89 is the first bright one.
void tst_pixelpreview::edgeProfileSteps()
{
    ovWidget_PixelPreview preview;
    // Bright right of the centre pixel, and below it in the centre column.
    preview.setPreviewPixmap(
        region([](int x, int y) { return x > 7 || (x == 7 && y >= 8) ? QColor(Qt::white) : QColor(Qt::black); }));
    const QPolygonF row = preview.rowProfile();
    QCOMPARE(row.size(), 167);
    QCOMPARE(row.first(), QPointF(0, 20));
    QCOMPARE(row.last(), QPointF(165, 20));
    QCOMPARE(row.at(1).y(), 18.0);      // darkest
    QCOMPARE(row.at(1 + 87).y(), 18.0); // the last of the eighth source pixel's 11 points
    QCOMPARE(row.at(1 + 88).y(), 2.0);  // brightest
    // The column profile is turned by a quarter: its base line is x = 165 and brightness moves
    // points to the right, from 2 for the darkest to 18 for the brightest.
    const QPolygonF column = preview.columnProfile();
    QCOMPARE(column.size(), 167);
    QCOMPARE(column.first(), QPointF(165, 20));
    QCOMPARE(column.at(1 + 87).x(), 165.0 + 2.0);
    QCOMPARE(column.at(1 + 88).x(), 165.0 + 18.0);
}

// With equal values there is no range to scale by, so the points are expected at 10, midway
// between 18 and 2. The first region has an edge, so its profile would differ visibly if it were
// kept.
void tst_pixelpreview::flatAreaLeavesNothingStale()
{
    ovWidget_PixelPreview preview;
    preview.setPreviewPixmap(region([](int x, int) { return x < 7 ? QColor(Qt::black) : QColor(Qt::white); }));
    const QPolygonF before = preview.rowProfile();
    preview.setPreviewPixmap(region([](int, int) { return QColor(80, 80, 80); }));
    QCOMPARE(preview.colourText(), QStringLiteral("RGB:(80,80,80)"));
    const QPolygonF flat = preview.rowProfile();
    QVERIFY(flat != before);
    QCOMPARE(flat.size(), 167);
    // Leaves out the first and last points, which are the ends on the base line.
    for (int i = 1; i < flat.size() - 1; ++i)
        QCOMPARE(flat.at(i).y(), 10.0);
}

void tst_pixelpreview::nullRegionEmpties()
{
    ovWidget_PixelPreview preview;
    // Fills the preview first, so the empty results below come from the null pixmap and not from a
    // fresh object.
    preview.setPreviewPixmap(region([](int, int) { return QColor(1, 2, 3); }));
    preview.setPreviewPixmap(QPixmap());
    QVERIFY(preview.boundingRect().isEmpty());
    QVERIFY(preview.rowProfile().isEmpty());
    QCOMPARE(preview.colourText(), QStringLiteral("RGB:(0,0,0)"));
    QImage canvas(50, 50, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    // The tests call paint directly with a null option and widget, so paint has to work without
    // either.
    preview.paint(&painter, nullptr, nullptr);
    painter.end();
    // This point lies inside the bounds of a filled preview, so anything still drawn there would
    // show.
    QCOMPARE(canvas.pixel(10, 30), QColor(Qt::transparent).rgba());
}

void tst_pixelpreview::opacityPainted()
{
    ovWidget_PixelPreview preview;
    preview.setPreviewPixmap(region([](int, int) { return QColor(Qt::white); }));
    preview.setPreviewOpacity(0.3);
    QImage canvas(200, 220, QImage::Format_ARGB32);
    // An opaque black ground makes the result depend on the opacity alone: 0.3 of 255 is about 77,
    // and the limits of 60 and 100 leave room for rounding.
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    preview.paint(&painter, nullptr, nullptr);
    painter.end();
    // White at 30 % over black.
    const int grey = qRed(canvas.pixel(40, 60));
    QVERIFY2(grey > 60 && grey < 100, qPrintable(QString::number(grey)));
}

void tst_pixelpreview::installedForScenes()
{
    ovWidget_PixelPreview::install();
    ovPixelPreviewBase* item = ovPixelPreviewBase::create();
    // The cast proves that the base class's create built the installed type and not some other
    // preview.
    QVERIFY(dynamic_cast<ovWidget_PixelPreview*>(item));
    delete item;
    // The factory outlives this test, so it is reset here; the created item belongs to the caller
    // and is deleted above.
    ovPixelPreviewBase::setFactory(nullptr);
}

OV_TEST_MAIN(tst_pixelpreview)
#include "tst_pixelpreview.moc"
