// How tools look: the information text, handles only while selected, handle and pen sizes
// that stay the same on screen at any zoom, annotation texts with their leaders, and the
// overlay items (grid, image layer).

#include "ovTestSupport.h"

#include "image/ovImage.h"
#include "image/ovPixmapItem_Image.h"
#include "mtTestTools.h"
#include "mtbase/VAnnotationTextItem2.h"
#include "mtbase/ovHelper_GridLines.h"
#include "mtbase/ovHelper_ImageLayer.h"
#include "mtbase/ovMTBase.h"
#include "mtbase/ovTextItem_Annotation.h"

#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QPainter>

namespace {
// Source and target rectangle are the same, so one scene unit becomes one pixel and the tests can
// use scene coordinates as pixel positions. Any zoom therefore comes from the items' own scale.
QImage render(QGraphicsScene& scene, const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage holds undefined memory. After the black fill a coloured pixel can only come
    // from the scene.
    image.fill(Qt::black);
    QPainter painter(&image);
    scene.render(&painter, QRectF(QPointF(0, 0), size), QRectF(QPointF(0, 0), size));
    return image;
}

// Pixels of the handle fill (pure green) inside a square around a screen position.
int greenPixels(const QImage& image, QPoint center, int reach)
{
    int count = 0;
    // Both ends are included: a reach of 7 looks at 15 x 15 pixels.
    for (int y = center.y() - reach; y <= center.y() + reach; ++y)
    {
        for (int x = center.x() - reach; x <= center.x() + reach; ++x)
        {
            // With the centre at (10, 10) and a reach of 12 the square starts at -2, outside the
            // picture.
            if (!image.rect().contains(x, y))
                continue;
            const QColor c = image.pixelColor(x, y);
            if (c.green() > 200 && c.red() < 60 && c.blue() < 60)
                ++count;
        }
    }
    return count;
}

// The mask drops the alpha byte; without it opaque black, 0xFF000000, would count as well.
int nonBlackPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0)
                ++count;
    return count;
}

// QRect::bottom() is top + height - 1, so the loops cover exactly the area: QRect(0, 0, 40, 40)
// visits rows 0 to 39. Pure green has the grey value 127 and counts as bright too.
int brightPixels(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.rect().contains(x, y) && qGray(image.pixel(x, y)) > 100)
                ++count;
    return count;
}

// A scene with a black image at the given zoom and one finished TestRect at (10, 10).
struct Fixture
{
    ovImage image{mtTest::greyImage(60, 80, 0), QStringLiteral("img")};
    QGraphicsScene scene;
    TestRect* tool = new TestRect;

    explicit Fixture(double zoom)
    {
        ovPixmapItem_Image* item = image.existingPixmapItem();
        // The tool becomes a child of this item and inherits the scale, while its own coordinates
        // stay image pixels: at zoom 4 the corner (10, 10) shows up at (40, 40).
        item->setScale(zoom);
        scene.addItem(item);
        tool->setupAt(QPointF(10, 10));
        tool->setImage(&image);
        tool->setParentItem(item);
        tool->setFinished();
        // The texts are switched off, and the annotations hidden below, so that they add no pixels
        // to the counts. A test about text switches the name on again.
        tool->setShowInfoId(false, false);
        tool->setShowInfoName(false, false);
        image.measurementTools().append(tool);
        for (ovTextItem_Annotation* a : tool->annotations())
            a->hide();
    }
    // Members are destroyed in reverse order, the scene before the image, and a scene deletes the
    // items it still holds. The pixmap item has to be out of it by then.
    ~Fixture() { scene.removeItem(image.existingPixmapItem()); }
};
} // namespace

// The tests render into an image in memory and count pixels against ranges instead of comparing
// stored pictures, so small differences in font or edge smoothing do not matter.
class tst_mtpainting : public QObject
{
    Q_OBJECT

private slots:
    void infoText_data()
    {
        QTest::addColumn<int>("usage");
        QTest::addColumn<bool>("showId");
        QTest::addColumn<bool>("showName");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("text");
        QTest::newRow("id name mask") << 0x002 << true << true << ""
                                      << "[3] Ball [mask]";
        // The row "pcb" shows that 0x020 alone gives no mask text, so here it must come from 0x004
        // and survive the combination.
        QTest::newRow("mask void combined") << (0x004 | 0x020) << true << false << ""
                                            << "[3] [mask]";
        QTest::newRow("segmented") << 0x008 << false << false << ""
                                   << "[mask]";
        // The parts bring their own trailing space, which stays when no mask text follows. The
        // comparison is exact, so the space belongs to the expected text.
        QTest::newRow("void roi") << 0x001 << true << true << ""
                                  << "[3] Ball ";
        QTest::newRow("pcb") << 0x020 << false << true << "+x"
                             << "Ball +x";
    }

