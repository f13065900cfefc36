// The tools that look at the pixels or measure a ratio, drawn in the processing scene: the
// automatic rectangle fitting a disc, and the filling-ratio tool with its file attributes.

#include "ovTestSupport.h"

#include "mtoolsTestTools.h"

#include "mtbase/ovTextItem_Annotation.h"
#include "mtools/ovMT_FillingRatio.h"
#include "mtools/ovMT_RectAuto.h"

#include <opencv2/imgproc.hpp>

#include <QDir>
#include <QSignalSpy>

#include <memory>

using mtoolsTest::near;
using mtoolsTest::Pointer;

class tst_AnalysisTools : public QObject
{
    Q_OBJECT

    ovImage* m_image = nullptr;

    template <class Tool> Tool* startDrawing()
    {
        return qobject_cast<Tool*>(mtoolsTest::scene()->slotDrawMeasurementTool(Tool::kTypeId));
    }
    void shot(const QString& name)
    {
        const QString folder = qEnvironmentVariable("ORVI_TOOLS_SHOTS");
        if (folder.isEmpty())
            return;
        QCoreApplication::processEvents();
        mtoolsTest::framework()->grab().save(QDir(folder).filePath(name));
    }

private slots:
    void initTestCase() { mtoolsTest::setUpFramework(); }
    void cleanupTestCase()
    {
        mtoolsTest::removeAllImages();
        delete ovCore_DisplayFramework::instance();
    }
    void init()
    {
        cv::Mat image(400, 500, CV_8UC1, cv::Scalar(50));
        cv::circle(image, cv::Point(200, 180), 60, cv::Scalar(190), cv::FILLED, cv::LINE_AA);
        m_image = ovCore_ImageManager::instance()->newImageFromMat(image, QStringLiteral("disc"), QString());
        ovCore_ImageManager::instance()->setProcessingImage(m_image, true);
    }
    void cleanup() { mtoolsTest::removeAllImages(); }

    void autoRectangleFitsDisc()
    {
        Pointer pointer(m_image);
        auto* tool = startDrawing<ovMT_RectAuto>();
        QVERIFY(tool);
        pointer.drag(QPointF(110, 90), QPointF(300, 280));
        QVERIFY(tool->isFinished());
        QCOMPARE(tool->points().size(), 5);
        QVERIFY(!tool->rotationHandle());
        const QRectF fitted = tool->outlineInParent().boundingRect();
        QVERIFY2(std::fabs(fitted.left() - 140) <= 2 && std::fabs(fitted.top() - 120) <= 2 &&
                     std::fabs(fitted.right() - 261) <= 2 && std::fabs(fitted.bottom() - 241) <= 2,
                 qPrintable(QStringLiteral("%1 %2 %3 %4")
                                .arg(fitted.left())
                                .arg(fitted.top())
                                .arg(fitted.right())
                                .arg(fitted.bottom())));
        QCOMPARE(tool->pointsRectInParent(), fitted);
        QCOMPARE(tool->outlineInParent().first(), tool->outlineInParent().last());
        // The box stays the rectangle's region; width and height are the box's.
        QCOMPARE(tool->width(), 190.0);
        shot(QStringLiteral("tools-autorect.png"));

        // A box over flat ground finds nothing and keeps the last outline.
        const QPolygonF before = tool->fittedOutline();
        tool->translatePoints(250, 0);
        tool->fitToObject();
        QCOMPARE(tool->fittedOutline(), before);

        std::unique_ptr<ovMTBase> copy(ovCore_MTFactory::instance()->copy(*tool));
        QVERIFY(copy);
        QCOMPARE(copy->points().size(), 5);
        QVERIFY(copy->outlineInParent().isEmpty());
    }

    void autoRectangleOffset()
    {
        // A threshold offset beyond the disc's grey finds nothing; the outline stays empty.
        Pointer pointer(m_image);
        auto* tool = startDrawing<ovMT_RectAuto>();
        tool->setProperty(ovMT_RectAuto::kThresholdOffset, 250);
        pointer.drag(QPointF(110, 90), QPointF(300, 280));
        QVERIFY(tool->fittedOutline().isEmpty());
        tool->setProperty(ovMT_RectAuto::kThresholdOffset, 0);
        tool->fitToObject();
        QVERIFY(!tool->fittedOutline().isEmpty());
    }

