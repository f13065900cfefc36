// A live change of the interface language, from each language to each other, as a user makes it
// through the ribbon's Settings menu: every window open at the time (the main window with every
// tab, the batch tool, the report panel, the template folder dialog, the image library) shows no
// text of the language left behind, and what the panels wrote themselves (the report cover's
// default texts, the library's group headers, a ring's report) follows the new language.
#include "windowLayout.h"
#include "windowRoad.h"

#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "base/ovSidePrograms.h"
#include "board/batch/ovbDialog_BatchTool.h"
#include "board/engine/ovbRobot.h"
#include "board/panels/ovbPara_Ring.h"
#include "core/ovCore_ImageManager.h"
#include "database/ovDatabase.h"
#include "database/ovDatabase_MainUI.h"
#include "database/ovDatabase_View.h"
#include "docks/ovDock_MTUsage.h"
#include "docks/ovTemplateSettings.h"
#include "filters/ovFilterManager.h"
#include "image/ovImage.h"
#include "reports/ovWidget_ImageReport.h"
#include "ribbons/ovRibbon_Tutorials.h"
#include "ribbons/ovTopRibbon.h"
#include "shell/ovMainWindow.h"
#include "void/ovvDialog_VoidDefinition.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCommandLinkButton>
#include <QDockWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

namespace {
QString writePng(const QString& folder, const QString& name, int grey)
{
    QImage image(120, 90, QImage::Format_Grayscale8);
    image.fill(grey);
    const QString path = folder + QLatin1Char('/') + name;
    image.save(path);
    return path;
}

// Texts of one language: Korean has its own letters, Japanese its kana; Chinese is written in
// Han characters, which Japanese shares (a Chinese text left on a Japanese screen is told by its
// simplified characters).
bool hasHangul(const QString& text)
{
    static const QRegularExpression hangul(
        QStringLiteral("[\\x{1100}-\\x{11FF}\\x{3130}-\\x{318F}\\x{AC00}-\\x{D7AF}]"));
    return text.contains(hangul);
}
bool hasKana(const QString& text)
{
    static const QRegularExpression kana(QStringLiteral("[\\x{3040}-\\x{30FF}]"));
    return text.contains(kana);
}
bool hasHan(const QString& text)
{
    static const QRegularExpression han(QStringLiteral("[\\x{4E00}-\\x{9FFF}]"));
    return text.contains(han);
}

// English words in a text: a word of three letters or more with small letters, outside file
// names, paths, numbers and bracketed tags (as the Korean screen check reads them).
const QStringList kNames = {QStringLiteral("ImageView"), QStringLiteral("Kelmar"), QStringLiteral("Visual"),
                            QStringLiteral("Systems"),   QStringLiteral("Kardo"),  QStringLiteral("Esc")};
bool hasEnglish(const QString& shown)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z]*[a-z][A-Za-z]*"));
    for (const QString& token : layout::wordTokens(shown))
    {
        // A name written together in capitals and small letters is the code's ("LandCount").
        if (token.contains(QRegularExpression(QStringLiteral("[a-z][A-Z]"))))
            continue;
        auto it = word.globalMatch(token);
        while (it.hasNext())
        {
            const QString w = it.next().captured();
            if (w.size() >= 3 && !kNames.contains(w))
                return true;
        }
    }
    return false;
}

bool ofLanguage(const QString& text, const QString& language, const QString& now)
{
    if (language == QLatin1String("Korean"))
        return hasHangul(text);
    if (language == QLatin1String("Japanese"))
        return hasKana(text);
    if (language == QLatin1String("Chinese"))
    {
        // Japanese writes in Han characters too, but never in the simplified forms.
        static const QRegularExpression simplified(
            QStringLiteral("[检测图设时间类选择删导开关闭显结计统颜边缘标库项页载输认确击键编辑齐对应发处样则层级种线动"
                           "态现网络为从还这单]"));
        return now == QLatin1String("Japanese") ? text.contains(simplified) : hasHan(text);
    }
    return hasEnglish(text);
}

