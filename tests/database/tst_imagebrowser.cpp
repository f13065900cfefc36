// The image browser strip: which files of the processing image's folder it shows, where, and
// that a new folder replaces the previous strip.
#include <QDir>
#include <QGraphicsScene>
#include <QImage>
#include <QTest>

#include "database/ovDatabase.h"
#include "database/ovDatabase_ThumbnailItem.h"
#include "docks/ovWidget_ImageBrowser.h"
#include "image/ovImage.h"
#include "ovTestSupport.h"

namespace {
// Writes PNG data whatever the suffix says, so c.tif and d.webp below differ from the others in
// name only. A failed save is recorded as a test failure, but QVERIFY returns from this helper
// alone and the calling test runs on.
void picture(const QString& path)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QVERIFY(image.save(path, "PNG"));
}

// The path is set even when no file can be loaded from it; the last case below relies on that,
// with a null picture whose folder still counts.
std::unique_ptr<ovImage> imageAt(const QString& path, int kind = ovImage::KindImage)
{
    auto image = std::make_unique<ovImage>(QImage(path));
    image->setFullPath(path);
    if (kind == ovImage::KindTemplate)
        image->markAsTemplate();
    return image;
}
} // namespace

class tst_imagebrowser : public QObject
{
    Q_OBJECT

private slots:
    void stripShowsTheFolderImages()
    {
        const QString a = ovTest::makeTempFolder(QStringLiteral("browserA"));
        picture(a + QStringLiteral("/b.png"));
        picture(a + QStringLiteral("/A.PNG"));
        picture(a + QStringLiteral("/c.tif"));
        picture(a + QStringLiteral("/d.webp")); // not an image by suffix
        // The suffix fits but the bytes do not decode, so the count of three below also proves
        // that unreadable files are left out.
        QVERIFY(ovTest::writeFile(a + QStringLiteral("/e.png"), "not a picture"));
        const QString b = ovTest::makeTempFolder(QStringLiteral("browserB"));
        picture(b + QStringLiteral("/only.png"));

        ovWidget_ImageBrowser browser;
        auto first = imageAt(a + QStringLiteral("/b.png"));
        browser.slotSetProcessingImage(first.get());
        const QList<ovLibraryImageRecord*> shown = browser.records();
        QCOMPARE(shown.size(), 3);
        QCOMPARE(QFileInfo(shown.at(0)->fullPath).fileName(), QStringLiteral("A.PNG"));
        QCOMPARE(QFileInfo(shown.at(2)->fullPath).fileName(), QStringLiteral("c.tif"));
        // Each place is 20 + 110 * index: a thumbnail 100 wide and a gap of 10. The scene's width
        // follows the same sum, 20 + 3 * 110 = 350.
        QCOMPARE(shown.at(0)->item->pos(), QPointF(20, 5));
        QCOMPARE(shown.at(1)->item->pos(), QPointF(130, 5));
        QCOMPARE(shown.at(2)->item->pos(), QPointF(240, 5));
        QCOMPARE(shown.at(0)->item->pixmap().size(), QSize(100, 80));
        QCOMPARE(browser.scene()->sceneRect(), QRectF(0, 0, 350, 80));

        // A template never moves the strip.
        auto templ = imageAt(b + QStringLiteral("/only.png"), ovImage::KindTemplate);
        // The template lies in the second folder, so a strip that followed it would hold one
        // record instead of three.
        browser.slotSetProcessingImage(templ.get());
        QCOMPARE(browser.records().size(), 3);

        // Another folder replaces the strip: nothing of the first folder stays in the scene.
        auto second = imageAt(b + QStringLiteral("/only.png"));
        browser.slotSetProcessingImage(second.get());
        QCOMPARE(browser.records().size(), 1);
        // items() counts children as well: the thumbnail, its children and one further item.
        // Anything left from the first folder would raise the number.
        QCOMPARE(browser.scene()->items().size(), browser.records().first()->item->childItems().size() + 2);
        QCOMPARE(browser.scene()->sceneRect(), QRectF(0, 0, 130, 80));

        // A folder without images.
        const QString empty = ovTest::makeTempFolder(QStringLiteral("browserC"));
        auto none = imageAt(empty + QStringLiteral("/missing.png"));
        browser.slotSetProcessingImage(none.get());
        QVERIFY(browser.records().isEmpty());
        QVERIFY(browser.scene()->items().isEmpty());
        // With no thumbnails only the starting offset of 20 remains.
        QCOMPARE(browser.scene()->sceneRect().width(), 20.0);
    }
};

OV_TEST_MAIN(tst_imagebrowser)
#include "tst_imagebrowser.moc"
