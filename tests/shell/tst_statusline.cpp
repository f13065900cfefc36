// The status bar's line as the user meets it: the cause of a refused picture (and any line the
// log hub shows) stays in sight when the pointer passes over a control with a status tip, and a
// tip is never dressed in a refusal's red. A live change of
// language takes the line of the language before away with its colours. A store's lasting notice
// and the refused files' line share the bar without running over each other, the notice's tip
// says why the store cannot write, and the notice follows a live change of language.
#include "windowRoad.h"

#include "base/ovLog.h"
#include "base/ovStoreFaults.h"
#include "core/ovCore_ImageManager.h"
#include "ribbons/ovToolBar_MTProperty.h"
#include "ribbons/ovTopRibbon.h"
#include "shell/ovMainWindow.h"
#include "shell/ovStatusBar.h"

#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>

namespace {
QStatusBar* bar()
{
    return ovMainWindow::instance()->statusBar();
}

// A control of the window that shows a status tip when the pointer is over it.
QToolButton* usageButton()
{
    return ovToolBar_MTProperty::instance()->findChild<QToolButton*>(QStringLiteral("tb_usage"));
}

// The pointer put on a control: the bar shows its tip.
void hoverOver(QWidget* control)
{
    QTest::mouseMove(control, control->rect().center());
    QTRY_VERIFY(!bar()->currentMessage().isEmpty() && bar()->currentMessage() == control->statusTip());
}

void pointerAway()
{
    QWidget* view = ovMainWindow::instance()->centralWidget();
    QTest::mouseMove(view, view->rect().center());
}

} // namespace

class tst_statusline : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void lineComesBackAfterACover_data();
    void lineComesBackAfterACover();
    void switchTakesTheLineAway();
    void lineOfTheNewLanguageStays();
    void storeFaultBesideRefusals_data();
    void storeFaultBesideRefusals();
    void memoryLineNamesNoEmptyCaller();

private:
    ovMainWindow* m_window = nullptr;
};

void tst_statusline::initTestCase()
{
    m_window = road::startWindowWithDocks();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QVERIFY(usageButton() && usageButton()->isVisible());
    QVERIFY(!usageButton()->statusTip().isEmpty());
}

void tst_statusline::lineComesBackAfterACover_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("damagedFile");
    QTest::newRow("refused picture") << 2 << true;
    QTest::newRow("refusal") << 2 << false;
    QTest::newRow("confirmation") << 1 << false;
    QTest::newRow("capture") << 4 << false;
}

void tst_statusline::lineComesBackAfterACover()
{
    QFETCH(int, level);
    QFETCH(bool, damagedFile);
    pointerAway();
    QString line;
    if (damagedFile)
    {
        // A picture cut short in transfer, opened as the window opens files.
        const QString folder = ovTest::makeTempFolder(QStringLiteral("cut"));
        const QByteArray jpeg = ovTest::encoded(".jpg", ovTest::boardPicture(CV_8UC1));
        const QString path = folder + QStringLiteral("/cut.jpg");
        QVERIFY(ovTest::writeFile(path, jpeg.left(jpeg.size() / 2)));
        QVERIFY(ovCore_ImageManager::instance()->importImageFiles({path}).isEmpty());
        line = bar()->currentMessage();
        QVERIFY2(line.contains(path) && line.contains(QLatin1String("damaged")), qPrintable(line));
    }
    else
    {
        line = QStringLiteral("a line at level %1").arg(level);
        ovLog::log(line, level);
        QCOMPARE(bar()->currentMessage(), line);
    }
    const QString style = ovStatusBar::styleForLevel(level);
    QCOMPARE(bar()->styleSheet(), style);

    hoverOver(usageButton());
    // The tip is no refusal: it is shown plainly.
    QCOMPARE(bar()->styleSheet(), ovStatusBar::styleForLevel(1));
    pointerAway();
    QTRY_COMPARE(bar()->currentMessage(), line);
    QCOMPARE(bar()->styleSheet(), style);
}

void tst_statusline::switchTakesTheLineAway()
{
    pointerAway();
    const QString line = ovCore_ImageManager::tr("IM: Can not find template file (%1)").arg(QStringLiteral("gone"));
    ovLog::log(line, 2);
    QCOMPARE(bar()->currentMessage(), line);
    road::chooseLanguage(QStringLiteral("Korean"));
    QCoreApplication::processEvents();
    QVERIFY2(bar()->currentMessage().isEmpty(), qPrintable(bar()->currentMessage()));
    // Nor does an empty bar keep the refusal's red.
    QCOMPARE(bar()->styleSheet(), ovStatusBar::styleForLevel(1));
    // A tip passing by does not bring the line of the language before back.
    hoverOver(usageButton());
    pointerAway();
    QTRY_VERIFY(bar()->currentMessage().isEmpty());
    QCOMPARE(bar()->styleSheet(), ovStatusBar::styleForLevel(1));
    road::chooseLanguage(QStringLiteral("English"));
}

