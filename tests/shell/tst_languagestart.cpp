// ORVI started in a language other than English (Korean, or the language the CTest entry names in
// ORVI_START_LANGUAGE), then switched live to every other language, as a user does it: the MEASURE
// tab's font button names the font family new tools write in, never the word "Font"; the
// parameter panels' tool tips read in the language; and the Templates dock's context menu belongs
// to the dock and is read through the accessibility interface as a screen reader reads it, named,
// with its entries in the language.
#include "windowLayout.h"
#include "windowRoad.h"

#include "base/ovSettings.h"
#include "board/panels/ovbParaPanel.h"
#include "core/ovCore_ImageManager.h"
#include "docks/ovDock_Templates.h"
#include "docks/ovTreeView_Templates.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"
#include "mtools/ovMT_Rectangle.h"
#include "ribbons/ovRibbon_Measurement.h"
#include "ribbons/ovRibbon_Tutorials.h"
#include "ribbons/ovTopRibbon.h"
#include "shell/ovMainWindow.h"

#include <QAccessible>
#include <QCommandLinkButton>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTextDocumentFragment>

namespace {
QString startLanguage()
{
    const QString named = qEnvironmentVariable("ORVI_START_LANGUAGE");
    return named.isEmpty() ? QStringLiteral("Korean") : named;
}

// English words in a shown text (markup left out): three letters or more with a small letter.
QStringList englishWords(const QString& shown)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z]*[a-z][A-Za-z]*"));
    QStringList found;
    const QString plain = Qt::mightBeRichText(shown) ? QTextDocumentFragment::fromHtml(shown).toPlainText() : shown;
    for (const QString& token : layout::wordTokens(plain))
        for (auto it = word.globalMatch(token); it.hasNext();)
            if (const QString w = it.next().captured(); w.size() >= 3)
                found << w;
    return found;
}

// Opens a ribbon tab by its button, whatever the language names it.
bool openRibbon(QWidget* ribbonTab)
{
    ovTopRibbon* ribbon = ovMainWindow::instance()->topRibbon();
    for (const QString& name : ribbon->tabNames())
        if (ribbon->ribbonByName(name) == ribbonTab && !ribbon->tabButton(name)->isChecked())
            QTest::mouseClick(ribbon->tabButton(name), Qt::LeftButton);
    return QTest::qWaitFor([ribbonTab] { return ribbonTab->isVisible(); }, 2000);
}
} // namespace

class tst_languagestart : public QObject
{
    Q_OBJECT
private:
    ovMainWindow* m_window = nullptr;
    // The status bar's line once the start's change of language has reached the window.
    QString m_startLine;

    void checkFontButton();
    void checkTutorialButtons(const QString& language);

private slots:
    void initTestCase();
    void cleanupTestCase();
    void fontFamilyAtStart();
    void startLineInTheLanguage();
    void inEveryLanguage_data();
    void inEveryLanguage();
};

void tst_languagestart::initTestCase()
{
    // The language stored by an earlier session, read when the window is built.
    ovSettings::instance()->setValue(QStringLiteral("SoftwareLanguage"), startLanguage());
    m_window = road::startWindowWithDocks();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QVERIFY(m_window->topRibbon()->languageAction(startLanguage())->isChecked());
    // The change of language the start posts reaches every widget.
    QCoreApplication::processEvents();
    m_startLine = m_window->statusBar()->currentMessage();

    const QString folder = ovTest::makeTempFolder(QStringLiteral("boards"));
    QImage image(120, 90, QImage::Format_Grayscale8);
    image.fill(80);
    QVERIFY(image.save(folder + QStringLiteral("/board.png")));
    QCOMPARE(ovCore_ImageManager::instance()->importImageFiles({folder + QStringLiteral("/board.png")}).size(), 1);
    // A rectangle selected on it: the MEASURE tab names its kind.
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    QVERIFY(manager->processingImage());
    auto* rect = static_cast<ovMT_Rectangle*>(
        manager->createMeasurementTool(manager->processingImage(), ovMT_Rectangle::kTypeId));
    QVERIFY(rect);
    rect->setRect(10, 10, 40, 30, false);
    rect->setFinished();
    manager->selectMeasurementTools({rect}, true);
    QCoreApplication::processEvents();
}

