// The display framework: the seven layouts with their splitter sizes, main and active view,
// an image in one view only, selection in one view, drawing requests, and a rendering of the
// whole framework with a 16-bit image and tools.

#include "ovTestSupport.h"

#include "viewsTestTools.h"

#include "base/ovLog.h"
#include "base/ovSettings.h"

#include <QDebug>
#include <QLayout>
#include <QSignalSpy>
#include <QSplitter>

// Tests the one shared ovCore_DisplayFramework, which initTestCase() shows at 900 x 600 and
// cleanupTestCase() deletes. Images reach the screen through viewsTest::show(), which puts them in
// the active view, so a slot picks the active view first and shows the image afterwards. cleanup()
// removes the images and makes View0 active after each slot and data row, but it leaves layout,
// size and settings alone. A slot that changes those therefore puts them back itself or sets what
// it needs at its start. Expected results are read from splitters, views, log signals and rendered
// pixels.
class tst_DisplayFramework : public QObject
{
    Q_OBJECT

    ovCore_DisplayFramework* fw() { return ovCore_DisplayFramework::instance(); }

private slots:
    void initTestCase()
    {
        viewsTest::registerTools();
        // The sizes in layoutSizes_data() add up to 900 across and 600 down, so they hold only for
        // a framework of this size.
        fw()->resize(900, 600);
        fw()->show();
        viewsTest::installPeers();
    }
    void cleanupTestCase()
    {
        // The images go first, while the views that show them still exist.
        ovCore_ImageManager::instance()->slotRemoveAllVImages();
        delete ovCore_DisplayFramework::instance();
    }
    void cleanup()
    {
        ovCore_ImageManager::instance()->slotRemoveAllVImages();
        fw()->slotSetActiveView(fw()->viewByName(QStringLiteral("View0")));
    }