void tst_statusline::lineOfTheNewLanguageStays()
{
    // As at a start in a language: the translator is put in, a line is written in the language,
    // and only then does the window hear of the change.
    QTranslator translator;
    bool loaded = false;
    for (const QString& file : ovTopRibbon::applicationTranslationCandidates(QStringLiteral("Japanese")))
        loaded = loaded || translator.load(file);
    QVERIFY(loaded);
    QVERIFY(QCoreApplication::installTranslator(&translator));
    const QString line = QStringLiteral("written after the change");
    ovLog::log(line, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCOMPARE(bar()->currentMessage(), line);
    // A change after the line was written takes it away.
    QVERIFY(QCoreApplication::removeTranslator(&translator));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QVERIFY2(bar()->currentMessage().isEmpty(), qPrintable(bar()->currentMessage()));
}

void tst_statusline::storeFaultBesideRefusals_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("then");
    QTest::newRow("English, then Korean") << QStringLiteral("English") << QStringLiteral("Korean");
    QTest::newRow("Japanese, then Chinese") << QStringLiteral("Japanese") << QStringLiteral("Chinese");
    QTest::newRow("Korean, then English") << QStringLiteral("Korean") << QStringLiteral("English");
}

void tst_statusline::storeFaultBesideRefusals()
{
    QFETCH(QString, first);
    QFETCH(QString, then);
    m_window->showNormal();
    m_window->resize(1366, 768);
    QTRY_COMPARE(bar()->width(), 1366);
    road::chooseLanguage(first);
    const QString file = QStringLiteral("/data/ORVI/Database/orvi.images.sqlite");
    const QString detail = QStringLiteral("attempt to write a readonly database Unable to fetch row");
    const auto notice = [] {
        return QCoreApplication::translate("ovDatabase",
                                           "Image library changes not written yet: %1 (kept until they can be written)")
            .arg(1);
    };
    const auto cause = [file] {
        return QCoreApplication::translate("ovDatabase", "The image library %1 cannot be written.").arg(file);
    };
    ovStoreFaults::set(QStringLiteral("library:") + file, ovStoreFault{notice, cause, detail});
    QStringList paths, causes;
    for (int i = 0; i < 5; ++i)
    {
        paths << QStringLiteral("/lot/line 3/board with a long name %1.png").arg(i);
        causes << QStringLiteral("the file is damaged: part of its picture data is missing");
    }
    emit ovCore_ImageManager::instance()->sigImportEnded(8, paths, causes);

    auto* fault = bar()->findChild<QLabel*>(QStringLiteral("storeFault"));
    auto* refused = bar()->findChild<QLabel*>(QStringLiteral("importRefusals"));
    QVERIFY(fault && refused);
    QTRY_VERIFY(fault->isVisible() && refused->isVisible());
    const auto sideBySide = [&] {
        const QRect a = fault->geometry();
        const QRect b = refused->geometry();
        return !a.intersects(b) && bar()->rect().contains(a) && bar()->rect().contains(b) && a.width() > 0 &&
               b.width() > 0;
    };
    QTRY_VERIFY2(sideBySide(),
                 qPrintable(QStringLiteral("%1 %2 in %3")
                                .arg(QVariant(fault->geometry()).toString(), QVariant(refused->geometry()).toString(),
                                     QVariant(bar()->rect()).toString())));
    // The whole line stays in the label (it is cut short only as it is painted), and in the tip.
    QCOMPARE(fault->text(), notice());
    // The tip says what is not written and why, the store's own words on a line of their own.
    QCOMPARE(fault->toolTip(), notice() + QLatin1Char('\n') + cause() + QLatin1Char('\n') + detail);
    QVERIFY2(refused->toolTip().startsWith(refused->text()), qPrintable(refused->toolTip()));

    // A live switch: the notice is said again in the new language.
    const QString before = fault->text();
    road::chooseLanguage(then);
    QTRY_COMPARE(fault->text(), notice());
    QVERIFY(fault->text() != before);
    QCOMPARE(fault->toolTip(), notice() + QLatin1Char('\n') + cause() + QLatin1Char('\n') + detail);
    // The refused files' line, said in the language before, goes with the switch.
    QVERIFY(!refused->isVisible());

    ovStoreFaults::clear(QStringLiteral("library:") + file);
    QVERIFY(!fault->isVisible());
    refused->hide();
    road::chooseLanguage(QStringLiteral("English"));
}

void tst_statusline::memoryLineNamesNoEmptyCaller()
{
    ovCore_ImageManager::instance()->logMemoryUsage(QString(), 0);
    const QString line = bar()->currentMessage();
    QVERIFY2(line.startsWith(QStringLiteral("Current memory usage: ")) && !line.contains(QStringLiteral("[]")),
             qPrintable(line));
}

OV_TEST_MAIN(tst_statusline)
#include "tst_statusline.moc"
