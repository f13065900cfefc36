// The interface language chosen through the ribbon's Settings menu, as a user does it: the
// tabs and ribbons follow the translations built beside the program, and the docks whose
// titles carry live text (image counts, the template folder, the measured image) keep it
// through a change to another language and back.
#include "windowLayout.h"
#include "windowRoad.h"

#include "base/ovSettings.h"
#include "base/ovSidePrograms.h"
#include "board/engine/ovbInspection.h"
#include "board/engine/ovbReportText.h"
#include "board/engine/ovbRobot.h"
#include "board/panels/ovbPara_Info.h"
#include "board/panels/ovbStatus.h"
#include "board/panels/ovbTableModel_DockProperty.h"
#include "core/ovCore_ImageManager.h"
#include "database/ovAnalyst.h"
#include "database/ovAnalystViewer.h"
#include "database/ovDatabase_MainUI.h"
#include "docks/ovDock_Images.h"
#include "docks/ovDock_MTReport.h"
#include "docks/ovDock_Templates.h"
#include "image/ovDialog_Calibration.h"
#include "image/ovImage.h"
#include "mtools/ovMT_Rectangle.h"
#include "ribbons/ovRibbon_Tutorials.h"
#include "ribbons/ovToolBar_MTProperty.h"
#include "ribbons/ovTopRibbon.h"
#include "shell/ovMainWindow.h"
#include "void/ovvDialog_VoidDefinition.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

namespace {
QString writePng(const QString& folder, const QString& name, int grey)
{
    QImage image(40, 30, QImage::Format_Grayscale8);
    image.fill(grey);
    const QString path = folder + QLatin1Char('/') + name;
    image.save(path);
    return path;
}

QString buttonText(QWidget* ribbon, const char* name)
{
    auto* button = ribbon ? ribbon->findChild<QToolButton*>(QLatin1String(name)) : nullptr;
    return button ? button->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// Words in capitals that are names and codes in every language (a word in capitals of four
// letters or more is English otherwise: "NAME", "RESULT").
const QStringList kCodes = {QStringLiteral("ORVI"),  QStringLiteral("MLCC"), QStringLiteral("TIFF"),
                            QStringLiteral("DICOM"), QStringLiteral("ASTM"), QStringLiteral("JPEG"),
                            QStringLiteral("HDR"),   QStringLiteral("UDP"),  QStringLiteral("USB"),
                            QStringLiteral("RECT")};
// Names the PCB INSPECTION tab keeps in English in every language (the focus item's kind).
const QStringList kNames = {QStringLiteral("ImageView")};

// English left on a translated screen: a word of three letters or more with small letters
// ("Level", "SolidLine"), or of four capitals or more that is no code ("NOTES"). Names, codes and
// symbols stay as they are in every language: short words in capitals (BGA, NG, ID), numbers,
// units and codes (8-Bit, mm, Tool1), and file names and paths (what holds a dot, slash or
// underscore is the user's data).
QStringList englishWords(const QString& shown)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z]*[a-z][A-Za-z]*"));
    QStringList found;
    for (const QString& token : layout::wordTokens(shown))
    {
        auto it = word.globalMatch(token);
        while (it.hasNext())
        {
            const QString w = it.next().captured();
            if (w.size() >= 3 && !kNames.contains(w))
                found << w;
        }
        static const QRegularExpression capitals(QStringLiteral("\\b[A-Z]{4,}\\b"));
        auto caps = capitals.globalMatch(token);
        while (caps.hasNext())
        {
            const QString w = caps.next().captured();
            if (!kCodes.contains(w))
                found << w;
        }
    }
    return found;
}