    // An empty list means that the layout does not use that splitter and it is not checked. Layout
    // 1 has no row because it shows a single view and has no shares to compare.
    void layoutSizes_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QList<int>>("vertical");
        QTest::addColumn<QList<int>>("horizontalA");
        QTest::addColumn<QList<int>>("horizontalB");
        QTest::newRow("2") << 2 << QList<int>{300, 300} << QList<int>{675, 225} << QList<int>{};
        QTest::newRow("3") << 3 << QList<int>{400, 200} << QList<int>{300, 300, 300} << QList<int>{};
        QTest::newRow("4") << 4 << QList<int>{} << QList<int>{450, 450} << QList<int>{};
        QTest::newRow("5") << 5 << QList<int>{200, 200, 200} << QList<int>{675, 225} << QList<int>{};
        QTest::newRow("6") << 6 << QList<int>{300, 300} << QList<int>{450, 450} << QList<int>{450, 450};
        QTest::newRow("7") << 7 << QList<int>{300, 300} << QList<int>{} << QList<int>{};
    }
    void layoutSizes()
    {
        QFETCH(int, layout);
        QFETCH(QList<int>, vertical);
        QFETCH(QList<int>, horizontalA);
        QFETCH(QList<int>, horizontalB);
        // Starting from layout 1 makes every row a real change of layout, whatever the row before
        // left behind.
        fw()->setDisplayLayout(1);
        fw()->setDisplayLayout(layout);
        QCOMPARE(fw()->currentLayout(), layout);
        // The sizes the splitters were asked for (the handles take a few pixels of the real ones).
        auto near = [](QSplitter* s, const QList<int>& wanted) {
            if (wanted.isEmpty())
                return true;
            // The property holds the sizes passed to the splitter, so the comparison can be exact.
            // A splitter without the property yields an empty list and fails on the length.
            const QList<int> got = s->property("ovRequestedSizes").value<QList<int>>();
            if (got.size() != wanted.size())
                return false;
            for (int i = 0; i < got.size(); ++i)
                if (got[i] != wanted[i])
                    return false;
            return true;
        };
        QVERIFY(near(fw()->verticalSplitter(), vertical));
        QVERIFY(near(fw()->horizontalSplitterA(), horizontalA));
        QVERIFY(near(fw()->horizontalSplitterB(), horizontalB));
        int shown = 0;
        // isVisibleTo() asks whether the view would show if the framework did, so the count does
        // not depend on the window being on screen.
        for (ovGraphicsView* v : fw()->views())
            shown += v->isVisibleTo(fw()) ? 1 : 0;
        // The counts follow from the splitters: add up their slots and take away one for each
        // splitter nested in another. Layout 5 gives 3 + 2 - 1 = 4, layout 6 gives 2 + 2 + 2 - 2 =
        // 4.
        const QMap<int, int> expectedViews{{2, 3}, {3, 4}, {4, 2}, {5, 4}, {6, 4}, {7, 2}};
        QCOMPARE(shown, expectedViews.value(layout));
        fw()->setDisplayLayout(1);
    }

    // The sizes the splitters really have on a shown framework: each layout's shares of the
    // framework's width and height, less the handles between the views.
    void measuredLayoutSizes_data() { layoutSizes_data(); }
    void measuredLayoutSizes()
    {
        QFETCH(int, layout);
        QFETCH(QList<int>, vertical);
        QFETCH(QList<int>, horizontalA);
        QFETCH(QList<int>, horizontalB);
        // Room enough for the views' minimum height of 200 in every row.
        fw()->resize(1200, 900);
        fw()->setDisplayLayout(1);
        fw()->setDisplayLayout(layout);
        // Splitters get their real geometry when the pending layout events are handled, so sizes()
        // is read only after this.
        QApplication::processEvents();
        // Everything below relies on this size. At a height of 600 the three rows of layout 5
        // would get less than 200 each once the handles are taken off, and the minimum height
        // would distort the shares.
        QCOMPARE(fw()->size(), QSize(1200, 900));
        // The layouts' sizes, set for a 900 x 600 framework, scale to 1200 x 900 by 4/3 across and
        // 3/2 down.
        auto check = [](QSplitter* s, QList<int> wanted, double factor) {
            // The lambda returns an empty string when all is well, otherwise a text for the
            // failure message. The list is taken by value because it is scaled in place.
            if (wanted.isEmpty())
                return QString();
            for (int& v : wanted)
                v = qRound(v * factor);
            const QList<int> got = s->sizes();
            const int n = wanted.size();
            if (got.size() != n)
                return QStringLiteral("%1 widgets, wanted %2").arg(got.size()).arg(n);
            const int dim = s->orientation() == Qt::Horizontal ? s->width() : s->height();
            int sum = 0;
            int wantedSum = 0;
            for (int i = 0; i < n; ++i)
            {
                sum += got[i];
                wantedSum += wanted[i];
            }
            // There is one handle between neighbours, so n widgets have n - 1. With three columns
            // on 1200 pixels and handles of, say, 5, the room is 1190.
            const int room = dim - (n - 1) * s->handleWidth();
            QString text;
            // The text is built before the checks so that either of them can return it.
            QDebug(&text) << "got" << got << "wanted" << wanted << "room" << room;
            // The widgets must fill the room exactly. Only their division among each other gets a
            // tolerance.
            if (sum != room)
                return text;
            // Each share is measured against the real room: 400 of 1200 on 1190 pixels is 396.67.
            // Sizes are whole pixels, so a difference of up to one is accepted.
            for (int i = 0; i < n; ++i)
                if (qAbs(got[i] - double(wanted[i]) * room / wantedSum) > 1.0)
                    return text;
            return QString();
        };
        QString fault = check(fw()->verticalSplitter(), vertical, 1.5);
        QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("vertical: ") + fault));
        fault = check(fw()->horizontalSplitterA(), horizontalA, 4.0 / 3.0);
        QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("horizontal A: ") + fault));
        fault = check(fw()->horizontalSplitterB(), horizontalB, 4.0 / 3.0);
        QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("horizontal B: ") + fault));
        // The outermost splitter fills the framework.
        QWidget* outer = fw()->layout()->itemAt(0)->widget();
        // geometry() is relative to the framework, so this also requires that the layout leaves no
        // margin around the splitter.
        QCOMPARE(outer->geometry(), fw()->rect());
        fw()->setDisplayLayout(1);
        // Back to the starting size, since the figures in layoutSizes() depend on it.
        fw()->resize(900, 600);
        QApplication::processEvents();
    }

    void layoutOneShowsActiveAndBadNumbersAreIgnored()
    {
        ovGraphicsView* v2 = fw()->viewByName(QStringLiteral("View2"));
        fw()->slotSetActiveView(v2);
        // Layout 1 shows the active view, not the main one. View2 is made active beforehand so
        // that the two differ.
        fw()->setDisplayLayout(1);
        QVERIFY(v2->isVisibleTo(fw()));
        QVERIFY(!fw()->mainView()->isVisibleTo(fw()));
        // 0 and 8 lie just outside the valid range of 1 to 7. A refused number must leave both the
        // current layout and the visible view as they were.
        for (int bad : {0, 8, -1})
        {
            fw()->setDisplayLayout(bad);
            QCOMPARE(fw()->currentLayout(), 1);
            QVERIFY(v2->isVisibleTo(fw()));
        }
    }

    void switchMainView()
    {
        fw()->setDisplayLayout(3);
        ovGraphicsView* v0 = fw()->viewByName(QStringLiteral("View0"));
        ovGraphicsView* v1 = fw()->viewByName(QStringLiteral("View1"));
        ovGraphicsView* v2 = fw()->viewByName(QStringLiteral("View2"));
        ovGraphicsView* v3 = fw()->viewByName(QStringLiteral("View3"));
        // The main view asks to be switched with itself, which must change nothing. invokeMethod()
        // runs directly within one thread, so the result can be checked on the next line.
        QMetaObject::invokeMethod(v0, "sigSwitchMe");
        QCOMPARE(fw()->mainView(), v0);
        QMetaObject::invokeMethod(v2, "sigSwitchMe");
        // The two views trade places and the rest stay put: View2 moves to the front and View0
        // takes its old third place.
        QCOMPARE(fw()->views(), (QList<ovGraphicsView*>{v2, v1, v0, v3}));
        QCOMPARE(fw()->otherViews(), (QList<ovGraphicsView*>{v1, v0, v3}));
        QCOMPARE(fw()->mainView(), v2);
        // In layout 3 the first slot of the vertical splitter belongs to the main view, so the
        // widget itself must have moved and not just the list.
        QCOMPARE(fw()->verticalSplitter()->widget(0), v2);
        // Switching View0 back undoes the swap, so later slots find the views in their starting
        // order.
        QMetaObject::invokeMethod(v0, "sigSwitchMe");
        QCOMPARE(fw()->mainView(), v0);
        fw()->setDisplayLayout(1);
    }

    void imageInOneViewAndSelectionInOneScene()
    {
        fw()->setDisplayLayout(6);
        ovImage* a = viewsTest::newImage(cv::Mat(100, 120, CV_8UC1, cv::Scalar(50)), QStringLiteral("a"));
        ovImage* b = viewsTest::newImage(cv::Mat(100, 120, CV_8UC1, cv::Scalar(90)), QStringLiteral("b"));
        ovGraphicsView* v1 = fw()->viewByName(QStringLiteral("View1"));
        ovGraphicsView* v2 = fw()->viewByName(QStringLiteral("View2"));
        fw()->slotSetActiveView(v1);
        viewsTest::show(a);
        QCOMPARE(v1->image(), a);
        fw()->slotSetActiveView(v2);
        // View2 is still empty at this point. Making an empty view active must not drop the image
        // being processed.
        QCOMPARE(ovCore_ImageManager::instance()->processingImage(), a);
        viewsTest::show(b);
        QCOMPARE(v2->image(), b);
        // Showing a in View2 takes it out of View1.
        viewsTest::show(a);
        QCOMPARE(v2->image(), a);
        QCOMPARE(v1->image(), static_cast<ovImage*>(nullptr));
        fw()->slotSetActiveView(v1);
        // b lost its place when a took over View2, so it now goes to View1. The two tools added
        // next therefore lie in different scenes.
        viewsTest::show(b);
        ViewRect* ta = viewsTest::addRect(a, 10, 10);
        ViewRect* tb = viewsTest::addRect(b, 10, 10);
        // Without this flag setSelected() has no effect on an item.
        ta->setFlag(QGraphicsItem::ItemIsSelectable);
        tb->setFlag(QGraphicsItem::ItemIsSelectable);
        ta->setSelected(true);
        QVERIFY(ta->isSelected());
        tb->setSelected(true);
        QVERIFY(tb->isSelected());
        // A QGraphicsScene knows only its own selection, and these tools are in two scenes.
        // Clearing the first one is therefore work the framework's side has to do, not Qt.
        QVERIFY(!ta->isSelected());
        fw()->setDisplayLayout(1);
    }

    // Two images side by side: each view keeps drawing its own picture whichever image is the
    // processing image; an image that leaves every view frees its display.
    void sideBySideViewsKeepTheirPictures()
    {
        fw()->setDisplayLayout(2);
        // Mind the names: v0 and v1 are View1 and View2 here, not View0 and View1.
        ovGraphicsView* v0 = fw()->viewByName(QStringLiteral("View1"));
        ovGraphicsView* v1 = fw()->viewByName(QStringLiteral("View2"));
        QVERIFY(v0->isVisibleTo(fw()) && v1->isVisibleTo(fw()));
        ovImage* a = viewsTest::newImage(cv::Mat(100, 120, CV_8UC1, cv::Scalar(210)), QStringLiteral("a"));
        ovImage* b = viewsTest::newImage(cv::Mat(100, 120, CV_16UC1, cv::Scalar(700)), QStringLiteral("b"));
        // With the window 0 to 1000 the grey value 700 is drawn as 700 / 1000 * 255, about 178,
        // which is the value expected from greyAt() below.
        b->setDisplayWindow(0, 1000);
        fw()->slotSetActiveView(v0);
        viewsTest::show(a);
        viewsTest::addRect(a, 10, 10);
        fw()->slotSetActiveView(v1);
        viewsTest::show(b);
        QCOMPARE(v0->image(), a);
        QCOMPARE(v1->image(), b);
        QApplication::processEvents();

        // What the view's scene draws at one pixel of its image.
        auto greyAt = [&](ovGraphicsView* view, ovImage* img) {
            // The single pixel starts black, so a picture that was dropped from the scene reads as
            // 0 and misses both expected values.
            QImage shot(1, 1, QImage::Format_RGB32);
            shot.fill(Qt::black);
            QPainter painter(&shot);
            // The point is the centre of image pixel (60, 70). Rendering a 1 x 1 scene area around
            // it keeps neighbouring pixels out, and going through the scene makes the result
            // independent of the view's scrolling.
            const QPointF at = img->existingPixmapItem()->mapToScene(QPointF(60.5, 70.5));
            view->scene()->render(&painter, QRectF(0, 0, 1, 1), QRectF(at - QPointF(0.5, 0.5), QSizeF(1, 1)));
            // The painter has to finish before the image under it is read.
            painter.end();
            return QColor(shot.pixel(0, 0)).red();
        };
        // The first round checks both pictures while b is the processing image, then makes a the
        // current one; the second round checks that state and returns to b. So View2 is active
        // after the loop, and c replaces b there.
        for (int round = 0; round < 2; ++round)
        {
            QVERIFY(a->isDisplayReady());
            QVERIFY(b->isDisplayReady());
            QVERIFY(!a->existingPixmapItem()->pixmap().isNull());
            QVERIFY2(qAbs(greyAt(v0, a) - 210) <= 2, qPrintable(QString::number(greyAt(v0, a))));
            QVERIFY2(qAbs(greyAt(v1, b) - 178) <= 3, qPrintable(QString::number(greyAt(v1, b))));
            // The first view becomes active again: its image is processed, the other keeps showing.
            fw()->slotSetActiveView(round == 0 ? v0 : v1);
            viewsTest::show(round == 0 ? a : b);
            QApplication::processEvents();
        }

        // The second view takes a third image: b leaves every view and frees its display.
        ovImage* c = viewsTest::newImage(cv::Mat(100, 120, CV_8UC1, cv::Scalar(20)), QStringLiteral("c"));
        viewsTest::show(c);
        QCOMPARE(v1->image(), c);
        // b is still registered with the manager, but no view shows it, so its display data must
        // be gone. a is still in View1 and keeps its own.
        QVERIFY(!b->isDisplayReady());
        QVERIFY(a->isDisplayReady());
        fw()->setDisplayLayout(1);
    }

    void drawingNeedsAnOrdinaryImage()
    {
        ovUserDatabase::instance()->logOut();
        QSignalSpy log(ovLog::instance(), &ovLog::sigShowLogInfo);
        // No image is shown yet, so there is nothing to draw on and the request returns null.
        QCOMPARE(fw()->slotDrawMeasurementTool(ViewRect::kTypeId, MT_USAGE_VOID_INSPECTION),
                 static_cast<ovMTBase*>(nullptr));
        auto* t = new ovImage(cv::Mat(50, 50, CV_8UC1, cv::Scalar(50)), QStringLiteral("t"));
        ovCore_ImageManager::instance()->registerTemplate(t);
        // The template is put into the view directly, so the next request meets a view that does
        // have an image, only not an ordinary one.
        fw()->viewByName(QStringLiteral("View1"))->showImage(t);
        fw()->slotSetActiveView(fw()->viewByName(QStringLiteral("View1")));
        QCOMPARE(fw()->slotDrawMeasurementTool(ViewRect::kTypeId, MT_USAGE_VOID_INSPECTION),
                 static_cast<ovMTBase*>(nullptr));
        // Neither refused request may announce a drawing in the log.
        for (const QList<QVariant>& line : log)
            QVERIFY(!line.at(0).toString().startsWith(QStringLiteral("Draw a")));
        // The view lets go of the template before the manager removes it.
        fw()->viewByName(QStringLiteral("View1"))->showImage(nullptr);
        ovCore_ImageManager::instance()->slotRemoveVImage(t);

        ovImage* img = viewsTest::newImage(cv::Mat(50, 50, CV_8UC1, cv::Scalar(50)), QStringLiteral("i"));
        viewsTest::show(img);
        // The same request on an ordinary image gives a tool, with the usage passed on to it and
        // named in the log line.
        ovMTBase* tool = fw()->slotDrawMeasurementTool(ViewRect::kTypeId, MT_USAGE_IMAGE_ALIGNMENT);
        QVERIFY(tool);
        QCOMPARE(tool->usage(), int(MT_USAGE_IMAGE_ALIGNMENT));
        QVERIFY(!log.isEmpty());
        QVERIFY(log.last().at(0).toString().startsWith(QStringLiteral("Draw a ViewRect for 'Image Alignment'")));
        // Dropping the unfinished drawing also takes the tool off the image, so the tool pointer
        // is not used after this.
        fw()->slotRemoveDrawingMT();
        QVERIFY(img->measurementTools().isEmpty());
    }

    void wheelBehaviourSwitch()
    {
        QSignalSpy spy(fw(), &ovCore_DisplayFramework::sigMouseWheelSwitchImages);
        ovSceneProcessingBase mainScene(QStringLiteral("main"), QString());
        fw()->showScene(&mainScene);
        fw()->slotSwitchMouseWheelBehavior(1);
        fw()->slotSwitchMouseWheelBehavior(5);
        fw()->slotSwitchMouseWheelBehavior(-1);
        QCOMPARE(spy.count(), 3);
        // The signal carries a value limited to 0 or 1: 5 arrives as 1 and -1 as 0. It is sent for
        // each request, also when the value is the same as before.
        QCOMPARE(spy.at(0).at(0).toInt(), 1);
        QCOMPARE(spy.at(1).at(0).toInt(), 1);
        QCOMPARE(spy.at(2).at(0).toInt(), 0);
        fw()->setDisplayLayout(1);
    }

    // All rows use the same image, 100 wide and 76 high. For 0.123 mm per pixel that is 12.3 and
    // 9.348, the latter rounded to 9.35 at two decimals; 12.3 shows that no zeros are filled in.
    void informationLine_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("pixelSize");
        QTest::addColumn<int>("precision"); // -1: the MEASURE tab never set one
        QTest::addColumn<QString>("size");
        QTest::newRow("pixels") << "pixels" << 1.0 << -1 << "100x76px";
        QTest::newRow("millimetres") << "millimeter" << 0.1 << -1 << "10x7.6mm";
        QTest::newRow("two decimals asked") << "millimeter" << 0.123 << 2 << "12.3x9.35mm";
        QTest::newRow("micrometres") << "micrometer" << 12.5 << -1 << "1250x950um";
    }
    void informationLine()
    {
        QFETCH(QString, unit);
        QFETCH(double, pixelSize);
        QFETCH(int, precision);
        QFETCH(QString, size);
        // Settings outlive a data row, so a row without a precision has to remove the key or it
        // would inherit the one from the row before.
        if (precision < 0)
            ovSettings::instance()->remove(QStringLiteral("REM_TBMT_InfoPrecision"));
        else
            ovSettings::instance()->setValue(QStringLiteral("REM_TBMT_InfoPrecision"), precision);
        fw()->setDisplayLayout(1);
        ovImage* img = viewsTest::newImage(cv::Mat(76, 100, CV_8UC1, cv::Scalar(60)), QStringLiteral("sized"));
        // The calibration maps 1 pixel to pixelSize units. The "pixels" row leaves the image
        // uncalibrated.
        if (unit != QLatin1String("pixels"))
            QVERIFY(img->setCalibration(unit, 1.0, pixelSize, false));
        viewsTest::show(img);
        ovGraphicsView* view = fw()->activeView();
        // The line is rebuilt here instead of waiting for a mouse move. The size is then searched
        // together with the bracket before it and the comma after it, so a longer number that
        // merely contains the wanted one does not match.
        view->refreshInfo();
        // Sizes written with the tool precision, never with binary noise such as 7.6000000000000005.
        QVERIFY2(view->infoSummary().contains(QStringLiteral("] %1, ").arg(size)), qPrintable(view->infoSummary()));
        ovSettings::instance()->remove(QStringLiteral("REM_TBMT_InfoPrecision"));
    }

    void zoomOnTheLineFollowsAResize()
    {
        fw()->setDisplayLayout(1);
        fw()->slotSetActiveView(fw()->viewByName(QStringLiteral("View1")));
        // The layout is applied once more because it shows the view that is active when it is set,
        // and that has just changed.
        fw()->setDisplayLayout(1);
        ovImage* img = viewsTest::newImage(cv::Mat(400, 600, CV_8UC1, cv::Scalar(60)), QStringLiteral("zoomed"));
        viewsTest::show(img);
        ovGraphicsView* view = fw()->activeView();
        view->refreshInfo();
        const QString before = view->infoSummary();
        // Half of 900 x 600 is 450 x 300, too small for the 600 x 400 picture at full size, so
        // fitting it must bring the scale below 1.
        fw()->resize(fw()->width() / 2, fw()->height() / 2);
        QApplication::processEvents();
        // The picture was fitted to the smaller view; the line says so without a mouse move.
        const QString zoom = QString::number(img->scaled() * 100.0, 'f', 2) + QLatin1Char('%');
        // The zoom is written as a percentage with two decimals, so a scale of 0.5 would read
        // 50.00%. First the line must have changed at all, then it must carry the image's present
        // scale.
        QVERIFY2(view->infoSummary() != before, qPrintable(before));
        QVERIFY2(view->infoSummary().contains(zoom), qPrintable(view->infoSummary() + QLatin1Char(' ') + zoom));
        QVERIFY(view->infoText().contains(zoom));
        fw()->resize(900, 600);
        QApplication::processEvents();
    }

    void failedImportKeepsTheViewAndItsLine()
    {
        fw()->setDisplayLayout(1);
        const QString folder = ovTest::makeTempFolder();
        ovImage* img = viewsTest::newImage(cv::Mat(40, 50, CV_8UC1, cv::Scalar(60)), QStringLiteral("kept"));
        viewsTest::show(img);
        ovGraphicsView* view = fw()->activeView();
        view->refreshInfo();
        const QString line = view->infoText();
        const QString fake = folder + QStringLiteral("/fake.tif");
        // The file exists and has an image suffix, but its 2000 equal letters are no TIFF, so the
        // import fails on the content and not on the name.
        QVERIFY(ovTest::writeFile(fake, QByteArray(2000, 'Q')));
        QSignalSpy log(ovLog::instance(), &ovLog::sigShowLogInfo);
        QVERIFY(ovCore_ImageManager::instance()->importImageFiles({fake}).isEmpty());
        QCOMPARE(view->image(), img);
        QCOMPARE(view->infoText(), line);
        // The failed import must not cost the old image its display data either.
        QVERIFY(img->isDisplayReady());
        bool reported = false;
        // The whole log is searched, since other lines may be written around the failure. The
        // entry looked for has 2 as its second argument and names the file.
        for (const QList<QVariant>& l : log)
            reported = reported || (l.at(1).toInt() == 2 && l.at(0).toString().contains(fake));
        QVERIFY(reported);
    }

    void renderFrameworkWith16BitImageAndTools()
    {
        fw()->setDisplayLayout(1);
        fw()->slotSetActiveView(fw()->viewByName(QStringLiteral("View1")));
        fw()->setDisplayLayout(1);
        // 200 rows by 300 columns with values from 0 to 60000, far beyond 8 bits, so the picture
        // has to be scaled down for the screen.
        cv::Mat pixels = ovTest::makeRamp(200, 300, CV_16UC1, 0, 60000);
        ovImage* img = viewsTest::newImage(pixels, QStringLiteral("ramp16"));
        viewsTest::show(img);
        // The tool covers x 100 to 180 and y 60 to 120. The samples below are placed by these
        // numbers.
        ViewRect* tool = viewsTest::addRect(img, 100, 60, 80, 60);
        tool->setBorderColor(QColor(255, 0, 0), false);
        tool->setPenWidth(4, false);
        QApplication::processEvents();
        const QImage shot = fw()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(!shot.isNull());
        ovGraphicsView* view = fw()->activeView();
        // Takes an image position through scene and view to a pixel of the grabbed framework, so
        // the samples stay right whatever the zoom and the place of the view.
        auto at = [&](QPointF imagePos) {
            const QPoint inView = view->mapFromScene(img->existingPixmapItem()->mapToScene(imagePos));
            return QColor(shot.pixel(view->mapTo(fw(), inView)));
        };
        // The ramp: dark on the left, bright on the right, grey.
        const QColor left = at(QPointF(5, 150));
        const QColor right = at(QPointF(295, 150));
        // Both samples lie at y = 150, below the tool, so its outline cannot colour them.
        QVERIFY2(left.red() < 40 && right.red() > 200,
                 qPrintable(QStringLiteral("%1 %2").arg(left.red()).arg(right.red())));
        QCOMPARE(right.red(), right.blue());
        // The tool's red outline over the image.
        bool red = false;
        // x = 140 is the middle of the tool's top edge at y = 60. A few rows on either side are
        // tried because zoom and rounding can shift the 4-wide outline slightly.
        for (int dy = -3; dy <= 3 && !red; ++dy)
        {
            const QColor c = at(QPointF(140, 60 + dy));
            red = c.red() > 200 && c.green() < 80;
        }
        // The picture is saved before the check, since a failing QVERIFY leaves the function at
        // once.
        if (!red)
            shot.save(ovTest::homeDir() + QStringLiteral("/../framework.png"));
        QVERIFY(red);
        // The information line of the view.
        QVERIFY(view->infoText().contains(QStringLiteral("ramp16")));
        // The line must give the depth of the image data, not that of the 8-bit picture drawn from
        // it.
        QVERIFY(view->infoText().contains(QStringLiteral("16bit")));
    }
};

OV_TEST_MAIN(tst_DisplayFramework)
#include "tst_displayframework.moc"