// What a user reads of the widgets under `root`: window titles, tool tips, labels, buttons,
// group titles, tabs, combo items, line and text boxes and the captions of every table. The
// status bar's history and the file names of folder views are not the program's words.
QStringList shownTexts(QWidget* root)
{
    QStringList texts;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : qAsConst(widgets))
    {
        if (!w->isVisible() || qobject_cast<QStatusBar*>(w) ||
            (w->parentWidget() && qobject_cast<QStatusBar*>(w->parentWidget())))
            continue;
        const QString name = w->objectName().isEmpty() ? QLatin1String(w->metaObject()->className()) : w->objectName();
        const auto add = [&texts, &name](const QString& text) {
            if (!text.trimmed().isEmpty())
                texts << name + QStringLiteral(": ") + text;
        };
        // The main window's title is the version record the program also stores ("ORVI_Version").
        if (w->isWindow() && !qobject_cast<ovMainWindow*>(w))
            add(w->windowTitle());
        add(w->toolTip());
        if (auto* label = qobject_cast<QLabel*>(w))
            add(label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
        {
            // The MEASURE tab's font button shows a font family's name.
            if (w->objectName() != QLatin1String("tb_infoFont"))
                add(button->text());
        }
        else if (auto* box = qobject_cast<QGroupBox*>(w))
            add(box->title());
        else if (auto* combo = qobject_cast<QComboBox*>(w))
        {
            // A box the user types into shows what was typed; its choices are the program's.
            for (int i = 0; i < combo->count(); ++i)
                if (!combo->isEditable() || combo->itemData(i).isValid())
                    add(combo->itemText(i));
        }
        else if (auto* tabs = qobject_cast<QTabBar*>(w))
        {
            for (int i = 0; i < tabs->count(); ++i)
                add(tabs->tabText(i));
        }
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
        {
            if (!qobject_cast<QComboBox*>(edit->parentWidget()))
                add(edit->text());
        }
        else if (auto* text = qobject_cast<QTextEdit*>(w))
        {
            if (text->isReadOnly() || text->objectName().startsWith(QLatin1String("te_cover")))
                add(text->toPlainText());
        }
        else if (auto* header = qobject_cast<QHeaderView*>(w))
        {
            if (QAbstractItemModel* model = header->model())
                for (int i = 0; i < header->count(); ++i)
                    if (!header->isSectionHidden(i))
                        add(model->headerData(i, header->orientation()).toString());
        }
    }
    return texts;
}
} // namespace

class tst_languageswitch : public QObject
{
    Q_OBJECT
private:
    ovMainWindow* m_window = nullptr;
    ovbRobot* m_ring = nullptr;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void noTextOfTheOldLanguage_data();
    void noTextOfTheOldLanguage();
};

void tst_languageswitch::initTestCase()
{
    m_window = road::startWindowWithDocks();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QVERIFY(layout::fillScreen(m_window, QSize(1600, 900)));

    // Two boards in the library (a group of two) and open in the window.
    const QString folder = ovTest::makeTempFolder(QStringLiteral("boards"));
    const QStringList paths = {writePng(folder, QStringLiteral("board_a.png"), 60),
                               writePng(folder, QStringLiteral("board_b.png"), 90)};
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const QList<ovImage*> opened = manager->importImageFiles(paths);
    QCOMPARE(opened.size(), 2);
    // Opening a board keeps it in the library too; adding it again changes nothing.
    ovDatabase::instance()->addImages(opened);
    QCoreApplication::processEvents();

    // A ring robot with the grey statistics its inspection reports (kept in English, as peers
    // read them), shown by its panel in the tool properties dock.
    m_ring = qobject_cast<ovbRobot*>(manager->createMeasurementTool(manager->processingImage(), RobotRing));
    QVERIFY(m_ring);
    m_ring->setRect(20, 15, 60, 50, false);
    m_ring->setFinished();
    m_ring->setProperty("TempInfo", QStringLiteral("outer ms: 120.5,3.1\nsegme ms: 61,2.5\ninner ms: 131,4\n\n"
                                                   "q1: 118,2\nq2: 121,3\nq3: 119,2\nq4: 122,3\n"));
}

void tst_languageswitch::cleanupTestCase()
{
    ovSettings::instance()->setValue(QStringLiteral("SoftwareLanguage"), QStringLiteral("English"));
}

void tst_languageswitch::noTextOfTheOldLanguage_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    const QStringList languages = {QStringLiteral("English"), QStringLiteral("Korean"), QStringLiteral("Chinese"),
                                   QStringLiteral("Japanese")};
    for (const QString& from : languages)
        for (const QString& to : languages)
            if (from != to)
                QTest::newRow(qPrintable(from + QStringLiteral(" to ") + to)) << from << to;
}