void tst_languagestart::cleanupTestCase()
{
    ovSettings::instance()->setValue(QStringLiteral("SoftwareLanguage"), QStringLiteral("English"));
}

void tst_languagestart::checkFontButton()
{
    auto* measure = m_window->topRibbon()->findChild<ovRibbon_Measurement*>();
    QVERIFY(measure);
    QVERIFY(openRibbon(measure));
    auto* button = measure->findChild<QToolButton*>(QStringLiteral("tb_infoFont"));
    QVERIFY(button && button->isVisible());
    QCOMPARE(button->text(), measure->infoFont().family());
    QCOMPARE(button->text(), QStringLiteral("Helvetica [Cronyx]"));
    // The selected tool's kind in the language, as the tables name it.
    auto* type = measure->findChild<QLineEdit*>(QStringLiteral("le_type"));
    QVERIFY(type);
    QCOMPARE(type->text(), ovMTBase::shownTypeName(QStringLiteral("Rectangle")));
    if (m_window->topRibbon()->languageAction(QStringLiteral("English"))->isChecked())
        QCOMPARE(type->text(), QStringLiteral("Rectangle"));
    else
        QVERIFY2(englishWords(type->text()).isEmpty(), qPrintable(type->text()));
}

// The TUTORIAL tab's lessons, named from the list of the language (a settings file of an earlier
// session may keep the language alone, without the code the lists are named after).
void tst_languagestart::checkTutorialButtons(const QString& language)
{
    auto* tutorials = m_window->topRibbon()->findChild<ovRibbon_Tutorials*>();
    QVERIFY(tutorials);
    QVERIFY(openRibbon(tutorials));
    const QList<QCommandLinkButton*> lessons = tutorials->findChildren<QCommandLinkButton*>();
    QVERIFY(!lessons.isEmpty());
    QStringList english;
    for (QCommandLinkButton* lesson : lessons)
        if (!englishWords(lesson->text()).isEmpty())
            english << lesson->text();
    if (language == QLatin1String("English"))
        QCOMPARE(english.size(), lessons.size());
    else
        QVERIFY2(english.isEmpty(), qPrintable(english.join(QLatin1String(", "))));
}

void tst_languagestart::fontFamilyAtStart()
{
    checkFontButton();
    checkTutorialButtons(startLanguage());
}

// The line the start writes (the version the window runs) is written in the start's language and
// stays when the window hears of that language afterwards.
void tst_languagestart::startLineInTheLanguage()
{
    const QString written = ovMainWindow::tr("[Release Version] %1 %2.%3 (Built %4 Time: %5)");
    const QString opening = written.left(written.indexOf(QLatin1String("%1")));
    QVERIFY(!opening.isEmpty());
    QVERIFY2(m_startLine.startsWith(opening) && m_startLine.contains(QLatin1String("ORVI - Kardo")),
             qPrintable(m_startLine));
    if (startLanguage() != QLatin1String("English"))
        QVERIFY2(englishWords(opening).isEmpty(), qPrintable(opening));
}

void tst_languagestart::inEveryLanguage_data()
{
    QTest::addColumn<QString>("language");
    for (const char* language : {"English", "Korean", "Chinese", "Japanese"})
        if (startLanguage() != QLatin1String(language))
            QTest::newRow(language) << QString::fromLatin1(language);
    // And back to the language of the start.
    QTest::newRow(qPrintable(startLanguage() + QStringLiteral(" again"))) << startLanguage();
}