// The texts of the widgets a user sees under `root`, each with the name of its widget:
// labels, buttons, group titles, tab titles and the items of lists and fixed combo boxes
// (an editable box holds what the user typed).
QStringList englishShown(QWidget* root, const QList<QWidget*>& skipped)
{
    QStringList found;
    auto check = [&found](QWidget* w, const QString& text) {
        const QStringList words = englishWords(text);
        if (!words.isEmpty())
            found << QStringLiteral("%1 (%2): \"%3\"")
                         .arg(w->objectName(), QLatin1String(w->metaObject()->className()), text);
    };
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : qAsConst(widgets))
    {
        if (!w->isVisible())
            continue;
        bool inSkipped = false;
        for (QWidget* s : skipped)
            inSkipped = inSkipped || s == w || s->isAncestorOf(w);
        if (inSkipped)
            continue;
        if (auto* label = qobject_cast<QLabel*>(w))
            check(w, label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
        {
            auto* tool = qobject_cast<QToolButton*>(w);
            // The MEASURE tab's font button shows a font family's name.
            const bool fontName = w->objectName() == QLatin1String("tb_infoFont");
            if (!fontName && (!tool || tool->toolButtonStyle() != Qt::ToolButtonIconOnly || tool->icon().isNull()))
                check(w, button->text());
        }
        else if (auto* box = qobject_cast<QGroupBox*>(w))
            check(w, box->title());
        else if (auto* combo = qobject_cast<QComboBox*>(w))
        {
            if (!combo->isEditable())
                for (int i = 0; i < combo->count(); ++i)
                    check(w, combo->itemText(i));
        }
        else if (auto* list = qobject_cast<QListWidget*>(w))
        {
            for (int i = 0; i < list->count(); ++i)
                check(w, list->item(i)->text());
        }
        else if (auto* tabs = qobject_cast<QTabBar*>(w))
        {
            for (int i = 0; i < tabs->count(); ++i)
                check(w, tabs->tabText(i));
        }
        else if (auto* date = qobject_cast<QDateTimeEdit*>(w))
        {
            // Month and day names as the interface language writes them.
            check(w, date->text());
        }
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
        {
            // What the program writes into a box the user cannot type in, and the grey hint of
            // an empty box.
            if (!edit->isEnabled() || edit->isReadOnly())
                check(w, edit->text());
            if (edit->text().isEmpty())
                check(w, edit->placeholderText());
        }
        else if (auto* header = qobject_cast<QHeaderView*>(w))
        {
            if (QAbstractItemModel* model = header->model())
                for (int i = 0; i < header->count(); ++i)
                    if (!header->isSectionHidden(i))
                        check(w, model->headerData(i, header->orientation()).toString());
        }
        else if (auto* tree = qobject_cast<QTreeView*>(w))
        {
            // The groups of a tree as its delegate shows them.
            QAbstractItemModel* model = tree->model();
            auto* delegate = qobject_cast<QStyledItemDelegate*>(tree->itemDelegate());
            if (model && delegate)
                for (int row = 0; row < model->rowCount(); ++row)
                    check(w, delegate->displayText(model->index(row, 0).data(), QLocale()));
        }
        else if (auto* table = qobject_cast<QTableView*>(w))
        {
            // Words the program writes into a table's cells (verdicts); the tables' names and
            // types are the user's and the robots' own.
            QAbstractItemModel* model = table->model();
            // The robot table's verdict and notes are the program's words too.
            const bool robots = qobject_cast<ovbTableModel_DockProperty*>(model) != nullptr;
            for (int row = 0; model && row < model->rowCount(); ++row)
                for (int column = 0; column < model->columnCount(); ++column)
                {
                    const QString text = model->index(row, column).data().toString();
                    const bool verdict = robots && (column == ovbTableModel_DockProperty::ColumnResult ||
                                                    column == ovbTableModel_DockProperty::ColumnNotes);
                    if (text == QLatin1String("Good") || verdict)
                        check(w, text);
                }
        }
    }
    return found;
}
} // namespace

class tst_languagewindow : public QObject
{
    Q_OBJECT
private:
    ovMainWindow* m_window = nullptr;
    QHash<QString, QString> m_englishTitles;

    QHash<QString, QString> dockTitles() const;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void koreanTabsAndRibbons();
    void koreanScreensShowNoEnglish_data();
    void koreanScreensShowNoEnglish();
    void koreanChoicesKeepEnglishValues();
    void englishAgainKeepsLiveDockTitles();
    void statisticsDatesWholeAfterSwitch_data();
    void statisticsDatesWholeAfterSwitch();
};

QHash<QString, QString> tst_languagewindow::dockTitles() const
{
    return {{QStringLiteral("images"), m_window->findChild<ovDock_Images*>()->windowTitle()},
            {QStringLiteral("templates"), m_window->templatesDock()->windowTitle()},
            {QStringLiteral("measurements"), ovCore_ImageManager::instance()->mtReportDock()->windowTitle()}};
}

