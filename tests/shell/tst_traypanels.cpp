// The tray panels under the images belong to the PCB INSPECTION tab: opened there from the tray
// line's "Open", the tray records leave with the tab when the user clicks another tab (or closes
// the ribbon), cover nothing of that tab's work area, and come back as they were with the tab;
// boards a line sends meanwhile are recorded all the same.
#include "ovRemoteLine.h"
#include "ovTestSupport.h"
#include "windowRoad.h"

#include "../pcb/pcbTemplateFile.h"

#include "board/engine/ovbInspection.h"
#include "board/panels/ovbStatus.h"
#include "platform/ovRemoteProtocol.h"
#include "views/ovCore_DisplayFramework.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QStandardItemModel>

#include <opencv2/imgcodecs.hpp>

namespace {
const QString kTemplate = QStringLiteral("PCB_TRAYS");
const QString kPcb = QStringLiteral("PCB INSPECTION");
// What the data rows name instead of a tab: a click on the open tab, which closes the ribbon.
const QString kClosedRibbon = QStringLiteral("(ribbon closed)");
} // namespace

class tst_traypanels : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void recordsLeaveWithTheirTab_data();
    void recordsLeaveWithTheirTab();
    void boardsRecordedWhileAnotherTabIsShown();

private:
    void openPcbTab();
    // The panels of the tray records drawn over the images, wherever they are.
    QStringList panelsOverTheView() const;

    ovMainWindow* m_window = nullptr;
    ovRibbon_PCBInspection* m_tab = nullptr;
    ovTest::RemoteLine m_line;
};

void tst_traypanels::initTestCase()
{
    qRegisterMetaType<ovImage*>("ovImage*");
    QVERIFY(m_line.open());
    m_line.serveFromSettings();
    ovbInspection::instance()->setErrorNotifier([](ovbRobot*, const QString&) {});
    m_tab = road::startWindowAt<ovRibbon_PCBInspection>(kPcb);
    QVERIFY(m_tab);
    m_window = ovMainWindow::instance();
    const QString templates = ovTest::makeTempFolder(QStringLiteral("templates"));
    QVERIFY(pcbTest::writeTemplateFile(pcbTest::smallBoard(), templates, kTemplate));
    QCOMPARE(m_line.ask(ovRemote::LoadTemplates, templates).result, quint16(0));
    QTRY_VERIFY_WITH_TIMEOUT(m_line.ask(ovRemote::GetAllTemplateNames, QString()).text.contains(kTemplate), 60000);
}

// Every case starts on the PCB tab with the records closed.
void tst_traypanels::cleanup()
{
    openPcbTab();
    auto* open = m_tab->traySimple()->findChild<QToolButton*>(QStringLiteral("tb_open"));
    if (open && m_tab->trayRecordsOpen())
        QTest::mouseClick(open, Qt::LeftButton);
}

void tst_traypanels::openPcbTab()
{
    ovTopRibbon* ribbon = m_window->topRibbon();
    if (!m_tab->isVisible())
        QTest::mouseClick(ribbon->tabButton(kPcb), Qt::LeftButton);
    QTRY_VERIFY(m_tab->isVisible());
}

QStringList tst_traypanels::panelsOverTheView() const
{
    QStringList shown;
    for (QWidget* panel : ovCore_DisplayFramework::instance()->findChildren<QWidget*>())
        if ((qobject_cast<ovbStatus_Simple*>(panel) || qobject_cast<ovbStatus_Detail*>(panel)) && panel->isVisible())
            shown << panel->objectName();
    return shown;
}

void tst_traypanels::recordsLeaveWithTheirTab_data()
{
    QTest::addColumn<QString>("tab");
    for (const QString& tab : ovMainWindow::instance()->topRibbon()->tabNames())
        if (tab != kPcb)
            QTest::newRow(qPrintable(tab)) << tab;
    QTest::newRow("ribbon closed") << kClosedRibbon;
}