    void fillingRatioDrawn()
    {
        Pointer pointer(m_image);
        auto* tool = startDrawing<ovMT_FillingRatio>();
        QVERIFY(tool);
        QSignalSpy finished(tool, &ovMTBase::sigDrawingFinished);
        pointer.drag(QPointF(100, 300), QPointF(300, 300));
        QCOMPARE(tool->baseLength(), 0.0);
        pointer.click(QPointF(200, 250));
        QCOMPARE(finished.count(), 1);
        QVERIFY(tool->isFinished());
        QCOMPARE(tool->baseLength(), 200.0);
        QCOMPARE(tool->ratioLabels().size(), 1);
        tool->setPrecision(2);
        tool->updateInfoText();
        QCOMPARE(tool->ratioLabels().first()->toPlainText(), QStringLiteral("50.00%"));
        QVERIFY(near(tool->ratioLabels().first()->anchor(), QPointF(150, 300)));
        shot(QStringLiteral("tools-fillingratio.png"));

        std::unique_ptr<ovMTBase> back(mtoolsTest::readBack(tool));
        auto* read = qobject_cast<ovMT_FillingRatio*>(back.get());
        QVERIFY(read);
        QCOMPARE(read->points().size(), 3);
        QCOMPARE(read->ratioLabels().size(), 1);
        QVERIFY(std::fabs(read->ratioAt(2) - 50.0) < 1e-9);
    }

    void fillingRatioClickWithoutDrag()
    {
        Pointer pointer(m_image);
        auto* tool = startDrawing<ovMT_FillingRatio>();
        pointer.click(QPointF(100, 100));
        QCOMPARE(tool->points().size(), 2);
        QVERIFY(near(tool->points().at(1)->pos() - tool->points().at(0)->pos(), QPointF(100, 0)));
        // A foot beyond the end of the base line gives more than 100 %, one before the start
        // its distance from the start.
        pointer.click(QPointF(100 + 150 - tool->pos().x(), 130));
        QVERIFY(std::fabs(tool->ratioAt(2) - 150.0) < 1e-9);
        tool->points().at(2)->setPos(tool->points().at(0)->pos() + QPointF(-30, 20));
        QVERIFY(std::fabs(tool->ratioAt(2) - 30.0) < 1e-9);
    }

    void fillingRatioFiles_data()
    {
        QTest::addColumn<QString>("points");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("labels");
        QTest::newRow("none") << QString() << 0 << 0;
        QTest::newRow("zero") << QStringLiteral("0_") << 0 << 0;
        QTest::newRow("base line only") << QStringLiteral("2_0_0_100_0_") << 2 << 0;
        QTest::newRow("two levels") << QStringLiteral("4_0_0_100_0_25_9_80_-3_") << 4 << 2;
        QTest::newRow("short of pairs") << QStringLiteral("5_0_0_100_0_25_9_") << 3 << 1;
        QTest::newRow("zero-length base") << QStringLiteral("3_5_5_5_5_9_9_") << 3 << 1;
    }

    void fillingRatioFiles()
    {
        QFETCH(QString, points);
        QFETCH(int, count);
        QFETCH(int, labels);
        std::unique_ptr<ovMTBase> tool(mtoolsTest::readFrom(ovMT_FillingRatio::kTypeId, QStringLiteral("MT"),
                                                            {{QStringLiteral("Points"), points}}));
        auto* ratio = qobject_cast<ovMT_FillingRatio*>(tool.get());
        QVERIFY(ratio);
        QCOMPARE(ratio->points().size(), count);
        QCOMPARE(ratio->ratioLabels().size(), labels);
        for (ovTextItem_Annotation* label : ratio->ratioLabels())
            QVERIFY(!label->toPlainText().contains(QStringLiteral("nan")) &&
                    !label->toPlainText().contains(QStringLiteral("inf")));
    }
};

OV_TEST_MAIN(tst_AnalysisTools)
#include "tst_analysistools.moc"