void tst_languagewindow::initTestCase()
{
    m_window = road::startWindowWithDocks();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));

    const QString folder = ovTest::makeTempFolder(QStringLiteral("images"));
    const QList<ovImage*> images = ovCore_ImageManager::instance()->importImageFiles(
        {writePng(folder, QStringLiteral("board_a.png"), 40), writePng(folder, QStringLiteral("board_b.png"), 90)});
    QCOMPARE(images.size(), 2);
    QCoreApplication::processEvents();

    // A tool on the board, none selected: the PCB table lists it with its verdict and the
    // MEASURE tab says nothing is selected.
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    auto* rect = static_cast<ovMT_Rectangle*>(
        manager->createMeasurementTool(manager->processingImage(), ovMT_Rectangle::kTypeId));
    QVERIFY(rect);
    rect->setRect(5, 5, 20, 10, false);
    rect->setFinished();
    manager->selectMeasurementTools({rect}, true);
    manager->selectMeasurementTools({rect}, false);
    QCoreApplication::processEvents();

    m_englishTitles = dockTitles();
    QCOMPARE(m_englishTitles.value("images"), QStringLiteral("Images [T2|G0|N0]"));
    QVERIFY2(m_englishTitles.value("templates").startsWith(QLatin1String("Templates /")),
             qPrintable(m_englishTitles.value("templates")));
    QVERIFY2(m_englishTitles.value("measurements").contains(QLatin1String(" (in board_")),
             qPrintable(m_englishTitles.value("measurements")));
}

void tst_languagewindow::cleanupTestCase()
{
    ovSettings::instance()->setValue(QStringLiteral("SoftwareLanguage"), QStringLiteral("English"));
}

void tst_languagewindow::koreanTabsAndRibbons()
{
    road::chooseLanguage(QStringLiteral("Korean"));
    QCOMPARE(ovSettings::instance()->value("SoftwareLanguage").toString(), QStringLiteral("Korean"));

    ovTopRibbon* ribbon = m_window->topRibbon();
    const QStringList tabs = ribbon->tabNames();
    for (const QString& korean : {QStringLiteral("파일"), QStringLiteral("이미지"), QStringLiteral("측정"),
                                  QStringLiteral("PCB 검사"), QStringLiteral("보이드 검사")})
        QVERIFY2(tabs.contains(korean), qPrintable(tabs.join(QLatin1String(", "))));
    // The tabs are still found by their English keys.
    QWidget* image = ribbon->ribbonByName(QStringLiteral("IMAGE"));
    QWidget* pcb = m_window->ribbonTabs().value(QStringLiteral("PCB INSPECTION"));
    QWidget* voids = m_window->ribbonTabs().value(QStringLiteral("VOID INSPECTION"));
    QVERIFY(image && pcb && voids);
    QCOMPARE(ribbon->tabButton(QStringLiteral("이미지"))->text(), QStringLiteral("이미지"));

    // Open the IMAGE tab by its button, as a user would, and read its ribbon.
    QTest::mouseClick(ribbon->tabButton(QStringLiteral("이미지")), Qt::LeftButton);
    QTRY_VERIFY(image->isVisible());
    QCOMPARE(buttonText(image, "tb_revert"), QStringLiteral("이미지 되돌리기"));
    QCOMPARE(buttonText(image, "tb_auto"), QStringLiteral("자동"));
    QCOMPARE(buttonText(pcb, "tb_inspection"), QStringLiteral("검사"));
    QCOMPARE(buttonText(pcb, "tb_addTool"), QStringLiteral("도구 추가"));
    QCOMPARE(buttonText(voids, "tb_editor"), QStringLiteral("편집기"));
    QCOMPARE(buttonText(voids, "tb_inspect"), QStringLiteral("검사"));

    const QHash<QString, QString> titles = dockTitles();
    QCOMPARE(titles.value("images"), QStringLiteral("이미지 [T2|G0|N0]"));
    QVERIFY2(titles.value("templates").startsWith(QStringLiteral("템플릿 /")), qPrintable(titles.value("templates")));
    // The image's name in a Korean title, no English word around it.
    QVERIFY2(titles.value("measurements").contains(QLatin1String("board_")) &&
                 !titles.value("measurements").contains(QLatin1String(" (in ")) &&
                 titles.value("measurements").startsWith(QStringLiteral("측정 도구")),
             qPrintable(titles.value("measurements")));
}