// The records opened by the tray line's button; another tab clicked: neither the line nor the
// records stay over the images; the PCB tab clicked again: both are back, the button still
// offering to close the records.
void tst_traypanels::recordsLeaveWithTheirTab()
{
    QFETCH(QString, tab);
    openPcbTab();
    ovbStatus_Simple* line = m_tab->traySimple();
    ovbStatus_Detail* records = m_tab->trayDetail();
    auto* open = line->findChild<QToolButton*>(QStringLiteral("tb_open"));
    QVERIFY(open);
    QTRY_VERIFY(line->isVisible());
    QVERIFY(!records->isVisible());
    QTest::mouseClick(open, Qt::LeftButton);
    QTRY_VERIFY(records->isVisible());
    QCOMPARE(open->text(), QStringLiteral("Close"));

    ovTopRibbon* ribbon = m_window->topRibbon();
    QTest::mouseClick(ribbon->tabButton(tab == kClosedRibbon ? kPcb : tab), Qt::LeftButton);
    QTRY_VERIFY(!m_tab->isVisible());
    if (tab == kClosedRibbon)
        QVERIFY(ribbon->openTabKey().isEmpty());
    else
        QTRY_VERIFY(ribbon->ribbonByName(tab)->isVisible());
    QCoreApplication::processEvents();
    QCOMPARE(panelsOverTheView(), QStringList());
    // Still open, though not shown.
    QVERIFY(m_tab->trayRecordsOpen());

    QTest::mouseClick(ribbon->tabButton(kPcb), Qt::LeftButton);
    QTRY_VERIFY(m_tab->isVisible());
    QTRY_VERIFY(records->isVisible());
    QVERIFY(line->isVisible());
    QCOMPARE(open->text(), QStringLiteral("Close"));
    // Both laid out inside the view again.
    QWidget* view = ovCore_DisplayFramework::instance();
    for (QWidget* panel : {static_cast<QWidget*>(line), static_cast<QWidget*>(records)})
        QVERIFY2(view->rect().contains(QRect(panel->mapTo(view, QPoint(0, 0)), panel->size())),
                 qPrintable(panel->objectName()));

    // Closed by its button, it stays away when the tab comes and goes.
    QTest::mouseClick(open, Qt::LeftButton);
    QTRY_VERIFY(!records->isVisible());
    QCOMPARE(open->text(), QStringLiteral("Open"));
    QTest::mouseClick(ribbon->tabButton(tab == kClosedRibbon ? kPcb : tab), Qt::LeftButton);
    QTRY_VERIFY(!m_tab->isVisible());
    QTest::mouseClick(ribbon->tabButton(kPcb), Qt::LeftButton);
    QTRY_VERIFY(m_tab->isVisible());
    QVERIFY(!records->isVisible());
}

// A tray's five frames sent by the line while the VIEW tab is open: the records, open though not
// shown, keep the tray; back on the PCB tab the panel lists it with its board.
void tst_traypanels::boardsRecordedWhileAnotherTabIsShown()
{
    openPcbTab();
    ovbStatus_Detail* records = m_tab->trayDetail();
    auto* open = m_tab->traySimple()->findChild<QToolButton*>(QStringLiteral("tb_open"));
    QTest::mouseClick(open, Qt::LeftButton);
    QTRY_VERIFY(records->isVisible());
    const int traysBefore = records->model()->rowCount();
    QVERIFY(road::openTab(QStringLiteral("VIEW")));
    QTRY_VERIFY(!m_tab->isVisible());

    const QString boards = ovTest::makeTempFolder(QStringLiteral("boards"));
    const pcbTest::Layout l = pcbTest::smallBoard();
    QCOMPARE(m_line.ask(ovRemote::AutoInspectionStarted, QString()).result, quint16(0));
    for (int f = 0; f < 5; ++f)
    {
        const QString path = QDir(boards).filePath(QStringLiteral("Module0_Frame%1.png").arg(f));
        QVERIFY(cv::imwrite(QFile::encodeName(path).toStdString(), pcbTest::boardView(l, 1.0, cv::Point2d(3, -2))));
        const ovRemote::Reply reply = m_line.ask(ovRemote::AddImageWithTemplate, path + QLatin1Char(';') + kTemplate);
        QCOMPARE(reply.result, quint16(0));
        QCOMPARE(reply.text.section(QLatin1Char(';'), 1), QStringLiteral("GOOD"));
    }
    QCOMPARE(panelsOverTheView(), QStringList());
    QCOMPARE(records->state(), ovbStatus_Detail::Recording);
    const QString tray = records->trayPath(records->currentTrayName());
    QVERIFY2(QFile::exists(tray), qPrintable(tray));
    QSettings file(tray, QSettings::IniFormat);
    for (int f = 0; f < 5; ++f)
        QCOMPARE(file.value(QStringLiteral("Board0/Frame%1/IsGood").arg(f)).toString(), QStringLiteral("true"));
    QCOMPARE(m_line.ask(ovRemote::AutoInspectionStopped, QString()).result, quint16(0));

    openPcbTab();
    QTRY_VERIFY(records->isVisible());
    QCOMPARE(records->model()->rowCount(), traysBefore + 1);
    QCOMPARE(m_tab->traySimple()->counts(), QStringLiteral("1/1/0"));
}

OV_TEST_MAIN(tst_traypanels)
#include "tst_traypanels.moc"
