// The small picture of a picture already drawn (an image's display buffer, as the library's first
// thumbnail, the templates dock's glance and the batch tool's tiles take it): each layout a drawn
// picture comes in gives its own colours back, averaged down to the box, translucent ones too, and
// the picture itself is left as it was.
#include "ovTestSupport.h"

#include "core/ovCore_PicturePreview.h"

#include <QColor>
#include <QPainter>

Q_DECLARE_METATYPE(QImage::Format)

namespace {
// Four quarters of one colour each: a thumbnail of any size averages none of them into another.
QImage quarters(QImage::Format format, const QColor colours[4])
{
    QImage picture(400, 300, format);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(0, 0, 200, 150, colours[0]);
    painter.fillRect(200, 0, 200, 150, colours[1]);
    painter.fillRect(0, 150, 200, 150, colours[2]);
    painter.fillRect(200, 150, 200, 150, colours[3]);
    return picture;
}

bool near(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}
} // namespace

class tst_picturepreview : public QObject
{
    Q_OBJECT
private slots:
    void drawnPictureKeepsItsColours_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<bool>("translucent");
        QTest::newRow("display buffer (RGB32)") << QImage::Format_RGB32 << false;
        QTest::newRow("ARGB32, opaque") << QImage::Format_ARGB32 << false;
        QTest::newRow("ARGB32, translucent") << QImage::Format_ARGB32 << true;
        QTest::newRow("premultiplied, translucent") << QImage::Format_ARGB32_Premultiplied << true;
        QTest::newRow("RGB888") << QImage::Format_RGB888 << false;
        QTest::newRow("8-bit grey") << QImage::Format_Grayscale8 << false;
    }
    void drawnPictureKeepsItsColours()
    {
        QFETCH(QImage::Format, format);
        QFETCH(bool, translucent);
        const bool grey = format == QImage::Format_Grayscale8;
        const int alpha = translucent ? 128 : 255;
        const QColor colours[4] = {grey ? QColor(30, 30, 30) : QColor(200, 40, 10, alpha),
                                   grey ? QColor(90, 90, 90) : QColor(10, 180, 60, alpha),
                                   grey ? QColor(160, 160, 160) : QColor(20, 60, 220, alpha),
                                   grey ? QColor(250, 250, 250) : QColor(240, 240, 20, alpha)};
        const QImage picture = quarters(format, colours);
        const QImage before = picture.copy();

        for (const auto fit : {ovCore_PicturePreview::Fit::Stretch, ovCore_PicturePreview::Fit::KeepAspect})
        {
            const QImage small = ovCore_PicturePreview::thumbnail(picture, QSize(100, 100), fit);
            const QSize expected = fit == ovCore_PicturePreview::Fit::Stretch ? QSize(100, 100) : QSize(100, 75);
            QCOMPARE(small.size(), expected);
            QCOMPARE(small.hasAlphaChannel(), picture.hasAlphaChannel());
            // The middle of each quarter, away from the averaged seams.
            const QPoint middles[4] = {{expected.width() / 4, expected.height() / 4},
                                       {3 * expected.width() / 4, expected.height() / 4},
                                       {expected.width() / 4, 3 * expected.height() / 4},
                                       {3 * expected.width() / 4, 3 * expected.height() / 4}};
            for (int q = 0; q < 4; ++q)
            {
                const QColor got = small.pixelColor(middles[q]);
                // Premultiplied samples lose a little on their way back out at half alpha.
                QVERIFY2(near(got, colours[q], translucent ? 3 : 1),
                         qPrintable(QStringLiteral("quarter %1: %2 for %3")
                                        .arg(q)
                                        .arg(got.name(QColor::HexArgb), colours[q].name(QColor::HexArgb))));
            }
        }
        QCOMPARE(picture, before);
    }

    void nothingToMake_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QSize>("box");
        QImage drawn(40, 30, QImage::Format_RGB32);
        drawn.fill(Qt::gray);
        QTest::newRow("no picture") << QImage() << QSize(100, 100);
        QTest::newRow("a box of no width") << drawn << QSize(0, 100);
        QTest::newRow("a box of negative height") << drawn << QSize(100, -1);
    }
    void nothingToMake()
    {
        QFETCH(QImage, picture);
        QFETCH(QSize, box);
        QVERIFY(ovCore_PicturePreview::thumbnail(picture, box, ovCore_PicturePreview::Fit::Stretch).isNull());
    }
};

OV_TEST_MAIN(tst_picturepreview)
#include "tst_picturepreview.moc"
