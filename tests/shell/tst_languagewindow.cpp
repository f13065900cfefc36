// The interface language chosen through the ribbon's Settings menu, as a user does it: the
// tabs and ribbons follow the translations built beside the program, and the docks whose
// titles carry live text (image counts, the template folder, the measured image) keep it
// through a change to another language and back.
#include "ovTestSupport.h"

#include "core/ovCore_ImageManager.h"
#include "docks/ovDock_Images.h"
#include "image/ovImage.h"
#include "docks/ovDock_MTReport.h"
#include "docks/ovDock_Templates.h"
#include "ribbons/ovTopRibbon.h"
#include "shell/ovMainWindow.h"
#include "base/ovSettings.h"
#include "base/ovSidePrograms.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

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
} // namespace

class tst_languagewindow : public QObject
{
    Q_OBJECT
private:
    ovMainWindow* m_window = nullptr;
    QHash<QString, QString> m_englishTitles;

    // Opens the Settings menu by clicking its button, then the Languages entry, then the
    // language, each in the menu that is open at the time.
    void chooseLanguage(const QString& language);
    QHash<QString, QString> dockTitles() const;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void koreanTabsAndRibbons();
    void englishAgainKeepsLiveDockTitles();
};

void tst_languagewindow::chooseLanguage(const QString& language)
{
    ovTopRibbon* ribbon = m_window->topRibbon();
    QMenu* languages = ribbon->languagesMenu();
    QAction* target = ribbon->languageAction(language);
    QVERIFY(languages && target);
    bool chosen = false;
    bool submenuAsked = false;
    QTimer driver;
    driver.setInterval(30);
    connect(&driver, &QTimer::timeout, this, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || chosen)
            return;
        if (menu == languages)
        {
            chosen = true;
            const QPoint at = menu->actionGeometry(target).center();
            QTest::mouseMove(menu, at);
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, at);
        }
        else if (!submenuAsked)
        {
            submenuAsked = true;
            const QPoint at = menu->actionGeometry(languages->menuAction()).center();
            QTest::mouseMove(menu, at);
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, at);
        }
    });
    driver.start();
    QTest::mouseClick(ribbon->settingsButton(), Qt::LeftButton);
    QTRY_VERIFY(chosen);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    driver.stop();
    QVERIFY(target->isChecked());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

QHash<QString, QString> tst_languagewindow::dockTitles() const
{
    return {{QStringLiteral("images"), m_window->findChild<ovDock_Images*>()->windowTitle()},
            {QStringLiteral("templates"), m_window->templatesDock()->windowTitle()},
            {QStringLiteral("measurements"), ovCore_ImageManager::instance()->mtReportDock()->windowTitle()}};
}

void tst_languagewindow::initTestCase()
{
    ovSidePrograms::setStarter([](const QString&, const QStringList&, QObject*) { return true; });
    ovMainWindow::setQuestionHook([](const QString&) { return QMessageBox::Ok; });
    ovSettings* settings = ovSettings::instance();
    for (const char* key : {"REM_View_Images", "REM_View_Templates", "REM_View_MTs"})
        settings->setValue(QLatin1String(key), true);
    m_window = ovMainWindow::instance();
    m_window->showDockWidgets();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));

    const QString folder = ovTest::makeTempFolder(QStringLiteral("images"));
    const QList<ovImage*> images = ovCore_ImageManager::instance()->importImageFiles(
        {writePng(folder, QStringLiteral("board_a.png"), 40), writePng(folder, QStringLiteral("board_b.png"), 90)});
    QCOMPARE(images.size(), 2);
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
    chooseLanguage(QStringLiteral("Korean"));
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
    QVERIFY2(titles.value("measurements").contains(QLatin1String(" (in board_")),
             qPrintable(titles.value("measurements")));
}

void tst_languagewindow::englishAgainKeepsLiveDockTitles()
{
    chooseLanguage(QStringLiteral("English"));
    QCOMPARE(ovSettings::instance()->value("SoftwareLanguageShort").toString(), QStringLiteral("en"));
    ovTopRibbon* ribbon = m_window->topRibbon();
    QVERIFY(ribbon->tabNames().contains(QStringLiteral("IMAGE")));
    QVERIFY(ribbon->tabNames().contains(QStringLiteral("VOID INSPECTION")));
    QCOMPARE(buttonText(ribbon->ribbonByName(QStringLiteral("IMAGE")), "tb_revert"), QStringLiteral("Revert Image"));

    const QHash<QString, QString> titles = dockTitles();
    QCOMPARE(titles.value("images"), m_englishTitles.value("images"));
    QCOMPARE(titles.value("templates"), m_englishTitles.value("templates"));
    QCOMPARE(titles.value("measurements"), m_englishTitles.value("measurements"));
}

OV_TEST_MAIN(tst_languagewindow)
#include "tst_languagewindow.moc"