    void infoText()
    {
        QFETCH(int, usage);
        QFETCH(bool, showId);
        QFETCH(bool, showName);
        QFETCH(QString, extra);
        QFETCH(QString, text);
        TestRect tool;
        tool.setId(3);
        tool.setName(QStringLiteral("Ball"));
        tool.setUsage(usage);
        tool.setShowInfoId(showId, false);
        tool.setShowInfoName(showName, false);
        if (!extra.isEmpty())
            tool.setProperty("AdditionalShowInfo", extra);
        QCOMPARE(tool.infoText(), text);
    }

    void handlesOnlyWhenSelected()
    {
        Fixture f(1.0);
        const QImage unselected = render(f.scene, QSize(80, 60));
        // The tool is finished but not selected: not one green pixel may lie around its first
        // corner.
        QCOMPARE(greenPixels(unselected, QPoint(10, 10), 7), 0);
        // A plain point stays visible without selection.
        f.tool->addPoint(QPointF(60, 45), ovMTPoint::Plain);
        f.tool->setSelected(true);
        const QImage selected = render(f.scene, QSize(80, 60));
        // A full handle of radius 5 covers about 78 pixels; 40 leaves room for smoothed edges.
        QVERIFY(greenPixels(selected, QPoint(10, 10), 7) > 40);
        f.tool->setSelected(false);
        QVERIFY(greenPixels(render(f.scene, QSize(80, 60)), QPoint(60, 45), 7) > 40);
    }

    // At zoom 4 a handle that scaled with the image would cover 16 times the area. The bounding
    // rectangle is in tool coordinates, so its margin shrinks instead: 8 screen pixels are 8 units
    // at zoom 1 and 2 units at zoom 4.
    void handleSizeIsConstantOnScreen()
    {
        int areas[2] = {0, 0};
        const double zooms[2] = {1.0, 4.0};
        for (int i = 0; i < 2; ++i)
        {
            Fixture f(zooms[i]);
            f.tool->setSelected(true);
            const int z = int(zooms[i]);
            // The picture grows with the zoom so that the whole 80 x 60 image stays in view.
            const QImage picture = render(f.scene, QSize(80 * z, 60 * z));
            areas[i] = greenPixels(picture, QPoint(10 * z, 10 * z), 12);
            // Radius 5 on screen: about 25 pi pixels with the ring of the pen.
            QVERIFY2(areas[i] > 50 && areas[i] < 110, qPrintable(QString::number(areas[i])));
            // Nothing green beyond the handle's radius.
            QCOMPARE(greenPixels(picture, QPoint(10 * z, 10 * z), 12) - greenPixels(picture, QPoint(10 * z, 10 * z), 7),
                     0);
            // The bounding rectangle grows by the picked radius on screen plus the pen.
            QCOMPARE(f.tool->boundingRect().left(), 10.0 - (8.0 / zooms[i] + f.tool->penWidth()));
        }
        // The circle falls differently on the pixel grid at the two zooms, so the counts may
        // differ slightly.
        QVERIFY(qAbs(areas[0] - areas[1]) < 12);
    }

    void nothingDrawnWithoutSelectableFlag()
    {
        Fixture f(1.0);
        f.tool->setSelected(true);
        f.tool->setShowInfoName(true, false);
        f.tool->setName(QStringLiteral("Visible"));
        // This first check proves that there is something to hide. The name is switched on as well
        // because Qt deselects an item that loses its selectable flag, which by itself would
        // already take the handles away.
        QVERIFY(nonBlackPixels(render(f.scene, QSize(80, 60))) > 0);
        f.tool->setFlags(QGraphicsItem::GraphicsItemFlags());
        QCOMPARE(nonBlackPixels(render(f.scene, QSize(80, 60))), 0);
    }

    void infoTextIsDrawnAboveTheVertexRectangle()
    {
        Fixture f(1.0);
        f.tool->setName(QStringLiteral("MMMM"));
        f.tool->setShowInfoName(true, false);
        const QImage picture = render(f.scene, QSize(80, 60));
        // The text's baseline is 5 pixels above the top edge (y = 10).
        QVERIFY(brightPixels(picture, QRect(10, 0, 40, 6)) > 10);
        // Rows 12 to 59 hold the inside of the tool and all below it; neither the name nor a green
        // handle may reach there.
        QCOMPARE(brightPixels(picture, QRect(0, 12, 80, 48)), 0);
    }

    void annotationTextLines()
    {
        QGraphicsScene scene;
        auto* tool = new TestRect;
        scene.addItem(tool);
        ovTextItem_Annotation* a = tool->addAnnotation(QString(), false);
        a->setDefaultTextColor(Qt::white);
        a->setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        a->setPlainText(QStringLiteral("A\n\nB"));
        a->setPos(0, 0);
        const QImage picture = render(scene, QSize(60, 80));
        const double h = QFontMetricsF(a->font()).height();
        // Line 1 and line 3 have ink, the empty line 2 keeps its place.
        QVERIFY(brightPixels(picture, QRect(0, 0, 30, int(h) + 1)) > 0);
        QCOMPARE(brightPixels(picture, QRect(0, int(h) + 4, 30, int(h) - 8)), 0);
        QVERIFY(brightPixels(picture, QRect(0, int(2 * h) + 1, 30, int(h) + 2)) > 0);
        QVERIFY(a->boundingRect().height() >= 3 * h);
        // Deleting an item also takes it out of its scene, so the scene does not delete it a
        // second time.
        delete tool;
    }

