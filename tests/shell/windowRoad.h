// The main window driven as a person drives it: ribbon tabs and buttons found by their object
// names and texts, menus and modal dialogs answered while they are open, drags on the view's
// viewport at image pixels mapped through the view. Shared by the window tests of the shell.
#pragma once

#include "ovTestSupport.h"

#include "base/ovSettings.h"
#include "base/ovSidePrograms.h"
#include "base/ovUserDatabase.h"
#include "board/engine/ovbRobot.h"
#include "board/pcb/ovRobotFactory.h"
#include "board/pcb/ovbBoardInspection.h"
#include "core/ovCore_ImageManager.h"
#include "database/ovDatabase.h"
#include "database/ovDatabase_MainUI.h"
#include "database/ovDatabase_ThumbnailItem.h"
#include "database/ovDatabase_View.h"
#include "database/ovLibraryImport.h"
#include "docks/ovDock_Templates.h"
#include "docks/ovTreeView_Templates.h"
#include "docks/ovbDock_ToolProperties.h"
#include "image/ovImage.h"
#include "image/ovPixmapItem_Image.h"
#include "ribbons/ovRibbon_PCBInspection.h"
#include "ribbons/ovRibbon_Tutorials.h"
#include "ribbons/ovTopRibbon.h"
#include "shell/ovMainWindow.h"
#include "views/ovGraphicsView.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QCommandLinkButton>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QUuid>
#include <QWidgetAction>

#include <opencv2/imgcodecs.hpp>

#include <functional>