void tst_languageswitch::noTextOfTheOldLanguage()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    road::chooseLanguage(from);
    ovTopRibbon* ribbon = m_window->topRibbon();
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    QWidget* pcb = m_window->ribbonTabs().value(QStringLiteral("PCB INSPECTION"));
    QWidget* file = nullptr;
    for (const QString& name : ribbon->tabNames())
        if (ribbon->ribbonByName(name)->findChild<QToolButton*>(QStringLiteral("tb_report")))
            file = ribbon->ribbonByName(name);
    QVERIFY(pcb && file);
    const auto openTab = [ribbon](QWidget* tab) {
        for (const QString& name : ribbon->tabNames())
            if (ribbon->ribbonByName(name) == tab && !ribbon->tabButton(name)->isChecked())
                QTest::mouseClick(ribbon->tabButton(name), Qt::LeftButton);
        return QTest::qWaitFor([tab] { return tab->isVisible(); }, 2000);
    };

    // Opened in the first language: the batch tool, the report panel, the template folder
    // dialog, the void definitions and the ring's panel in the tool properties dock.
    QVERIFY(openTab(pcb));
    QTest::mouseClick(pcb->findChild<QToolButton*>(QStringLiteral("tb_batch")), Qt::LeftButton);
    // The ribbon makes the window once, without a parent.
    ovbDialog_BatchTool* batch = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<ovbDialog_BatchTool*>(w))
            batch = found;
    QVERIFY(batch);
    QTRY_VERIFY(batch->isVisible());
    auto* properties = m_window->findChild<QDockWidget*>(QStringLiteral("ovbDock_ToolProperties"));
    QVERIFY(properties);
    if (!properties->isVisible())
        QTest::mouseClick(pcb->findChild<QToolButton*>(QStringLiteral("tb_showProperties")), Qt::LeftButton);
    QTRY_VERIFY(properties->isVisible());
    manager->selectMeasurementTools({m_ring}, true);
    QCoreApplication::processEvents();
    auto* ringPanel = properties->findChild<ovbPara_Ring*>();
    QVERIFY(ringPanel);
    const bool ringShown = QTest::qWaitFor([ringPanel] { return ringPanel->isVisible(); }, 2000);

    QVERIFY(openTab(file));
    auto* reportButton = file->findChild<QToolButton*>(QStringLiteral("tb_report"));
    QVERIFY(reportButton);
    auto* report = m_window->findChild<ovWidget_ImageReport*>();
    // The report command toggles the panel.
    if (!report || !report->isVisible())
        QTest::mouseClick(reportButton, Qt::LeftButton);
    report = m_window->findChild<ovWidget_ImageReport*>();
    QTRY_VERIFY(report && report->isVisible());

    ovTemplateSettings folders(m_window);
    folders.show();
    ovvDialog_VoidDefinition voids;
    voids.slotSetProcessingImage(manager->processingImage());
    voids.show();
    QVERIFY(QTest::qWaitForWindowExposed(&voids));

    // The switch, with everything open.
    // The void inspection tab is the one shown while the language changes.
    QWidget* voidTab = m_window->ribbonTabs().value(QStringLiteral("VOID INSPECTION"));
    QVERIFY(voidTab && openTab(voidTab));
    // A status line in the first language.
    ovLog::log(ovCore_ImageManager::tr("IM: Can not find template file (%1)").arg(QStringLiteral("board_a")), 2);
    QVERIFY(m_window->statusBar()->currentMessage().contains(QLatin1String("board_a")));
    road::chooseLanguage(to);
    QStringList left;
    const auto check = [&](const QString& where, const QStringList& texts) {
        for (const QString& text : texts)
            if (ofLanguage(text.mid(text.indexOf(QStringLiteral(": ")) + 2), from, to))
                left << where + QStringLiteral(" | ") + text;
    };
    // The status bar's line of the language before is not shown on.
    check(QStringLiteral("status bar"), {QStringLiteral("status: ") + m_window->statusBar()->currentMessage()});
    // The void inspection tab, shown during the change, laid out again for the new texts (none
    // of its controls cut).
    QCoreApplication::processEvents();
    QStringList cut = layout::cutControls(voidTab, m_window);
    // Every tab of the main window, the docks open beside it.
    for (const QString& name : ribbon->tabNames())
    {
        QWidget* tab = ribbon->ribbonByName(name);
        QVERIFY(openTab(tab));
        check(name, shownTexts(m_window));
    }
    check(QStringLiteral("batch tool"), shownTexts(batch));
    check(QStringLiteral("report panel"), shownTexts(report));
    check(QStringLiteral("template folder"), shownTexts(&folders));
    check(QStringLiteral("void definition"), shownTexts(&voids));
    // The measurement tools dock names its image in one text of the new language.
    auto* tools = m_window->findChild<QDockWidget*>(QStringLiteral("ovDock_MTReport"));
    QVERIFY(tools && manager->processingImage());
    QCOMPARE(tools->windowTitle(), QCoreApplication::translate("ovDock_MTReport", "Measurement Tools (in %1)")
                                       .arg(manager->processingImage()->name()));
    // What a screen reader announces: the image filters by their names and the tutorials by
    // theirs, in the new language, never by a name of the code or a key of the list.
    const QList<ovFilterButton*> filters = m_window->findChildren<ovFilterButton*>();
    QVERIFY(!filters.isEmpty());
    for (ovFilterButton* button : filters)
    {
        const QString expected = QCoreApplication::translate(button->translationContext().constData(),
                                                             button->name().toLatin1().constData());
        if (button->accessibleName() != expected || button->accessibleName().startsWith(QLatin1String("ovFilter")))
            left << QStringLiteral("filter button | %1 announced as \"%2\", not \"%3\"")
                        .arg(button->name(), button->accessibleName(), expected);
        check(QStringLiteral("filter button"), {QStringLiteral("accessible: ") + button->accessibleName()});
    }
    QWidget* tutorials = m_window->findChild<ovRibbon_Tutorials*>();
    QVERIFY(tutorials);
    const QList<QCommandLinkButton*> guides = tutorials->findChildren<QCommandLinkButton*>();
    QVERIFY(!guides.isEmpty());
    for (QCommandLinkButton* guide : guides)
    {
        if (guide->accessibleName() != guide->text() || !guide->accessibleDescription().isEmpty())
            left << QStringLiteral("tutorial button | \"%1\" announced as \"%2\" (%3)")
                        .arg(guide->text(), guide->accessibleName(), guide->accessibleDescription());
        check(QStringLiteral("tutorial button"), {QStringLiteral("accessible: ") + guide->accessibleName()});
    }
    if (ringShown)
        check(QStringLiteral("ring report"), {ringPanel->reportText()});
    // The report cover's texts the panel wrote itself read as the panel writes them now.
    for (const char* name : {"le_coverTitle", "le_coverSubtitle"})
    {
        auto* edit = report->findChild<QLineEdit*>(QLatin1String(name));
        QVERIFY(edit);
        QCOMPARE(edit->text(),
                 QCoreApplication::translate("ovWidget_ImageReport", name == QLatin1String("le_coverTitle")
                                                                         ? "Inspection Report"
                                                                         : "this report is generated by ORVI"));
    }

    QVERIFY(openTab(file));
    QTest::mouseClick(reportButton, Qt::LeftButton);
    QTRY_VERIFY(!report->isVisible());
    // FILE > Export > Integrate Report, made at the start and opened after the change: its
    // title, buttons and columns in the new language.
    QString integratorTitle;
    QStringList integratorTexts;
    road::whenShown(
        [&](QWidget* shown) {
            if (!shown->inherits("ovDialog_MrgReport"))
                return false;
            integratorTitle = shown->windowTitle();
            integratorTexts = shownTexts(shown);
            qobject_cast<QDialog*>(shown)->reject();
            return true;
        },
        30000);
    road::pickFromMenu(file->findChild<QToolButton*>(QStringLiteral("tb_exportExcel")),
                       QCoreApplication::translate("ovRibbon_File", "Integrate Report"));
    QTRY_VERIFY(!integratorTitle.isEmpty());
    QCOMPARE(integratorTitle, QCoreApplication::translate("ovDialog_MrgReport", "Report integrator"));
    check(QStringLiteral("report integrator"), integratorTexts);
    for (const char* text : {"Load", "Save", "Up", "Down", "Remove", "Clear", "File", "Error"})
    {
        const QString translated = QCoreApplication::translate("ovDialog_MrgReport", text);
        bool seen = false;
        for (const QString& shown : qAsConst(integratorTexts))
            seen = seen || shown.endsWith(QStringLiteral(": ") + translated);
        if (!seen)
            left << QStringLiteral("report integrator | no \"%1\" among %2")
                        .arg(translated, integratorTexts.join(QStringLiteral(", ")));
    }
    // The library in place of the images, with its group header counting the boards.
    auto* logo = ribbon->findChild<QToolButton*>(QStringLiteral("tb_menu"));
    auto* library = m_window->findChild<ovDatabase_MainUI*>();
    QVERIFY(logo && library);
    if (!library->isVisible())
        QTest::mouseClick(logo, Qt::LeftButton);
    QTRY_VERIFY(library->isVisible());
    check(QStringLiteral("library"), shownTexts(library));
    QTRY_VERIFY(!library->view()->folders().isEmpty());
    for (const ovDatabase_View::FolderEntry& group : library->view()->folders())
    {
        QVERIFY(group.header);
        QVERIFY2(group.header->folderInfo().contains(QLatin1String("2")), qPrintable(group.header->folderInfo()));
        check(QStringLiteral("library group"), {group.header->folderInfo()});
    }
    QTest::mouseClick(logo, Qt::LeftButton);
    QTRY_VERIFY(!library->isVisible());

    manager->selectMeasurementTools({m_ring}, false);
    batch->hide();
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char('\n'))));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

OV_TEST_MAIN(tst_languageswitch)
#include "tst_languageswitch.moc"