void tst_languagewindow::koreanScreensShowNoEnglish_data()
{
    // The same texts reach every translated language; Korean last, as the tests after it read.
    QTest::addColumn<QString>("language");
    QTest::newRow("Chinese") << QStringLiteral("Chinese");
    QTest::newRow("Japanese") << QStringLiteral("Japanese");
    QTest::newRow("Korean") << QStringLiteral("Korean");
}

// Every tab opened from its button, then the image library from the logo: what the window shows
// in Korean (Chinese, Japanese) holds no English text (texts shown without passing through the
// translations). Among them the robot table after an inspection, the tray panels with their
// summary, the statistics viewer and the status bar's lines.
void tst_languagewindow::koreanScreensShowNoEnglish()
{
    QFETCH(QString, language);
    if (ovSettings::instance()->value("SoftwareLanguage").toString() != language)
        road::chooseLanguage(language);
    QCOMPARE(ovSettings::instance()->value("SoftwareLanguage").toString(), language);
    ovTopRibbon* ribbon = m_window->topRibbon();
    // On the small screen, with the bottom dock and the PCB tab's tool properties dock open.
    QVERIFY(layout::fillScreen(m_window, QSize(1600, 900)));
    QVERIFY(layout::setDockShown(m_window, "cb_showMTs", "ovDock_MTReport", true));
    QWidget* pcb = m_window->ribbonTabs().value(QStringLiteral("PCB INSPECTION"));
    QPushButton* pcbButton = nullptr;
    for (const QString& tab : ribbon->tabNames())
        if (ribbon->ribbonByName(tab) == pcb)
            pcbButton = ribbon->tabButton(tab);
    QVERIFY(pcbButton);
    if (!pcbButton->isChecked())
        QTest::mouseClick(pcbButton, Qt::LeftButton);
    QTRY_VERIFY(pcb->isVisible());
    auto* properties = m_window->findChild<QDockWidget*>(QStringLiteral("ovbDock_ToolProperties"));
    QVERIFY(properties);
    if (!properties->isVisible())
        QTest::mouseClick(pcb->findChild<QToolButton*>(QStringLiteral("tb_showProperties")), Qt::LeftButton);
    QTRY_VERIFY(properties->isVisible());
    // The tray records: the compact panel's button opens the detail panel, on its statistics.
    auto* simple = m_window->findChild<ovbStatus_Simple*>();
    auto* detail = m_window->findChild<ovbStatus_Detail*>();
    QVERIFY(simple && detail);
    QTRY_VERIFY(simple->isVisible());
    if (!detail->isVisible())
        QTest::mouseClick(simple->findChild<QToolButton*>(QStringLiteral("tb_open")), Qt::LeftButton);
    QTRY_VERIFY(detail->isVisible());
    auto* trayTabs = detail->findChild<QTabWidget*>();
    QVERIFY(trayTabs);
    QTest::mouseClick(trayTabs->tabBar(), Qt::LeftButton, Qt::NoModifier, trayTabs->tabBar()->tabRect(0).center());
    QTRY_COMPARE(trayTabs->currentIndex(), 0);
    QVERIFY(!detail->summaryText().isEmpty());
    const auto summaryWords = [](const QString& what, const QString& text) {
        return englishWords(text).isEmpty() ? QStringList() : QStringList(QStringLiteral("%1: \"%2\"").arg(what, text));
    };
    // The void inspection tab is laid out elsewhere and checked by its own tests.
    QWidget* voids = m_window->ribbonTabs().value(QStringLiteral("VOID INSPECTION"));
    const auto everyTab = [&] {
        QStringList english;
        for (const QString& tab : ribbon->tabNames())
        {
            QPushButton* button = ribbon->tabButton(tab);
            QWidget* shown = ribbon->ribbonByName(tab);
            if (!button || !shown || shown == voids)
                continue;
            if (!button->isChecked())
                QTest::mouseClick(button, Qt::LeftButton);
            QTest::qWaitFor([shown] { return shown->isVisible(); }, 2000);
            english += englishShown(m_window, {voids});
        }
        return english;
    };
    const auto statusLine = [this](const QString& what) {
        const QString status = m_window->statusBar()->currentMessage();
        return englishWords(status).isEmpty()
                   ? QStringList()
                   : QStringList(QStringLiteral("status bar (%1): \"%2\"").arg(what, status));
    };
    // What was shown before the language changed (the image opened in English, its tool's
    // verdict, the empty selection) follows the language too.
    QStringList english = everyTab();
    english += summaryWords(QStringLiteral("tray summary"), detail->summaryText());
    // An image opened in the language: the tabs follow it with their own texts.
    const QString folder = ovTest::makeTempFolder(QStringLiteral("korean"));
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    ovImage* before = manager->processingImage();
    const QList<ovImage*> opened = manager->importImageFiles({writePng(folder, QStringLiteral("Module01_c.png"), 60)});
    QCOMPARE(opened.size(), 1);
    QCoreApplication::processEvents();
    // The status bar's last line (the memory the opened image took), then a new calibration.
    QVERIFY(!m_window->statusBar()->currentMessage().isEmpty());
    english += statusLine(QStringLiteral("opened"));
    QVERIFY(opened.first()->setCalibration(QStringLiteral("pixels"), 1, 1, true));
    QCoreApplication::processEvents();
    english += statusLine(QStringLiteral("calibration"));
    // A template chosen: the bar names its source image.
    const QString tutorial =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tutorials/pcb/PCB_Tutorial.xml"));
    if (manager->templates().isEmpty())
        QVERIFY(manager->loadTemplate(tutorial));
    manager->selectTemplate(manager->templates().first()->name());
    QCoreApplication::processEvents();
    english += statusLine(QStringLiteral("template"));
    manager->setProcessingImage(opened.first());
    QCoreApplication::processEvents();
    // Robots on the image, judged: one inspected, one a stopped run did not reach.
    QList<ovbRobot*> robots;
    for (int i = 0; i < 2; ++i)
    {
        auto* robot = qobject_cast<ovbRobot*>(manager->createMeasurementTool(opened.first(), RobotRect));
        QVERIFY(robot);
        robot->setRect(4 + 18 * i, 4, 14, 12, false);
        robot->setFinished();
        robots << robot;
    }
    ovbInspection::instance()->inspectRobot(robots.at(0), false);
    robots.at(1)->markNotInspected(QStringLiteral("the inspection was stopped"));
    manager->selectMeasurementTools({robots.at(0)}, true);
    manager->selectMeasurementTools({robots.at(0)}, false);
    QCoreApplication::processEvents();
    QTableView* table = properties->findChild<QTableView*>(QStringLiteral("tableView"));
    QVERIFY(table);
    QTRY_COMPARE(table->model()->rowCount(), 2);
    QCOMPARE(table->model()->index(1, ovbTableModel_DockProperty::ColumnNotes).data(Qt::EditRole).toString(),
             ovbRobot::notInspectedText());
    english += everyTab();
    // The function debug mode, switched on by its key: the status bar says so in the language,
    // and a QFP robot drawn on the board shows its parameter panel, with its inner and outer
    // limits, in the dock.
    QTest::keyClick(m_window, Qt::Key_F1, Qt::AltModifier);
    QVERIFY(manager->isDebugMode());
    QCoreApplication::processEvents();
    english += statusLine(QStringLiteral("debug mode on"));
    auto* qfp = qobject_cast<ovbRobot*>(manager->createMeasurementTool(opened.first(), RobotQFP));
    QVERIFY(qfp);
    qfp->setRect(4, 20, 30, 8, false);
    qfp->setFinished();
    manager->selectMeasurementTools({qfp}, true);
    QCoreApplication::processEvents();
    auto* qfpPanel = properties->findChild<QWidget*>(QStringLiteral("ovbPara_QFP"));
    QVERIFY(qfpPanel);
    QTRY_VERIFY(qfpPanel->isVisible());
    english += englishShown(qfpPanel, {});
    manager->selectMeasurementTools({qfp}, false);
    QTest::keyClick(m_window, Qt::Key_F1, Qt::AltModifier);
    QVERIFY(!manager->isDebugMode());
    QCoreApplication::processEvents();
    english += statusLine(QStringLiteral("debug mode off"));
    // A chip robot that checks its angle: the dock's information on it (its verdict and the
    // report of its inspection) reads in the language; the report itself stays as peers read it.
    QImage land(480, 360, QImage::Format_Grayscale8);
    land.fill(60);
    {
        QPainter painter(&land);
        painter.fillRect(QRect(300, 70, 60, 30), QColor(190, 190, 190));
    }
    const QString landPath = folder + QStringLiteral("/board_land.png");
    QVERIFY(land.save(landPath));
    const QList<ovImage*> landImages = manager->importImageFiles({landPath});
    QCOMPARE(landImages.size(), 1);
    manager->setProcessingImage(landImages.first());
    QCoreApplication::processEvents();
    auto* chip = qobject_cast<ovbRobot*>(manager->createMeasurementTool(landImages.first(), RobotRect));
    QVERIFY(chip);
    chip->setRect(260, 40, 160, 100, false);
    chip->setFinished();
    chip->setProperty("CheckAngle", true);
    ovbInspection::instance()->inspectRobot(chip, true);
    QVERIFY(!chip->infoText().isEmpty());
    manager->selectMeasurementTools({chip}, true);
    QCoreApplication::processEvents();
    auto* info = properties->findChild<ovbPara_Info*>();
    QVERIFY(info);
    QTRY_VERIFY(info->isVisible());
    QVERIFY(!info->text().isEmpty());
    english += summaryWords(QStringLiteral("robot information"), info->text());
    // The lines of a chip's angle check as the dock shows them: the words follow the language,
    // the numbers and signs stay.
    const QString angle =
        ovbShownReportText(QStringLiteral("[check angle]\nangle in image    = 12\n - defined template angle  = 10\n"));
    QVERIFY2(angle.contains(QLatin1String("    = 12\n")) && angle.contains(QLatin1String("  = 10")), qPrintable(angle));
    english += summaryWords(QStringLiteral("angle check"), angle);
    // A robot that still needs its template's references says so in the status bar in the
    // language: its kind and the references it lacks.
    chip->failInspectionLogged(
        QStringLiteral("no template reference for land area, template length: inspect the template first"));
    QCoreApplication::processEvents();
    english += statusLine(QStringLiteral("robot without references"));
    manager->selectMeasurementTools({chip}, false);
    manager->slotRemoveVImage(landImages.first());
    manager->setProcessingImage(opened.first());
    QCoreApplication::processEvents();
    // A template written: the status bar names the file in the language.
    {
        const QList<ovImage*> written =
            manager->importImageFiles({writePng(folder, QStringLiteral("board_t.png"), 80)});
        QCOMPARE(written.size(), 1);
        QVERIFY(manager->writeTemplateFile(written.first(), ovTest::makeTempFolder(QStringLiteral("written")),
                                           QStringLiteral("board_t"), true));
        QCoreApplication::processEvents();
        english += statusLine(QStringLiteral("template written"));
        manager->slotRemoveVImage(written.first());
        manager->setProcessingImage(opened.first());
        QCoreApplication::processEvents();
    }
    // The tutorials' buttons name their tutorial under the pointer in the language.
    auto* tutorials = m_window->findChild<ovRibbon_Tutorials*>();
    QVERIFY(tutorials && !tutorials->tutorialButtons().isEmpty());
    for (QWidget* button : tutorials->tutorialButtons())
    {
        QVERIFY(!button->toolTip().isEmpty());
        english += summaryWords(QStringLiteral("tutorial tooltip"), button->toolTip());
    }
    properties->close();
    // The statistics viewer with a tray of the default group.
    ovAnalyst* collector = ovAnalyst::instance();
    collector->setGroupOfTemplate([](const QString&) { return QStringLiteral("Default Group"); });
    ovImage* recorded = opened.first();
    recorded->setInspected(true);
    recorded->templateState().usingTemplate = QStringLiteral("PCB_Tutorial");
    recorded->setProperty("Time_InspectionFinished", QDateTime::currentDateTime());
    collector->recordImages({recorded});
    auto* viewer = m_window->findChild<ovAnalystViewer*>();
    QVERIFY(viewer);
    viewer->show();
    QTRY_VERIFY(viewer->isVisible());
    QTRY_VERIFY(viewer->tabWidget()->count() >= 1);
    QVERIFY(!viewer->summary()->toPlainText().isEmpty());
    english += englishShown(viewer, {});
    english += summaryWords(QStringLiteral("statistics summary"), viewer->summary()->toPlainText());
    viewer->hide();
    // The image library, opened from the logo, in place of the display.
    auto* logo = ribbon->findChild<QToolButton*>(QStringLiteral("tb_menu"));
    auto* library = m_window->findChild<ovDatabase_MainUI*>();
    QVERIFY(logo && library);
    QTest::mouseClick(logo, Qt::LeftButton);
    QTRY_VERIFY(library->isVisible());
    english += englishShown(library, {});
    QTest::mouseClick(logo, Qt::LeftButton);
    QTRY_VERIFY(!library->isVisible());
    manager->slotRemoveVImage(opened.first());
    manager->setProcessingImage(before, true);
    english.removeDuplicates();
    QVERIFY2(english.isEmpty(), qPrintable(english.join(QLatin1Char('\n'))));
}