namespace road {
// The password typed wherever ORVI asks to set or to give the administrator password.
inline const QString kPassword = QStringLiteral("Road2026#x");

// The main window as the program builds it; side programs are recorded instead of started and
// the quit question is answered with Ok.
inline ovMainWindow* startWindow()
{
    ovSidePrograms::setStarter([](const QString&, const QStringList&, QObject*) { return true; });
    ovMainWindow::setQuestionHook([](const QString&) { return QMessageBox::Ok; });
    ovMainWindow* window = ovMainWindow::instance();
    window->resize(1400, 950);
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        qWarning("the main window was not activated");
    return window;
}

// The main window shown as it first starts, with the Images, Templates and measurements docks;
// side programs are recorded instead of started and the quit question is answered with Ok.
inline ovMainWindow* startWindowWithDocks()
{
    ovSidePrograms::setStarter([](const QString&, const QStringList&, QObject*) { return true; });
    ovMainWindow::setQuestionHook([](const QString&) { return QMessageBox::Ok; });
    ovSettings* settings = ovSettings::instance();
    for (const char* key : {"REM_View_Images", "REM_View_Templates", "REM_View_MTs"})
        settings->setValue(QLatin1String(key), true);
    ovMainWindow* window = ovMainWindow::instance();
    window->showDockWidgets();
    window->show();
    return window;
}

// The interface language chosen as a user chooses it: the Settings button clicked, then the
// Languages entry, then the language, each in the menu that is open at the time.
inline void chooseLanguage(const QString& language)
{
    ovTopRibbon* ribbon = ovMainWindow::instance()->topRibbon();
    QMenu* languages = ribbon->languagesMenu();
    QAction* target = ribbon->languageAction(language);
    QVERIFY(languages && target);
    bool chosen = false;
    bool submenuAsked = false;
    QTimer driver;
    driver.setInterval(30);
    QObject::connect(&driver, &QTimer::timeout, &driver, [&] {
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
    QCoreApplication::processEvents();
}

// The main window started and shown with a ribbon tab open, the tab by its English name; null
// when the window was not shown or has no such tab.
template <class Tab> Tab* startWindowAt(const QString& tab)
{
    ovMainWindow* window = startWindow();
    if (!QTest::qWaitForWindowExposed(window))
        return nullptr;
    window->topRibbon()->switchToTab(tab);
    return qobject_cast<Tab*>(window->ribbonTabs().value(tab));
}

template <class T = QWidget> T* named(const QString& name, QObject* root = nullptr)
{
    if (!root)
        root = ovMainWindow::instance();
    return root->findChild<T*>(name);
}

template <class T> T* withText(const QString& text, QObject* root = nullptr)
{
    if (!root)
        root = ovMainWindow::instance();
    for (T* w : root->findChildren<T*>())
        if (w->text() == text)
            return w;
    return nullptr;
}

// The image library's window.
inline ovDatabase_MainUI* library()
{
    return named<ovDatabase_MainUI>(QStringLiteral("ovDatabase_MainUI"));
}

// The library's Import Images clicked, the file dialog answered before: the files are looked
// through beside the window, so the import (and any box it ends with) comes after the click; true
// once it has ended.
inline bool importThroughLibraryButton()
{
    QTest::mouseClick(library()->findChild<QToolButton*>(QStringLiteral("tb_importImages")), Qt::LeftButton);
    return QTest::qWaitFor([] { return !library()->importer()->isRunning(); }, 120000);
}

// The logo switches between the images and the library; true once the library is shown (`on`) or
// hidden.
inline bool showLibrary(bool on)
{
    ovDatabase_MainUI* window = library();
    auto* logo = named<QToolButton>(QStringLiteral("tb_menu"));
    if (!window || !logo)
        return false;
    if (window->isVisible() != on)
        QTest::mouseClick(logo, Qt::LeftButton);
    return QTest::qWaitFor([window, on] { return window->isVisible() == on; }, 5000);
}

// The library's tile of the file, null while it shows none.
inline ovDatabase_ThumbnailItem* tileOf(const QString& path)
{
    QGraphicsScene* scene = library()->view()->scene();
    for (QGraphicsItem* item : scene->items())
        if (auto* tile = dynamic_cast<ovDatabase_ThumbnailItem*>(item))
            if (tile->imageRecord() && tile->imageRecord()->fullPath == path)
                return tile;
    return nullptr;
}

// The library opened by the logo, listing all images (its All button): an image entered while it
// was closed shows.
inline bool showAllImages()
{
    if (!showLibrary(true))
        return false;
    QTest::mouseClick(library()->findChild<QToolButton*>(QStringLiteral("tb_allImages")), Qt::LeftButton);
    return true;
}

// A double-click on a tile's picture through the library view's viewport, as the user opens its
// image, once the tile lies there on the screen (the library lays its tiles out as they come);
// false when it never does.
inline bool doubleClickTile(ovDatabase_ThumbnailItem* tile)
{
    ovDatabase_View* view = library()->view();
    QPoint at;
    const bool there = QTest::qWaitFor(
        [view, tile, &at] {
            view->ensureVisible(tile);
            at = view->mapFromScene(tile->mapToScene(QPointF(30, 30)));
            for (QGraphicsItem* item = view->itemAt(at); item; item = item->parentItem())
                if (item == tile)
                    return true;
            return false;
        },
        10000);
    if (!there)
        return false;
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

// Opens a ribbon tab by a click on its tab button.
// The Templates dock's row of a template, its group unfolded and the row scrolled into sight.
inline QModelIndex templateRow(ovMainWindow* window, const QString& name)
{
    QTreeView* tree = window->templatesDock()->treeView();
    QAbstractItemModel* model = tree->model();
    const QModelIndexList found =
        model->match(model->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty())
        return QModelIndex();
    tree->expand(found.first().parent());
    tree->scrollTo(found.first());
    return found.first();
}

// A click on a template's row in the Templates dock, as the user picks it.
inline bool clickTemplateRow(ovMainWindow* window, const QString& name)
{
    const QModelIndex row = templateRow(window, name);
    if (!row.isValid())
        return false;
    QTreeView* tree = window->templatesDock()->treeView();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(row).center());
    return true;
}

inline bool openTab(const QString& text)
{
    QPushButton* button = withText<QPushButton>(text);
    if (!button)
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    return true;
}

// Shows a dock by its check box on the VIEW tab (a box can read checked while its dock is
// hidden: a second click then shows it).
inline bool showDock(const QString& box, const QString& dock)
{
    openTab(QStringLiteral("VIEW"));
    auto* check = named<QCheckBox>(box);
    auto* panel = named<QWidget>(dock);
    if (!check || !panel)
        return false;
    for (int i = 0; i < 2 && !panel->isVisible(); ++i)
    {
        QTest::mouseClick(check, Qt::LeftButton);
        (void)QTest::qWaitFor([panel] { return panel->isVisible(); }, 1000);
    }
    return panel->isVisible();
}

// Runs `answer` on the open modal dialog or pop-up menu each few milliseconds until it says it
// has dealt with it (or the time is up). Arm it before the click that opens the dialog: the
// dialog's own event loop runs the timer.
inline void whenShown(std::function<bool(QWidget*)> answer, int timeoutMs = 60000)
{
    auto* timer = new QTimer;
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    timer->setInterval(30);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer, started, timeoutMs] {
        QWidget* shown = QApplication::activePopupWidget();
        if (!shown)
            shown = QApplication::activeModalWidget();
        if ((shown && answer(shown)) || started->elapsed() > timeoutMs)
        {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

// Message boxes shown while `act` runs are noted and closed with their first button.
inline QStringList closingBoxes(const std::function<void()>& act)
{
    QStringList boxes;
    QTimer watch;
    watch.setInterval(30);
    QObject::connect(&watch, &QTimer::timeout, [&boxes] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        boxes << box->text();
        QAbstractButton* button = box->defaultButton();
        if (!button && !box->buttons().isEmpty())
            button = box->buttons().first();
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
    });
    watch.start();
    act();
    watch.stop();
    return boxes;
}

// Clicks the entry of an open menu: a plain action or a button put into the menu.
inline bool clickMenuEntry(QWidget* shown, const QString& text)
{
    auto* menu = qobject_cast<QMenu*>(shown);
    if (!menu)
        return false;
    for (QToolButton* button : menu->findChildren<QToolButton*>())
    {
        // A robot kind's button shows its translated name and keeps the English one as its key.
        const bool named = button->text() == text || button->property("RobotKey").toString() == text;
        if (named && button->isVisible())
        {
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
    }
    for (QAction* action : menu->actions())
    {
        if (action->text() == text)
        {
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
            return true;
        }
    }
    return false;
}

// Presses a tool button whose menu opens and picks `entry` in that menu. A button with a menu
// arrow beside it is pressed on its arrow.
inline void pickFromMenu(QToolButton* button, const QString& entry)
{
    whenShown([entry](QWidget* shown) { return clickMenuEntry(shown, entry); });
    QPoint where = button->rect().center();
    if (button->popupMode() == QToolButton::MenuButtonPopup)
        where = QPoint(button->width() - 4, button->height() / 2);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, where);
    QApplication::processEvents();
}

// Types a path into an open file dialog and confirms it.
inline bool typeIntoFileDialog(QWidget* shown, const QString& path)
{
    auto* dialog = qobject_cast<QFileDialog*>(shown);
    if (!dialog)
        return false;
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!edit)
        return false;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, path);
    QTest::keyClick(edit, Qt::Key_Return);
    return true;
}

// Answers the menus and dialogs that come up one after the other. Each step has a watch of its
// own: a later dialog opens from within the answer to an earlier one (a menu entry's action runs
// while the click on it is handled), where that watch cannot run again.
inline void answerInTurn(const QList<std::function<bool(QWidget*)>>& steps)
{
    for (const auto& step : steps)
        whenShown(step);
}

// The answer that picks `text` in the open menu.
inline std::function<bool(QWidget*)> menuEntry(const QString& text)
{
    return [text](QWidget* shown) { return clickMenuEntry(shown, text); };
}

// The answer that types `path` into the open file dialog.
inline std::function<bool(QWidget*)> fileTyped(const QString& path)
{
    return [path](QWidget* shown) { return typeIntoFileDialog(shown, path); };
}

// The answer that clicks the open message box's `which` button; another box is left alone.
inline std::function<bool(QWidget*)> boxButton(QMessageBox::StandardButton which)
{
    return [which](QWidget* shown) {
        auto* box = qobject_cast<QMessageBox*>(shown);
        if (!box || !box->button(which))
            return false;
        QTest::mouseClick(box->button(which), Qt::LeftButton);
        return true;
    };
}

// The right button on a template's row in the Templates dock, after a click that selects it; the
// answers for the menu and what follows it must be armed before. False when there is no such row.
inline bool openTemplateRowMenu(ovMainWindow* window, const QString& name)
{
    if (!clickTemplateRow(window, name))
        return false;
    QTreeView* tree = window->templatesDock()->treeView();
    const QPoint at = tree->visualRect(templateRow(window, name)).center();
    QContextMenuEvent press(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree->viewport(), &press);
    return true;
}

// FILE > Load File > Load Images, with the file typed into the dialog.
inline void importImage(const QString& path)
{
    openTab(QStringLiteral("FILE"));
    whenShown([path](QWidget* shown) { return typeIntoFileDialog(shown, path); });
    pickFromMenu(named<QToolButton>(QStringLiteral("tb_importImages")), QStringLiteral("Load Images"));
}

// Answers a password dialog: kPassword goes into every password field (typed twice where a
// new password is set), then its accepting button is clicked.
// A message box on the way (a refused password, say) is noted and closed.
struct PasswordAnswers
{
    bool passwordSet = false;
    int dialogs = 0;
    QStringList messages;
};

inline bool answerPassword(QWidget* shown, PasswordAnswers* state)
{
    if (auto* box = qobject_cast<QMessageBox*>(shown))
    {
        state->messages << box->text();
        QAbstractButton* button = box->defaultButton();
        if (!button && !box->buttons().isEmpty())
            button = box->buttons().first();
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
        return false;
    }
    auto* dialog = qobject_cast<QDialog*>(shown);
    if (!dialog || qobject_cast<QFileDialog*>(shown))
        return false;
    QList<QLineEdit*> fields;
    for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
        if (edit->isVisible() && edit->isEnabled() && edit->echoMode() != QLineEdit::Normal)
            fields.append(edit);
    if (fields.isEmpty())
        return false;
    const bool setting = fields.size() >= 2;
    for (QLineEdit* edit : fields)
    {
        edit->setFocus();
        QTest::keyClicks(edit, kPassword);
    }
    if (setting)
        state->passwordSet = true;
    ++state->dialogs;
    QPushButton* accept = nullptr;
    if (auto* box = dialog->findChild<QDialogButtonBox*>())
        accept = box->button(QDialogButtonBox::Ok);
    if (!accept)
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->isVisible() && b->isEnabled() &&
                (b->isDefault() || b->text().contains(QStringLiteral("OK"), Qt::CaseInsensitive) ||
                 b->text().contains(QStringLiteral("Log"), Qt::CaseInsensitive)))
            {
                accept = b;
                break;
            }
    if (accept)
        QTest::mouseClick(accept, Qt::LeftButton);
    else
        QTest::keyClick(fields.last(), Qt::Key_Return);
    return true;
}

// PCB INSPECTION > New Template > From Current Image, as a user does it: where the rights are
// refused, they are asked for through the Templates dock's lock (the password set on first use)
// and the command is given again. True once the shown template name changed.
inline bool newTemplateFromCurrentImage(QWidget* window, PasswordAnswers* passwords)
{
    auto* name = named<QLabel>(QStringLiteral("label_TemplateName"));
    if (!name)
        return false;
    const QString before = name->text();
    const auto fromCurrentImage = [] {
        openTab(QStringLiteral("PCB INSPECTION"));
        pickFromMenu(named<QToolButton>(QStringLiteral("tb_createTemplate")), QStringLiteral("From Current Image"));
    };
    const auto answer = [passwords](QWidget* shown) { return answerPassword(shown, passwords); };
    whenShown(answer, 3000);
    fromCurrentImage();
    if (QTest::qWaitFor([&] { return name->text() != before; }, 300))
        return true;
    showDock(QStringLiteral("cb_showTemplate"), QStringLiteral("ovDock_Templates"));
    QToolButton* lock = nullptr;
    for (QToolButton* b : window->findChildren<QToolButton*>())
        if (b->toolTip() == QLatin1String("Unlock template editing") && b->isVisible())
            lock = b;
    if (!lock)
        return false;
    const int dialogs = passwords->dialogs;
    whenShown(answer, 10000);
    QTest::mouseClick(lock, Qt::LeftButton);
    (void)QTest::qWaitFor([&] { return passwords->dialogs > dialogs; }, 10000);
    QTest::qWait(300);
    fromCurrentImage();
    return QTest::qWaitFor([&] { return name->text() != before; }, 5000);
}

// A click on the Templates dock's lock, the password given where it asks (opening asks; closing
// asks nothing, and no answer is left waiting to meet a later dialog). True once the rights
// changed.
inline bool clickTemplateLock(ovMainWindow* window, PasswordAnswers* passwords)
{
    ovUserDatabase* users = ovUserDatabase::instance();
    const bool before = users->isAdministrator();
    if (!before)
        whenShown([passwords](QWidget* shown) { return answerPassword(shown, passwords); }, 10000);
    QTest::mouseClick(window->templatesDock()->lockButton(), Qt::LeftButton);
    return QTest::qWaitFor([&] { return users->isAdministrator() != before; }, 10000);
}

// A robot of `type` on `image` where `rect` says, with the defaults a drawn one gets.
inline ovbRobot* addRobot(ovImage* image, int type, const QRectF& rect)
{
    auto* robot = qobject_cast<ovbRobot*>(ovCore_ImageManager::instance()->createMeasurementTool(image, type));
    if (!robot)
        return nullptr;
    ovRobotFactory::applyDefaultsOnce(robot);
    robot->setRect(rect.x(), rect.y(), rect.width(), rect.height(), false);
    return robot;
}

// The tool-properties dock, opened by the PCB tab's button as a person does; null if it fails.
inline ovbDock_ToolProperties* openToolProperties(QWidget* pcbTab)
{
    auto* showProperties = pcbTab ? pcbTab->findChild<QToolButton*>(QStringLiteral("tb_showProperties")) : nullptr;
    if (!showProperties)
        return nullptr;
    QTest::mouseClick(showProperties, Qt::LeftButton);
    return ovMainWindow::instance()->findChild<ovbDock_ToolProperties*>(QStringLiteral("ovbDock_ToolProperties"));
}

// A click on the one row of the Images dock whose text holds `name`; false when there is not
// exactly one.
inline bool clickImageRow(const QString& name)
{
    auto* dock = named<QDockWidget>(QStringLiteral("ovDock_Images"));
    auto* tree = dock ? dock->findChild<QTreeWidget*>() : nullptr;
    if (!tree)
        return false;
    const QList<QTreeWidgetItem*> rows = tree->findItems(name, Qt::MatchContains | Qt::MatchRecursive);
    if (rows.size() != 1)
        return false;
    tree->scrollToItem(rows.first());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(rows.first()).center());
    return true;
}