void tst_languagestart::inEveryLanguage()
{
    QFETCH(QString, language);
    road::chooseLanguage(language);
    checkFontButton();
    checkTutorialButtons(language);
    if (QTest::currentTestFailed())
        return;
    const bool english = language == QLatin1String("English");

    // Every tool tip of every robot panel of the tool properties dock, shown or not.
    QWidget* pcb = m_window->ribbonTabs().value(QStringLiteral("PCB INSPECTION"));
    QVERIFY(pcb && openRibbon(pcb));
    auto* properties = m_window->findChild<QDockWidget*>(QStringLiteral("ovbDock_ToolProperties"));
    QVERIFY(properties);
    if (!properties->isVisible())
        QVERIFY(road::openToolProperties(pcb));
    QTRY_VERIFY(properties->isVisible());
    const QList<ovbParaPanel*> panels = properties->findChildren<ovbParaPanel*>();
    QVERIFY(!panels.isEmpty());
    QStringList untranslated;
    int tips = 0;
    for (ovbParaPanel* panel : panels)
        for (QWidget* w : panel->findChildren<QWidget*>())
        {
            if (w->toolTip().isEmpty())
                continue;
            ++tips;
            if (!english && !englishWords(w->toolTip()).isEmpty())
                untranslated << QStringLiteral("%1 %2: \"%3\"")
                                    .arg(panel->objectName(), w->objectName(),
                                         QTextDocumentFragment::fromHtml(w->toolTip()).toPlainText());
        }
    QVERIFY(tips > 0);
    // The roundness and wrong-part checks of the general panel carry one tip on their three widgets.
    QWidget* general = properties->findChild<QWidget*>(QStringLiteral("ovbPara_General"));
    QVERIFY(general);
    for (const char* names :
         {"cb_checkRoundness label_5 spin_minRoundness", "cb_checkWrongPart label_wrongPart spin_wrongPart"})
    {
        const QStringList three = QString::fromLatin1(names).split(QLatin1Char(' '));
        QString tip;
        for (const QString& name : three)
        {
            auto* w = general->findChild<QWidget*>(name);
            QVERIFY2(w, qPrintable(name));
            QVERIFY2(!w->toolTip().isEmpty(), qPrintable(name));
            if (tip.isEmpty())
                tip = w->toolTip();
            QCOMPARE(w->toolTip(), tip);
        }
        const QString plain = QTextDocumentFragment::fromHtml(tip).toPlainText();
        QCOMPARE(plain.startsWith(QLatin1String("Check ")), english);
    }
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QLatin1Char('\n'))));

    // The Templates dock's context menu, opened on its tree, read through the accessibility
    // interface while it is open.
    QVERIFY(road::showDock(QStringLiteral("cb_showTemplate"), QStringLiteral("ovDock_Templates")));
    ovDock_Templates* dock = m_window->templatesDock();
    QVERIFY(dock && dock->isVisible());
    QWidget* viewport = dock->treeView()->viewport();
    QString role;
    QString name;
    QStringList entries;
    bool underDock = false;
    bool read = false;
    road::whenShown([&](QWidget* shown) {
        auto* menu = qobject_cast<QMenu*>(shown);
        if (!menu)
            return false;
        read = true;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(menu);
        if (face)
        {
            role = face->role() == QAccessible::PopupMenu ? QStringLiteral("popup menu")
                                                          : QString::number(int(face->role()));
            name = face->text(QAccessible::Name);
            for (int i = 0; i < face->childCount(); ++i)
                if (QAccessibleInterface* child = face->child(i);
                    child && child->role() == QAccessible::MenuItem && !child->text(QAccessible::Name).isEmpty())
                    entries << child->text(QAccessible::Name);
        }
        // Found from the dock as the window's other menus are found from their owners (a menu
        // without a parent belongs to no window a reader walks).
        for (QObject* up = menu->parent(); up && !underDock; up = up->parent())
            underDock = up == dock;
        menu->close();
        return true;
    });
    const QPoint at(20, 20);
    QContextMenuEvent ask(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &ask);
    QTRY_VERIFY(read);
    QCOMPARE(role, QStringLiteral("popup menu"));
    QCOMPARE(name, QCoreApplication::translate("ovDock_Templates", "Templates"));
    QVERIFY2(underDock, "the menu is not found under the Templates dock");
    for (const char* entry :
         {"Apply Template", "New Template(s)", "New Group", "Remove Template", "Import Template", "Export Template"})
        QVERIFY2(entries.contains(QCoreApplication::translate("ovDock_Templates", entry)),
                 qPrintable(entries.join(QLatin1String(", "))));
    QVERIFY(entries.contains(QCoreApplication::translate("ovDock_Templates", "Move to Group")));
    if (!english)
        QVERIFY2(!entries.contains(QStringLiteral("Apply Template")), qPrintable(entries.join(QLatin1String(", "))));
}

OV_TEST_MAIN(tst_languagestart)
#include "tst_languagestart.moc"