// Combo boxes whose choices are stored or matched show them in Korean and still give the
// English names to the image and the standards table.
void tst_languagewindow::koreanChoicesKeepEnglishValues()
{
    ovImage* image = ovCore_ImageManager::instance()->processingImage();
    QVERIFY(image);
    {
        ovDialog_Calibration calibration(nullptr);
        calibration.setImage(image);
        calibration.show();
        QVERIFY(QTest::qWaitForWindowExposed(&calibration));
        QComboBox* units = calibration.targetUnitCombo();
        const QStringList english = englishShown(&calibration, {});
        QVERIFY2(english.isEmpty(), qPrintable(english.join(QLatin1Char('\n'))));
        const int millimetres = units->findText(QStringLiteral("밀리미터"));
        QVERIFY2(millimetres >= 0, qPrintable(units->itemText(2)));
        units->setCurrentIndex(millimetres);
        calibration.accept();
        QCOMPARE(image->caliTargetUnit(), QStringLiteral("millimeter"));
    }

    QVERIFY(QDir().mkpath(ovSettings::configsDir()));
    QVERIFY(ovTest::writeFile(QDir(ovSettings::configsDir()).filePath(QStringLiteral("ASTM.xml")),
                              "<ASTM><E155><Void><T0.25><Level3 area=\"0.5\" count=\"2\"/></T0.25>"
                              "<T0.75><Level3 area=\"0.9\" count=\"4\"/></T0.75></Void></E155></ASTM>"));
    ovSettings::instance()->setValue(QStringLiteral("OVSETTINGS_CASTING_ENABLE_ASTM"), true);
    ovvDialog_VoidDefinition voids;
    voids.slotSetProcessingImage(image);
    voids.show();
    voids.tabs()->setCurrentIndex(1);
    QTRY_VERIFY(voids.astmLevelsBox()->isVisible());
    const QStringList english = englishShown(&voids, {});
    QVERIFY2(english.isEmpty(), qPrintable(english.join(QLatin1Char('\n'))));
    // Level 3 at a quarter of the thickness, chosen as the user chooses them.
    QComboBox* thickness = voids.astmThicknessBox();
    thickness->setCurrentIndex(1);
    emit thickness->activated(1);
    QComboBox* levels = voids.astmLevelsBox();
    levels->setCurrentIndex(3);
    emit levels->activated(3);
    QVERIFY(voids.currentAstmStandard() >= 0);
    QCOMPARE(voids.astmStandards().at(voids.currentAstmStandard()).level, 3);
    QCOMPARE(voids.astmStandards().at(voids.currentAstmStandard()).thickness, QStringLiteral("1/4"));
    ovSettings::instance()->setValue(QStringLiteral("OVSETTINGS_CASTING_ENABLE_ASTM"), false);
}