// The image read from `path` last; null when there is none.
inline ovImage* imageOfFile(const QString& path)
{
    ovImage* found = nullptr;
    for (ovImage* image : ovCore_ImageManager::instance()->allImages())
        if (image->fullPath() == path)
            found = image;
    return found;
}

// A tutorial opened by its button on the TUTORIAL tab; true once its pictures were added.
inline bool openTutorial(const QString& name)
{
    if (!openTab(QStringLiteral("TUTORIAL")))
        return false;
    auto* button = withText<QCommandLinkButton>(name);
    if (!button)
        return false;
    const int before = ovCore_ImageManager::instance()->allImages().size();
    QTest::mouseClick(button, Qt::LeftButton);
    return QTest::qWaitFor([before] { return ovCore_ImageManager::instance()->allImages().size() > before; }, 20000);
}

// A click on the image's row in the Images dock; true once that image is the one worked on, its
// pixels read.
inline bool pickImage(const QString& name)
{
    if (!clickImageRow(name))
        return false;
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    return QTest::qWaitFor(
        [&] {
            ovImage* shown = manager->processingImage();
            return shown && QFileInfo(shown->fullPath()).completeBaseName() == name && !shown->mat8().empty();
        },
        10000);
}

// A press on the template's row in the Templates dock; true once the PCB tab names it its current
// template.
inline bool pickTemplate(ovRibbon_PCBInspection* tab, const QString& name)
{
    if (!showDock(QStringLiteral("cb_showTemplate"), QStringLiteral("ovDock_Templates")))
        return false;
    auto* dock = named<QDockWidget>(QStringLiteral("ovDock_Templates"));
    auto* tree = dock ? dock->findChild<QTreeView*>() : nullptr;
    if (!tree)
        return false;
    QAbstractItemModel* model = tree->model();
    const QModelIndexList found =
        model->match(model->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty())
        return false;
    tree->expand(found.first().parent());
    tree->scrollTo(found.first());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(found.first()).center());
    return QTest::qWaitFor([tab, name] { return tab->currentTemplate() && tab->currentTemplate()->name() == name; },
                           5000);
}