    void freeLabelLeader_data()
    {
        QTest::addColumn<QPointF>("anchor");
        QTest::addColumn<QPointF>("end");
        // Text box at (50, 50) with its own size w x h; ends given as fractions (0, 0.5, 1).
        QTest::newRow("level, left of text") << QPointF(10, 55) << QPointF(0, 0.5);
        // The anchor lies before the box in both directions, which selects a corner. Where it lies
        // within the box's extent in one direction, as y = 55 does in the row above, the middle of
        // that side is expected.
        QTest::newRow("above and left") << QPointF(10, 10) << QPointF(0, 0);
        QTest::newRow("below and right") << QPointF(500, 500) << QPointF(1, 1);
        QTest::newRow("above the middle") << QPointF(55, 10) << QPointF(0.5, 0);
    }

    void freeLabelLeader()
    {
        QFETCH(QPointF, anchor);
        QFETCH(QPointF, end);
        QGraphicsScene scene;
        auto* label = new VAnnotationTextItem2(nullptr);
        scene.addItem(label);
        label->setPlainText(QStringLiteral("a:50px"));
        label->setAnchor(anchor);
        label->setPosition(50, 50);
        const QSizeF size = label->boundingRect().size();
        const QLineF line = label->leader()->line();
        QCOMPARE(line.p1(), anchor);
        // The size depends on the font, so the expected end is computed from it: "above the
        // middle" ends at (50 + w / 2, 50).
        QCOMPARE(line.p2(), QPointF(50 + end.x() * size.width(), 50 + end.y() * size.height()));
        QCOMPARE(label->leader()->zValue(), 3000.0);
        label->setVisible(false);
        QVERIFY(!label->leader()->isVisible());
        // removeItem() hands the label back to the caller, who then has to delete it.
        scene.removeItem(label);
        delete label;
    }

    void gridDots()
    {
        ovHelper_GridLines grid;
        QVERIFY(grid.isOverlayItem());
        QVERIFY(!(grid.flags() & QGraphicsItem::ItemIsSelectable));
        grid.setAreaSize(1000, 760);
        grid.rebuildGrid();
        QCOMPARE(grid.boundingRect(), QRectF(0, 0, 1000, 760));
        // Sets count a line once, however many of its dots are seen.
        QSet<int> verticalX;
        QSet<int> horizontalY;
        for (const QPointF* dot : grid.dots())
        {
            if (int(dot->y()) % 5 == 0 && int(dot->x()) % 50 == 0)
                verticalX.insert(int(dot->x()));
            if ((int(dot->y()) - 5) % 50 == 0)
                horizontalY.insert(int(dot->y()));
        }
        // The expected positions fit a step of 50 with half the remainder as margin: 1000 leaves
        // 0, 760 leaves 10 and starts at 5, and the width of 30 further down starts at 15.
        QCOMPARE(verticalX.size(), 20);
        QVERIFY(horizontalY.contains(5) && horizontalY.contains(755) && !horizontalY.contains(805));
        // 20 vertical lines of 152 dots and 16 horizontal lines of 200 dots.
        QCOMPARE(grid.dots().size(), 20 * 152 + 16 * 200);

        ovHelper_GridLines narrow;
        narrow.setAreaSize(30, 100);
        narrow.rebuildGrid();
        QSet<int> xs;
        for (const QPointF* dot : narrow.dots())
            if (dot->y() != 0.0 && dot->y() != 50.0)
                xs.insert(int(dot->x()));
        QCOMPARE(xs, QSet<int>{15});
    }

    void gridOffDrawsNothingAndLayerIsUnscaled()
    {
        QGraphicsScene scene;
        auto* grid = new ovHelper_GridLines;
        scene.addItem(grid);
        grid->setAreaSize(40, 40);
        grid->rebuildGrid();
        QVERIFY(nonBlackPixels(render(scene, QSize(40, 40))) > 0);
        grid->setGridVisible(false);
        QCOMPARE(nonBlackPixels(render(scene, QSize(40, 40))), 0);
        // Switching off keeps the dots, so the grid can be shown again without a rebuild.
        QVERIFY(!grid->dots().isEmpty());

        auto* layer = new ovHelper_ImageLayer;
        scene.addItem(layer);
        layer->setLayerSize(40, 40);
        QPixmap pixmap(10, 10);
        pixmap.fill(Qt::white);
        layer->setPixmap(pixmap);
        const QImage picture = render(scene, QSize(40, 40));
        // The 10 x 10 pixmap gives 100 bright pixels when drawn unscaled; stretched over the layer
        // it would give 1600. The hidden grid in the same scene adds none.
        QCOMPARE(brightPixels(picture, QRect(0, 0, 40, 40)), 100);
        QCOMPARE(layer->boundingRect(), QRectF(0, 0, 40, 40));
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output is included after it.
OV_TEST_MAIN(tst_mtpainting)
#include "tst_mtpainting.moc"
