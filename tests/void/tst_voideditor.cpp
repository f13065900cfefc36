// The manual void editor on an image with a defect overlay: the layer's tools driven by pointer
// events, one step backward, the mask handed over by Update, and the panel letting go of an image
// that is removed during an edit.
#include "ovTestSupport.h"

#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "image/ovPixmapItem_Image.h"
#include "void/ovVoidEditorDialog.h"
#include "void/ovVoidEditorLayer.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QToolButton>

#include <opencv2/imgproc.hpp>

#include <memory>

// Drives the void editor's layer and panel with synthetic mouse strokes and judges the outcome by
// counting the non-zero pixels of the layer's mask. imageWithVoids supplies a 16-bit image whose
// overlay carries separate red discs; its pixmap item goes into a scene before editing starts,
// because send maps positions through that scene. stroke turns a list of points into press, moves
// and release. The layer tests compare counts before and after a stroke, while the panel tests
// follow the finish and cancel signals.
Q_DECLARE_METATYPE(cv::Mat)

namespace {
// An image whose defect overlay holds `voids` filled discs on a grid.
std::unique_ptr<ovImage> imageWithVoids(int size, int voids)
{
    auto image = std::make_unique<ovImage>(cv::Mat(size, size, CV_16UC1, cv::Scalar(20000)), QStringLiteral("board"));
    QImage defects(size, size, QImage::Format_ARGB32);
    defects.fill(Qt::transparent);
    QPainter p(&defects);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 0, 0));
    // A size of 3000 gives 50 discs a row, so 2,000 fill 40 rows with the last centre at (2921,
    // 2877); a size of 300 gives 5 a row. Centres lie 59 and 73 pixels apart against a radius of
    // 12, so the discs never touch and each stays a region of its own.
    const int perRow = qMax(1, size / 60);
    for (int i = 0; i < voids; ++i)
        p.drawEllipse(QPoint(30 + (i % perRow) * 59, 30 + (i / perRow) * 73), 12, 12);
    p.end();
    image->setDefectImage(defects);
    image->setVoidInspected(true);
    return image;
}

// Delivers one event straight to the item, without a view or hit testing. The item has to be in
// this scene already; the tests draw after startEditing or the panel has begun an edit.
void send(QGraphicsScene& scene, QGraphicsItem* item, QEvent::Type type, QPointF pos, Qt::MouseButton button)
{
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(item->mapToScene(pos));
    event.setPos(pos);
    event.setButton(button);
    // A release reports no button as still held, though button() names the one let go.
    event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::MouseButtons(button));
    scene.sendEvent(item, &event);
}

// The last point gets both a move and the release; a single point gives a press and a release. The
// list must not be empty, because first() and last() need an element.
void stroke(QGraphicsScene& scene, QGraphicsItem* item, const QVector<QPointF>& points)
{
    send(scene, item, QEvent::GraphicsSceneMousePress, points.first(), Qt::LeftButton);
    for (int i = 1; i < points.size(); ++i)
        send(scene, item, QEvent::GraphicsSceneMouseMove, points.at(i), Qt::LeftButton);
    send(scene, item, QEvent::GraphicsSceneMouseRelease, points.last(), Qt::LeftButton);
}

int voidPixels(const ovVoidEditorLayer& layer)
{
    return cv::countNonZero(layer.voidMask());
}
} // namespace

class tst_VoidEditor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { qRegisterMetaType<cv::Mat>(); }
    void layerLoadsVoidsFromDefectOverlay();
    void toolsChangeTheOverlay_data();
    void toolsChangeTheOverlay();
    void backwardTogglesTheLastStroke();
    void updateHandsOverTheMaskOnce();
    void removedImageIsDropped();
};

void tst_VoidEditor::layerLoadsVoidsFromDefectOverlay()
{
    QGraphicsScene scene;
    auto image = imageWithVoids(300, 20);
    scene.addItem(image->pixmapItem());
    ovVoidEditorLayer layer;
    layer.startEditing(image.get());
    const cv::Mat mask = layer.voidMask();
    QCOMPARE(mask.size(), cv::Size(300, 300));
    QImage defects = image->defectImage();
    // The overlay is transparent black wherever no disc was painted, so a whole ARGB value other
    // than 0 marks a void pixel.
    int expected = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            expected += defects.pixel(x, y) != 0 ? 1 : 0;
    QCOMPARE(cv::countNonZero(mask), expected);
    layer.resetLayer();
    QVERIFY(layer.voidMask().empty());
}

void tst_VoidEditor::toolsChangeTheOverlay_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("change"); // >0 pixels added, <0 removed, 0 unchanged
    QTest::newRow("pixel pencil") << 1 << 300 << 1;
    QTest::newRow("region pencil") << 2 << 300 << 1;
    QTest::newRow("eraser") << 4 << 300 << -1;
    QTest::newRow("region eraser") << 5 << 300 << -1;
    // 2,000 voids on 3000 x 3000: the stroke through one void takes that void only.
    QTest::newRow("connected eraser") << 6 << 3000 << -1;
}