// A click on the PCB tab's Inspect; true once the board inspection finished.
inline bool inspect(ovRibbon_PCBInspection* tab)
{
    auto* button = tab->findChild<QToolButton*>(QStringLiteral("tb_inspection"));
    if (!button || !button->isEnabled())
        return false;
    QSignalSpy finished(tab->boardInspection(), &ovbBoardInspection::sigFinished);
    QTest::mouseClick(button, Qt::LeftButton);
    return finished.count() == 1 || finished.wait(60000);
}

// The main window started on the tutorials built beside the program, the Images dock shown,
// `tutorials` opened one after the other by their buttons, then the PCB tab with its
// tool-properties dock open. The PCB tab; null, with the step that failed said, otherwise.
inline ovRibbon_PCBInspection* startWithTutorials(const QStringList& tutorials)
{
    const auto failed = [](const QString& step) {
        qWarning("%s failed", qPrintable(step));
        return nullptr;
    };
    ovRibbon_Tutorials::setTutorialsFolder(QString());
    ovMainWindow* window = startWindow();
    if (!QTest::qWaitForWindowExposed(window))
        return failed(QStringLiteral("showing the main window"));
    auto* tab = qobject_cast<ovRibbon_PCBInspection*>(window->ribbonTabs().value(QStringLiteral("PCB INSPECTION")));
    if (!tab)
        return failed(QStringLiteral("finding the PCB INSPECTION tab"));
    if (!showDock(QStringLiteral("cb_showImages"), QStringLiteral("ovDock_Images")))
        return failed(QStringLiteral("showing the Images dock"));
    for (const QString& tutorial : tutorials)
        if (!openTutorial(tutorial))
            return failed(QStringLiteral("opening the tutorial ") + tutorial);
    if (!openTab(QStringLiteral("PCB INSPECTION")) || !openToolProperties(tab))
        return failed(QStringLiteral("opening the tool properties on the PCB INSPECTION tab"));
    auto* dock = named<QDockWidget>(QStringLiteral("ovbDock_ToolProperties"));
    if (!dock || !QTest::qWaitFor([dock] { return dock->isVisible(); }, 5000))
        return failed(QStringLiteral("showing the tool properties dock"));
    return tab;
}

