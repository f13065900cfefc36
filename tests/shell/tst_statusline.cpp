// The status bar's line as the user meets it: the cause of a refused picture (and any line the
// log hub shows) stays in sight when the pointer passes over a control with a status tip, and a
// tip is never dressed in a refusal's red. A live change of
// language takes the line of the language before away with its colours.
#include "windowRoad.h"

#include "base/ovLog.h"
#include "core/ovCore_ImageManager.h"
#include "ribbons/ovToolBar_MTProperty.h"
#include "ribbons/ovTopRibbon.h"
#include "shell/ovMainWindow.h"
#include "shell/ovStatusBar.h"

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

OV_TEST_MAIN(tst_statusline)
#include "tst_statusline.moc"