void tst_languagewindow::englishAgainKeepsLiveDockTitles()
{
    // A tool selected while the other language is shown: the property bar shows its statistics.
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    ovMTBase* tool = nullptr;
    for (ovMTBase* each : manager->processingImage()->measurementTools())
        if (qobject_cast<ovMT_Rectangle*>(each))
            tool = each;
    QVERIFY(tool);
    manager->selectMeasurementTools({tool}, true);
    QCoreApplication::processEvents();
    ovToolBar_MTProperty* bar = ovToolBar_MTProperty::instance();
    auto* statistics = bar->findChild<QLabel*>(QStringLiteral("label_statistics"));
    QVERIFY(statistics);
    QVERIFY2(!statistics->text().contains(QLatin1String("Min:")), qPrintable(statistics->text()));
    auto* simple = m_window->findChild<ovbStatus_Simple*>();
    QVERIFY(simple);
    auto* trayButton = simple->findChild<QToolButton*>(QStringLiteral("tb_open"));
    // The button says what it does now, in the language shown.
    const bool detailShown = trayButton->text() == QCoreApplication::translate("ovbStatus_Simple", "Close");

    road::chooseLanguage(QStringLiteral("English"));
    // Texts written before the change follow it: the tray button, the bar's statistics and its
    // pen styles, whole.
    QCOMPARE(trayButton->text(), detailShown ? QStringLiteral("Close") : QStringLiteral("Open"));
    QVERIFY2(statistics->text().trimmed().startsWith(QLatin1String("Min:")), qPrintable(statistics->text()));
    auto* pen = bar->findChild<QComboBox*>(QStringLiteral("cb_penStyle"));
    QVERIFY(pen);
    QCOMPARE(pen->itemText(1), QStringLiteral("SolidLine"));
    QCoreApplication::processEvents();
    QTRY_VERIFY2(pen->width() >= pen->sizeHint().width(),
                 qPrintable(QStringLiteral("%1 < %2").arg(pen->width()).arg(pen->sizeHint().width())));
    manager->selectMeasurementTools({tool}, false);
    QCOMPARE(ovSettings::instance()->value("SoftwareLanguageShort").toString(), QStringLiteral("en"));
    ovTopRibbon* ribbon = m_window->topRibbon();
    QVERIFY(ribbon->tabNames().contains(QStringLiteral("IMAGE")));
    QVERIFY(ribbon->tabNames().contains(QStringLiteral("VOID INSPECTION")));
    QCOMPARE(buttonText(ribbon->ribbonByName(QStringLiteral("IMAGE")), "tb_revert"), QStringLiteral("Revert Image"));

    // Back in English on the small screen with the bottom dock open, every tab reads whole: no
    // width a Korean text took stays.
    QVERIFY(layout::fillScreen(m_window, QSize(1600, 900)));
    QVERIFY(layout::setDockShown(m_window, "cb_showMTs", "ovDock_MTReport", true));
    QStringList cut;
    for (const QString& tab : ribbon->tabNames())
    {
        QWidget* shown = ribbon->ribbonByName(tab);
        QTest::mouseClick(ribbon->tabButton(tab), Qt::LeftButton);
        QTRY_VERIFY(shown->isVisible());
        QCoreApplication::processEvents();
        for (const QString& c : layout::cutControls(shown, m_window))
            cut << tab + QStringLiteral(": ") + c;
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));

    const QHash<QString, QString> titles = dockTitles();
    QCOMPARE(titles.value("images"), m_englishTitles.value("images"));
    QCOMPARE(titles.value("templates"), m_englishTitles.value("templates"));
    QCOMPARE(titles.value("measurements"), m_englishTitles.value("measurements"));
}