// The view that shows the image, and the image's item in its scene.
inline ovGraphicsView* mainView()
{
    for (ovGraphicsView* view : ovMainWindow::instance()->findChildren<ovGraphicsView*>())
        if (view->isVisible() && view->scene())
            return view;
    return nullptr;
}

inline ovPixmapItem_Image* shownImageItem(ovGraphicsView* view)
{
    if (!view || !view->scene())
        return nullptr;
    for (QGraphicsItem* item : view->scene()->items())
        if (auto* image = dynamic_cast<ovPixmapItem_Image*>(item))
            if (image->isVisible())
                return image;
    return nullptr;
}

// A viewport position of an image pixel.
inline QPoint viewportPoint(ovGraphicsView* view, const QPointF& pixel)
{
    ovPixmapItem_Image* item = shownImageItem(view);
    return view->mapFromScene(item ? item->mapToScene(pixel) : pixel);
}

// One step of a drag, as the window system delivers it while the button is held. (QTest's own
// move only places the cursor, which carries no held button on the offscreen platform.)
inline void moveHeld(QWidget* viewport, const QPoint& at, Qt::MouseButtons held)
{
    QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
}

// Press at one image pixel, drag in steps to another, release there.
inline void dragOnImage(ovGraphicsView* view, const QPointF& from, const QPointF& to, int steps = 6)
{
    QWidget* viewport = view->viewport();
    const QPoint a = viewportPoint(view, from);
    const QPoint b = viewportPoint(view, to);
    moveHeld(viewport, a, Qt::NoButton);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, a);
    for (int i = 1; i <= steps; ++i)
        moveHeld(viewport, a + (b - a) * i / steps, Qt::LeftButton);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, b);
    QApplication::processEvents();
}