void tst_VoidEditor::toolsChangeTheOverlay()
{
    QFETCH(int, tool);
    QFETCH(int, size);
    QFETCH(int, change);
    QGraphicsScene scene;
    auto image = imageWithVoids(size, size == 3000 ? 2000 : 20);
    scene.addItem(image->pixmapItem());
    ovVoidEditorLayer layer;
    layer.startEditing(image.get());
    layer.setTool(tool);
    const int before = voidPixels(layer);
    // A stroke over the first void (centre 30, 30) and out of it, then back round for the
    // region tools.
    stroke(scene, &layer, {{20.5, 20.5}, {40.5, 20.5}, {40.5, 40.5}, {20.5, 40.5}});
    const int after = voidPixels(layer);
    if (change > 0)
        QVERIFY2(after > before, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(after)));
    else
        QVERIFY2(after < before, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(after)));
    if (tool == 6)
    {
        // Exactly the first void and the stroke went: every other void is whole.
        const cv::Mat mask = layer.voidMask();
        // The window holds the first disc, columns and rows 18 to 42, and stops short of its
        // neighbours, which start at 77 and 91.
        QCOMPARE(cv::countNonZero(mask(cv::Rect(0, 0, 50, 50))), 0);
        cv::Mat labels;
        // The label count includes the background, hence the - 1; 2,000 discs less one leave 1999.
        QCOMPARE(cv::connectedComponents(mask, labels, 8) - 1, 1999);
    }
}

void tst_VoidEditor::backwardTogglesTheLastStroke()
{
    QGraphicsScene scene;
    auto image = imageWithVoids(300, 4);
    scene.addItem(image->pixmapItem());
    ovVoidEditorLayer layer;
    layer.startEditing(image.get());
    layer.setPenSize(5);
    layer.setTool(1);
    const int start = voidPixels(layer);
    stroke(scene, &layer, {{150.5, 150.5}, {200.5, 150.5}});
    const int drawn = voidPixels(layer);
    QVERIFY(drawn > start);
    // Each step swaps the state before the last stroke with the one after it, so a second step
    // draws the stroke again instead of going further back.
    layer.stepBackward();
    QCOMPARE(voidPixels(layer), start);
    layer.stepBackward();
    QCOMPARE(voidPixels(layer), drawn);
    // A second stroke: only it can be taken back.
    stroke(scene, &layer, {{150.5, 250.5}, {200.5, 250.5}});
    layer.stepBackward();
    QCOMPARE(voidPixels(layer), drawn);
}

void tst_VoidEditor::updateHandsOverTheMaskOnce()
{
    QGraphicsScene scene;
    auto image = imageWithVoids(300, 4);
    scene.addItem(image->pixmapItem());
    ovVoidEditorDialog panel;
    QSignalSpy finished(&panel, &ovVoidEditorDialog::sigFinishVoidEditing);
    QSignalSpy cancelled(&panel, &ovVoidEditorDialog::sigCancelVoidEditing);
    panel.slotSetProcessingImage(image.get());
    panel.button("tb_pencil")->setChecked(true);
    QVERIFY(panel.isEditing());
    stroke(scene, panel.layer(), {{150.5, 150.5}, {200.5, 150.5}});
    const int edited = cv::countNonZero(panel.layer()->voidMask());
    cv::Mat handed;
    // The signal passes the mask by reference, so it is cloned to keep the pixels beyond the emit.
    connect(&panel, &ovVoidEditorDialog::sigFinishVoidEditing, this, [&handed](cv::Mat& m) { handed = m.clone(); });
    panel.button("tb_update")->click();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(handed.type(), CV_8UC1);
    QCOMPARE(handed.size(), cv::Size(300, 300));
    QCOMPARE(cv::countNonZero(handed), edited);
    QVERIFY(!panel.isEditing());
    // Editing has ended, so a second Update must not emit again.
    panel.button("tb_update")->click();
    QCOMPARE(finished.count(), 1);
    QVERIFY(!panel.button("tb_pencil")->isChecked());
    Q_UNUSED(cancelled)
}

void tst_VoidEditor::removedImageIsDropped()
{
    QGraphicsScene scene;
    auto image = imageWithVoids(300, 4);
    scene.addItem(image->pixmapItem());
    ovVoidEditorDialog panel;
    QSignalSpy finished(&panel, &ovVoidEditorDialog::sigFinishVoidEditing);
    QSignalSpy cancelled(&panel, &ovVoidEditorDialog::sigCancelVoidEditing);
    panel.slotSetProcessingImage(image.get());
    panel.button("tb_eraser")->setChecked(true);
    QVERIFY(panel.isEditing());
    // Taken here so that any cancel sent earlier is not counted against the removal.
    const int cancelsBefore = cancelled.count();
    panel.slotRemoveVImage(image.get());
    QVERIFY(!panel.isEditing());
    QVERIFY(!panel.currentImage());
    QVERIFY(!panel.layer()->editedImage());
    QCOMPARE(cancelled.count(), cancelsBefore + 1);
    // Update after the removal hands nothing over: no empty mask reaches the tab.
    panel.button("tb_update")->click();
    QCOMPARE(finished.count(), 0);
    // The image really goes; the panel must not touch it afterwards.
    scene.removeItem(image->pixmapItem());
    // The panel outlives the image, and the two button actions after this run with nothing to
    // edit.
    image.reset();
    panel.button("tb_pencil")->setChecked(true);
    panel.button("tb_cancel")->click();
}

OV_TEST_MAIN(tst_VoidEditor)
#include "tst_voideditor.moc"