void tst_languagewindow::statisticsDatesWholeAfterSwitch_data()
{
    QTest::addColumn<QString>("from");
    QTest::newRow("Korean") << QStringLiteral("Korean");
    QTest::newRow("Japanese") << QStringLiteral("Japanese");
}

// The statistics viewer open while the language changes from Korean or Japanese to English: its
// From and To boxes show the English dates whole (their width followed the shorter format of
// the first language and cut the English one at the seconds).
void tst_languagewindow::statisticsDatesWholeAfterSwitch()
{
    QFETCH(QString, from);
    auto* viewer = m_window->findChild<ovAnalystViewer*>();
    QVERIFY(viewer);
    QVERIFY(layout::fillScreen(m_window, QSize(1600, 900)));
    road::chooseLanguage(from);
    viewer->show();
    QTRY_VERIFY(viewer->isVisible());
    QCoreApplication::processEvents();
    road::chooseLanguage(QStringLiteral("English"));
    QCoreApplication::processEvents();
    QStringList cut;
    for (const char* name : {"dateTimeEditFrom", "dateTimeEditTo"})
    {
        auto* date = viewer->findChild<QDateTimeEdit*>(QLatin1String(name));
        QVERIFY(date && date->isVisible());
        auto* edit = date->findChild<QLineEdit*>();
        QVERIFY(edit);
        const int text = date->fontMetrics().horizontalAdvance(date->text());
        // Laid out again after the change: wide enough for the text and the line's margins.
        if (!QTest::qWaitFor([&] { return edit->width() >= text + 4; }, 2000))
            cut << QStringLiteral("%1 shows %2 px of \"%3\", which needs %4")
                       .arg(QLatin1String(name))
                       .arg(edit->width())
                       .arg(date->text())
                       .arg(text + 4);
    }
    viewer->hide();
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

OV_TEST_MAIN(tst_languagewindow)
#include "tst_languagewindow.moc"