inline void clickOnImage(ovGraphicsView* view, const QPointF& at)
{
    QWidget* viewport = view->viewport();
    const QPoint p = viewportPoint(view, at);
    moveHeld(viewport, p, Qt::NoButton);
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, p);
    QApplication::processEvents();
}

// The robot table of the tool-properties dock: one row per tool, cells as shown.
inline QTableView* robotTable()
{
    QWidget* dock = named<QWidget>(QStringLiteral("ovbDock_ToolProperties"));
    return dock ? dock->findChild<QTableView*>(QStringLiteral("tableView")) : nullptr;
}

inline QString cell(QTableView* table, int row, int column)
{
    return table->model()->index(row, column).data().toString();
}

// Rows of the table whose type column reads `type` (or one of the types "A|B").
inline QList<int> rowsOfType(QTableView* table, const QString& type)
{
    const QStringList types = type.split(QLatin1Char('|'));
    QList<int> rows;
    for (int r = 0; r < table->model()->rowCount(); ++r)
        if (types.contains(cell(table, r, 2)))
            rows.append(r);
    return rows;
}

inline QString statusText()
{
    return ovMainWindow::instance()->statusBar()->currentMessage();
}

// Writes a picture into `folder` under `name`; 16-bit pictures stay 16-bit.
inline QString writePicture(const QString& folder, const QString& name, const cv::Mat& pixels)
{
    const QString path = folder + QLatin1Char('/') + name;
    return cv::imwrite(path.toStdString(), pixels) ? path : QString();
}

// The board of `boardFile` on a sheet `side` pixels a side, its edges repeated, written into
// `folder` as `name`; empty when the board was not read or is larger than the sheet.
inline QString boardOnSheet(const QString& boardFile, int side, const QString& folder, const QString& name)
{
    const cv::Mat board = cv::imread(boardFile.toStdString(), cv::IMREAD_UNCHANGED);
    if (board.empty() || board.cols > side || board.rows > side)
        return QString();
    cv::Mat sheet;
    cv::copyMakeBorder(board, sheet, 0, side - board.rows, 0, side - board.cols, cv::BORDER_REPLICATE);
    return writePicture(folder, name, sheet);
}

// A picture written into `folder` and entered into the library as an image of its own.
inline QString addToLibrary(const QString& folder, const QString& name)
{
    const QString path = writePicture(folder, name, cv::Mat(30, 40, CV_8UC1, cv::Scalar(60)));
    ovImage image(path);
    image.setId(QUuid::createUuid().toString());
    return ovDatabase::instance()->addImages({&image}) == 1 ? path : QString();
}
} // namespace road
